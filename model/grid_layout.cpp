// Pixel positions, the text layout of the cells, pencil-mark positions and the hit tests.

#include <algorithm>

#include "foundation/text.h"
#include "model/hex_grid.h"

namespace tamblo {

namespace {

// Clamps to the 16-bit range before narrowing, so a coordinate out of range sticks at the edge
// instead of wrapping: 40000 gives 32767 and -50000 gives -32768.
std::int16_t saturate16(long v) { return static_cast<std::int16_t>(clamp(v, -32768, 32767)); }

}  // namespace

// The point's two axial counts are multiplied by the pixel steps of directions 0 and 1 and summed.
// The sums are kept in long so the products cannot overflow before saturating. For example, a = 2
// and b = 1 with x(0) = 40 and x(1) = 20 give x = 100.
PixelPoint HexGrid::pointPixel(LatticeKey p) const {
    const DirectionTable& t = directions_.table();
    // The table keeps the lattice relations exactly, so two axial counts give the same sum as the
    // six counts of any form of the point.
    long x = static_cast<long>(p.a) * t.x(0) + static_cast<long>(p.b) * t.x(1);
    long y = static_cast<long>(p.a) * t.y(0) + static_cast<long>(p.b) * t.y(1);
    return {saturate16(x), saturate16(y)};
}

// Does its work once, until the flag is cleared. A cell's pixel spot is its lattice point plus the
// centroid offset for its orientation, while a hexagon sits on its point itself.
void HexGrid::computePositions() {
    if (positionsComputed_) return;
    buildCells();
    buildHexagons();
    const DirectionTable& t = directions_.table();
    for (int c = 1; c <= cellCount_; ++c) {
        const CellKey& key = cellKeys_[static_cast<size_t>(c)];
        PixelPoint p = pointPixel(key.point);
        GridCell& g = cells_[static_cast<size_t>(c)];
        g.x = saturate16(static_cast<long>(p.x) + t.centroidX(key.orientation));
        g.y = saturate16(static_cast<long>(p.y) + t.centroidY(key.orientation));
    }
    for (int h = 1; h <= hexagonCount_; ++h) {
        PixelPoint p = pointPixel(hexagonKeys_[static_cast<size_t>(h)]);
        // pointPixel has already saturated these values, so the plain cast keeps them exactly.
        hexagons_[static_cast<size_t>(h)].centreX = static_cast<std::int16_t>(p.x);
        hexagons_[static_cast<size_t>(h)].centreY = static_cast<std::int16_t>(p.y);
    }
    // Emptying the four hit indexes makes buildHitIndexes rebuild them from the new positions;
    // otherwise they would go on answering with the old ones.
    cellHits_.clear();
    fullHits_.clear();
    partialHits_.clear();
    touchingHits_.clear();
    positionsComputed_ = true;
}

void HexGrid::computeTextLayout() {
    // Walking an expanded name letter by letter adds 2a + b to the column counter and b to the
    // row counter, a and b being its steps along A and B.
    const int n = cellCount_;
    std::vector<int> rawColumn(static_cast<size_t>(n) + 1), rawRow(static_cast<size_t>(n) + 1);
    int minColumn = 7;
    int minRow = 7;
    for (int c = 1; c <= n; ++c) {
        const CellKey& key = cellKeys_[static_cast<size_t>(c)];
        // For example, a = 1 and b = 0 give column 3. An AF cell sits one row below the AB cell of
        // the same point, so the two triangles of a point land on neighbouring rows.
        int col = 2 * key.point.a + key.point.b + 1;
        int row = 1 - key.point.b + (key.orientation == Orientation::AF ? 1 : 0);
        rawColumn[static_cast<size_t>(c)] = col;
        rawRow[static_cast<size_t>(c)] = row;
        minColumn = std::min(minColumn, col);
        minRow = std::min(minRow, row);
    }
    rowCount_ = 0;
    columnCount_ = 0;
    // The shift puts the smallest raw value at 1 when it is 7 or less. The counts end up as the
    // largest column and row. The bound on cells_ keeps writes inside the vector.
    for (int c = 1; c <= n && c < static_cast<int>(cells_.size()); ++c) {
        GridCell& g = cells_[static_cast<size_t>(c)];
        g.column = saturate16(rawColumn[static_cast<size_t>(c)] - minColumn + 1);
        g.row = saturate16(rawRow[static_cast<size_t>(c)] - minRow + 1);
        g.positionInRow = g.column;
        columnCount_ = std::max<int>(columnCount_, g.column);
        rowCount_ = std::max<int>(rowCount_, g.row);
    }
}

DynString HexGrid::cellLabel(int c, bool fullForm, TextRef separator) const {
    DynString label;
    // Row 3 and column 5 with an empty separator give "L3C5" in full form, or "L3-P5" otherwise.
    label.set("L", intText(row(c)), separator);
    if (fullForm) label.append("C", intText(column(c)));
    else label.append("-P", intText(positionInRow(c)));
    return label;
}

// Only layout 6 sets offsets; any other layout leaves the previous ones in place. With a row
// height h of 52 and a step of 40: r = 4, yu = 13 and xu = 5, so the first AB mark lies at (0,
// 17). The AF pattern is the AB one mirrored, with r applied the other way.
void HexGrid::computeMarkOffsets(int layout) {
    if (layout != 6) return;
    const int h = directions_.table().y(1);  // the height of one lattice row
    const int r = static_cast<int>(h / 12.0 + 0.5);
    const int yu = h / 4;
    const int xu = stepSize_ / 8;
    static constexpr int kAB[6][2] = {{0, 1}, {-1, 0}, {1, 0}, {-2, -1}, {0, -1}, {2, -1}};
    static constexpr int kAF[6][2] = {{-2, 1}, {0, 1}, {2, 1}, {-1, 0}, {1, 0}, {0, -1}};
    for (size_t d = 0; d < 6; ++d) {
        markOffsetsAB_[d] = {kAB[d][0] * xu, kAB[d][1] * yu + r};
        markOffsetsAF_[d] = {kAF[d][0] * xu, kAF[d][1] * yu - r};
    }
}

PixelPoint HexGrid::markOffset(bool ab, int d) const {
    // d runs from 1 to 6 and maps to index d - 1. Any other d gives a zero offset, which is the
    // cell centre itself.
    if (d < 1 || d > 6) return {};
    return ab ? markOffsetsAB_[static_cast<size_t>(d - 1)] : markOffsetsAF_[static_cast<size_t>(d - 1)];
}

PixelPoint HexGrid::markPosition(int c, int d) const {
    PixelPoint off = markOffset(isAB(c), d);
    return {x(c) + off.x, y(c) + off.y};
}

void HexGrid::buildHitIndexes() {
    computePositions();
    // Buckets are at least 2 pixels, whatever the sign or size of the step.
    const int bucket = std::max(2, stepSize_ < 0 ? -stepSize_ : stepSize_);
    std::vector<std::int32_t> xs, ys;
    if (!cellHits_.isBuilt()) {
        for (int c = 1; c <= cellCount_; ++c) {
            xs.push_back(x(c));
            ys.push_back(y(c));
        }
        cellHits_.build(xs, ys, bucket);
    }
    if (!fullHits_.isBuilt() || !partialHits_.isBuilt()) {
        xs.clear();
        ys.clear();
        // Full hexagons are numbered 1..fullCount_ and partial ones after them. The partial index
        // therefore numbers its entries from 1, offset by fullCount_.
        for (int h = 1; h <= fullCount_; ++h) {
            xs.push_back(centreX(h));
            ys.push_back(centreY(h));
        }
        fullHits_.build(xs, ys, bucket);
        xs.clear();
        ys.clear();
        for (int h = fullCount_ + 1; h <= hexagonCount_; ++h) {
            xs.push_back(centreX(h));
            ys.push_back(centreY(h));
        }
        partialHits_.build(xs, ys, bucket);
    }
    if (!touchingHits_.isBuilt()) {
        buildTouchingList();
        xs.clear();
        ys.clear();
        // Entry 0 of the touching keys is skipped; the list starts at 1.
        for (size_t i = 1; i < touchingKeys_.size(); ++i) {
            PixelPoint p = pointPixel(touchingKeys_[i]);
            xs.push_back(p.x);
            ys.push_back(p.y);
        }
        touchingHits_.build(xs, ys, bucket);
    }
}

int HexGrid::cellAt(int px, int py) {
    buildHitIndexes();
    // Accepts only cells whose centre lies within half a step of the point.
    return cellHits_.nearest(px, py, stepSize_ / 2);
}

int HexGrid::markAt(int c, int px, int py) {
    computePositions();
    if (c < 1 || c > cellCount_) return 0;
    long best = 32760;
    int found = 0;
    // Only a strictly closer mark replaces the best one, so ties go to the lower d. With a step of
    // 40, anything farther than 6 pixels (Manhattan distance) returns 0.
    for (int d = 1; d <= 6; ++d) {
        PixelPoint p = markPosition(c, d);
        long dist = manhattan(p.x, p.y, px, py);
        if (dist < best) {
            best = dist;
            found = d;
        }
    }
    return best > stepSize_ / 6 ? 0 : found;
}

int HexGrid::hexagonAt(int px, int py) {
    buildHitIndexes();
    return fullHits_.nearest(px, py, stepSize_ / 6);
}

// Full hexagons are tried first, with a tighter radius of step/6. Partial ones get step/4, and
// partial entry p becomes hexagon fullCount_ + p.
int HexGrid::hexagonOrPartialAt(int px, int py) {
    int h = hexagonAt(px, py);
    if (h != 0) return h;
    int p = partialHits_.nearest(px, py, stepSize_ / 4);
    return p != 0 ? fullCount_ + p : 0;
}

int HexGrid::touchingHexagonAt(int px, int py) {
    buildHitIndexes();
    return touchingHits_.nearest(px, py, stepSize_ / 6);
}

// Gives the box of the cell centres, widened by one step on every side. The fields come in the
// order min x, max y, max x, min y. An empty grid gives a default rect.
GridRect HexGrid::cellBounds() {
    computePositions();
    if (cellCount_ < 1) return {};
    int minX = x(1), maxX = x(1), minY = y(1), maxY = y(1);
    for (int c = 2; c <= cellCount_; ++c) {
        minX = std::min(minX, x(c));
        maxX = std::max(maxX, x(c));
        minY = std::min(minY, y(c));
        maxY = std::max(maxY, y(c));
    }
    return {minX - stepSize_, maxY + stepSize_, maxX + stepSize_, minY - stepSize_};
}

// Builds the triangle from the point, then one step along direction 0, then one step along B for
// ":AB" names (case ignored) or along F otherwise. The outline ends back on the first corner,
// which closes it.
CellOutline HexGrid::cellOutlineOfName(TextRef name) const {
    LatticeKey point;
    readPointText(name.view(), point);
    const bool ab = containsNoCase(name, ":AB");
    const DirectionTable& t = directions_.table();
    PixelPoint p0 = pointPixel(point);
    const int k = ab ? 1 : 5;  // B or F
    PixelPoint p1{p0.x + t.x(0), p0.y + t.y(0)};
    PixelPoint p2{p0.x + t.x(k), p0.y + t.y(k)};
    return {p0, p1, p2, p0};
}

PixelPoint HexGrid::pointPositionOfName(TextRef name) const {
    LatticeKey point;
    readPointText(name.view(), point);
    return pointPixel(point);
}

CellOutline HexGrid::cellOutline(int c) const { return cellOutlineOfName(cellName(c)); }

}  // namespace tamblo
