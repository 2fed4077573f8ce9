/*
 * Paints a grid of cells on a Canvas in two passes, using settings shared process-wide through
 * function-local statics. PaintedGrid keeps its display settings (cell size, angle, level
 * percentage, mark layout), and load and reapplySettings push them back after a rebuild.
 * backgroundPass fills gaps and cell polygons. contentsPass draws values, pencil marks or the link
 * overlay, hexagon dots, outlines and scroll arrows. Each pass pushes and pops the canvas origin
 * itself. The value and mark fonts are cached separately and selected into one shared FontHolder,
 * and recreating either font clears the digit stamps. Outline end points are cached under a key
 * string.
 */
#include "render/painted_grid.h"

#include <algorithm>
#include <string>

#include "foundation/text.h"
#include "render/canvas.h"
#include "render/cursors.h"

namespace tamblo {

// Each accessor returns one instance created on first use; resetPaintColours restores the defaults
// by assigning a fresh PaintColours.
PaintColours& paintColours() {
    static PaintColours colours;
    return colours;
}

void resetPaintColours() { paintColours() = PaintColours{}; }

ScrollArrows& scrollArrows() {
    static ScrollArrows arrows;
    return arrows;
}

PaintConditions& paintConditions() {
    static PaintConditions conditions;
    return conditions;
}

ShortRect& gridExtent() {
    static ShortRect extent;
    return extent;
}

// Builds a one-character string '0' + v, so 5 gives "5".
DynString valueText(int v) {
    char text[2] = {static_cast<char>('0' + v), '\0'};
    return DynString(text);
}

// Vertical shift for pencil marks, given only for these exact sizes: 60 gives 8, while 45 or 80
// gives 0.
int markShift(int cellSize) {
    switch (cellSize) {
        case 40: return 5;
        case 50: return 6;
        case 60: return 8;
        case 70: return 9;
        default: return 0;
    }
}

PaintedGrid::PaintedGrid() { resetDisplay(); }

// Restores default display settings only; canvas_, the caches and lastLoadKey_ are left as they
// are.
void PaintedGrid::resetDisplay() {
    descriptionId_.clear();
    gridIndex_ = 0;
    viewOffsetX = viewOffsetY = viewOffsetX2 = viewOffsetY2 = viewOffsetX3 = viewOffsetY3 = 0.0f;
    cellSize_ = kDefaultCellSize;
    valueHeight_ = 10;
    angle_ = 0;
    levelPercentage_ = 100;
    markLayout_ = kMarkLayout;
}

void PaintedGrid::applyCellSize(int size) {
    cellSize_ = static_cast<std::int16_t>(size);
    // The value height is 55% of the size, truncated: 40 gives 22, and 50 gives 27.
    valueHeight_ = static_cast<std::int16_t>(0.55 * size);
    setStepSize(size);
    // The mark offsets follow the step size.
    if (markLayout_ == kMarkLayout) computeMarkOffsets(markLayout_);
}

void PaintedGrid::setMarkLayout(int n) {
    markLayout_ = static_cast<std::int16_t>(n);
    // Other layouts keep whatever offsets they had.
    if (n == kMarkLayout) computeMarkOffsets(n);
}

void PaintedGrid::attach(int index, Canvas* canvas) {
    canvas_ = canvas;
    gridIndex_ = index;
}

void PaintedGrid::setDescriptionId(TextRef id) {
    descriptionId_.set(id);
    setIdText(id);
}

// The key is the id plus a comma, and the description is rebuilt only when it changes. Clearing
// innerKey_ and boundaryKey_ forces drawOutline to recompute its end points. reapplySettings runs
// either way.
void PaintedGrid::load() {
    DynString key(descriptionId_);
    key.append(",");
    // The key is the grid's own: another grid object loaded under the same id is still built.
    if (!(key == lastLoadKey_)) {
        lastLoadKey_ = key;
        setfromgrivecdef(description_);
        innerKey_.clear();
        boundaryKey_.clear();
        ++builds_;
    }
    reapplySettings();
}

// The cell size goes last, because applyCellSize recomputes the mark offsets from the step size it
// sets.
void PaintedGrid::reapplySettings() {
    setLevelPercentage(levelPercentage_);
    setAngle(angle_);
    applyCellSize(cellSize_);
}

void PaintedGrid::placeOrigin(Canvas& canvas) const { canvas.setOrigin(viewOffsetX, viewOffsetY); }

void PaintedGrid::backgroundPass(Canvas& canvas, Colour /*lineColour*/) {
    const PaintColours& colours = paintColours();
    prepare();
    // enterBusy is paired with leaveBusy at the end of the pass, and the origin push with the pop.
    cursors().enterBusy();
    canvas.pushOrigin();
    canvas.solidBrush(colours.cellFill);
    placeOrigin(canvas);

    buildCornerLists();
    // The gap polygons are stroked in their own fill colour, width 2, so their edges blend with
    // the fill; cells are drawn over them afterwards.
    canvas.pen(2, colours.gapFill);
    canvas.solidBrush(colours.gapFill);
    const TextLines& gaps = gapList();
    for (int i = 1; i <= gaps.count(); ++i) {
        CellOutline outline = cellOutlineOfName(gaps.lineAt(i));
        canvas.polygon(0, 0, outline.data(), static_cast<int>(outline.size()));
    }

    // Every cell has the same fill and outline: one brush and one pen serve them all.
    canvas.solidBrush(colours.cellFill);
    // The outline width grows with cell size: 40 gives 1, 80 gives 2, and 30 still gives 1.
    canvas.pen(std::max(1, cellSize_ / 40), colours.cellOutline);
    for (int c = 1; c <= cellCount(); ++c) {
        CellOutline outline = cellOutline(c);
        canvas.polygon(0, 0, outline.data(), static_cast<int>(outline.size()));
    }
    // Each pass keeps its origin to itself: the background is cached and mostly skipped, so a
    // push here and a pop at the end of the contents would leave the origin wrong afterwards.
    canvas.popOrigin();
    cursors().leaveBusy();
}

void PaintedGrid::selectFont(Canvas& canvas, const winsys::Font& font, int offsetX, int offsetY) {
    FontHolder& holder = sharedFont();
    // The font is reselected only when it, the device context or its selected state differ; the
    // offsets are updated every call.
    if (!(holder.handle() == font) || holder.deviceContext() != canvas.deviceContext() || !holder.selected)
        holder.adoptAndSelect(*canvas.deviceContext(), font);
    holder.offsetX = static_cast<std::int16_t>(offsetX);
    holder.offsetY = static_cast<std::int16_t>(offsetY);
}

void PaintedGrid::drawValue(Canvas& canvas, int c, Colour colour) {
    if (canvas.deviceContext() == nullptr) return;
    FontHolder& font = sharedFont();
    int h = valueHeight_;
    CachedFont& cached = valueFont_;
    // Cached by height, half width and escapement in tenths of a degree (angle 30 gives 300). A
    // new font makes the stamped digits stale.
    if (cached.font.isNull() || cached.height != h || cached.width != h / 2 || cached.escapement != 10 * angle_) {
        font.createRotated(h, h / 2, 10 * angle_, false, 200, "Arial");
        cached = {font.handle(), h, h / 2, 10 * angle_, font.offsetX, font.offsetY};
        stamps_.clear();
    }
    selectFont(canvas, cached.font, cached.offsetX, cached.offsetY);
    font.setTextColour(colour);
    // Without stamps the canvas draws the digit in grid coordinates. With stamps, the digit is
    // drawn in device coordinates shifted by the font's offsets, with y moving up by offsetY.
    if (!stampDigits) {
        canvas.text(x(c), y(c), valueText(value(c)), true);
        return;
    }
    font.setCentred(true);
    stamps_.draw(*canvas.deviceContext(), canvas.deviceX(x(c)) + font.offsetX, canvas.deviceY(y(c)) - font.offsetY,
                 static_cast<char>('0' + value(c)), colour);
}

void PaintedGrid::drawMarks(Canvas& canvas, int c, int markCellSize) {
    int marks = this->marks(c);
    // Nothing is drawn for a cell without marks or without a device context.
    if (marks == 0 || canvas.deviceContext() == nullptr) return;
    FontHolder& font = sharedFont();
    CachedFont& cached = markFont_;
    // The mark font is a quarter of the cell high and an eighth wide: 60 gives 15 by 7.
    if (cached.font.isNull() || cached.height != markCellSize / 4 || cached.width != markCellSize / 8) {
        font.create(markCellSize / 4, markCellSize / 8, 0, false, 200, "Arial");
        cached = {font.handle(), markCellSize / 4, markCellSize / 8, 0, 0, 0};
        stamps_.clear();
    }
    selectFont(canvas, cached.font, 0, 0);
    font.setCentred(true);
    font.setTextColour(paintColours().pencilMarks);
    int k = markShift(markCellSize);
    // Only digits 1 to 6 are checked against the mark bits.
    for (int d = 1; d <= 6; ++d) {
        if ((marks & digitBit(d)) == 0) continue;
        PixelPoint p = markPosition(c, d);
        if (stampDigits)
            stamps_.draw(*canvas.deviceContext(), canvas.deviceX(p.x), canvas.deviceY(p.y + k), static_cast<char>('0' + d),
                         font.textColour);
        else
            font.drawText(canvas.deviceX(p.x), canvas.deviceY(p.y + k), valueText(d));
    }
}

void PaintedGrid::drawOutline(Canvas& canvas, const TextLines& segments, std::vector<PixelPoint>& ends, std::string& key) {
    // The end points hold while the list, the step size and the angle do.
    std::string now = intText(stepSize()) + "," + intText(angle()) + "," + intText(segments.count());
    if (segments.count() > 0) now.append(",").append(segments.lineAt(1)).append(",").append(segments.lineAt(segments.count()));
    if (now != key) {
        key = now;
        ends.clear();
        DirectionSet& directions = mainDirectionSet();
        std::string end;
        for (int i = 1; i <= segments.count(); ++i) {
            std::string_view segment(segments.lineAt(i));
            size_t colon = segment.find(':');
            // Lines without a colon give no points. For the rest, the end text is the part before
            // the colon joined to the part after it, and each line adds a start and end point.
            if (colon == std::string_view::npos) continue;
            end.assign(segment.substr(0, colon));
            end.append(segment.substr(colon + 1));
            ends.push_back({directions.pixelX(segment), directions.pixelY(segment)});
            ends.push_back({directions.pixelX(end), directions.pixelY(end)});
        }
    }
    // Points are drawn in pairs; the i + 1 bound keeps an odd count from reading past the end.
    for (size_t i = 0; i + 1 < ends.size(); i += 2) canvas.line(ends[i].x, ends[i].y, ends[i + 1].x, ends[i + 1].y);
}

void PaintedGrid::drawArrowPair(Canvas& canvas, const ScrollArrow& first, const ScrollArrow& second) {
    // When either arrow is on, both are painted, each in its on or off colour.
    if (!first.on && !second.on) return;
    const PaintColours& colours = paintColours();
    for (const ScrollArrow* arrow : {&first, &second}) {
        PixelPoint points[4];
        for (size_t i = 0; i < 4; ++i) {
            // Client pixels, expressed so that the canvas mapping puts them back.
            points[i] = {arrow->triangle[i].x - canvas.originX(), canvas.originY() - arrow->triangle[i].y};
        }
        canvas.solidBrush(arrow->on ? colours.arrowOn : colours.arrowOff);
        canvas.polygon(0, 0, points, 4);
    }
}

void PaintedGrid::contentsPass(Canvas& canvas, Colour outlineColour) {
    const PaintColours& colours = paintColours();
    const PaintConditions& conditions = paintConditions();
    // Marks are sized by the shared cell size when it is positive, otherwise by this grid's own.
    int markCellSize = conditions.cellSize > 0 ? conditions.cellSize : cellSize_;
    cursors().enterBusy();
    canvas.pushOrigin();
    placeOrigin(canvas);

    for (int c = 1; c <= cellCount(); ++c) {
        int v = value(c);
        // Values below 1 are empty cells; given and entered values get different colours.
        if (v >= 1) drawValue(canvas, c, isGiven(c) ? colours.givenValue : colours.enteredValue);
        if (conditions.linkOverlay) {
            canvas.pen(1, colours.linkOverlay);
            canvas.solidBrush(colours.linkOverlay);
            for (int i = 0; i < PeerTable::kMaxPeers; ++i) {
                int p = peer(c, i);
                // Only peers numbered below c are joined, so each pair's line is drawn once; peers
                // below 1 are skipped.
                if (p >= 1 && p < c) canvas.line(x(c), y(c), x(p), y(p));
            }
            canvas.circle(x(c), y(c), 4);
        } else if (!conditions.rulesMode && isEmpty(c)) {
            drawMarks(canvas, c, markCellSize);
        }
    }

    // Hexagon-centre dots, filled with whatever brush the context holds now.
    canvas.pen(std::max(1, cellSize_ / 40), 0x000000);
    int r = canvas.sixHundredthsToPx(10);
    for (int h = 1; h <= fullHexagonCount(); ++h) canvas.circle(centreX(h), centreY(h), r);

    placeOrigin(canvas);
    buildOutlineLists();
    canvas.pen(1, outlineColour);
    drawOutline(canvas, innerOutlineList(), innerEnds_, innerKey_);
    // The boundary pen is thicker: cell size 40 gives 4, and 12 gives 2.
    canvas.pen(cellSize_ / 12 + 1, outlineColour);
    drawOutline(canvas, boundaryOutlineList(), boundaryEnds_, boundaryKey_);
    // The shared pen and font are released before the arrows are painted with brushes only.
    sharedPen().release();
    sharedFont().release();

    const ScrollArrows& arrows = scrollArrows();
    drawArrowPair(canvas, arrows.left, arrows.right);
    drawArrowPair(canvas, arrows.up, arrows.down);

    canvas.popOrigin();
    cursors().leaveBusy();
}

ShortRect PaintedGrid::computeExtent(Canvas& canvas) {
    GridRect bounds = cellBounds();
    auto to16 = [](float v) {
        // Pixel bounds are converted to millimetres and clamped to the 16-bit range, so 40000
        // becomes 32767 instead of wrapping. The result is stored in the shared gridExtent and
        // also returned.
        v = std::clamp(v, -32768.0f, 32767.0f);
        return static_cast<std::int16_t>(v);
    };
    ShortRect& extent = gridExtent();
    extent.left = to16(canvas.pxToMmX(bounds.left));
    extent.right = to16(canvas.pxToMmX(bounds.right));
    extent.top = to16(canvas.pxToMmY(bounds.top));
    extent.bottom = to16(canvas.pxToMmY(bounds.bottom));
    return extent;
}

}  // namespace tamblo
