#include "shell/page_pictures.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "geometry/lattice_key.h"
#include "library/catalogue.h"
#include "model/solver.h"
#include "platform/drawing_objects.h"
#include "platform/winsys/services.h"
#include "render/canvas.h"
#include "render/painted_grid.h"
#include "shell/app_state.h"

namespace tamblo {

using winsys::Bitmap;
using winsys::Point;
using winsys::Rect;

// --- Indexed pictures ---

winsys::Colour IndexedPicture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return winsys::kInvalidColour;
    return palette[indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]];
}

Bitmap IndexedPicture::expand() const {
    if (isEmpty()) return Bitmap();
    Bitmap bitmap = Bitmap::create(width, height);
    if (bitmap.isNull()) return bitmap;
    std::array<std::uint32_t, kMaxPaletteColours> native{};
    for (std::size_t i = 0; i < palette.size(); ++i) native[i] = winsys::nativeFromColour(palette[i]);
    auto* base = reinterpret_cast<unsigned char*>(bitmap.pixels());
    const std::uint8_t* from = indices.data();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * bitmap.stride());
        for (int x = 0; x < width; ++x) row[x] = native[*from++];
    }
    bitmap.markDirty();
    return bitmap;
}

namespace {

constexpr std::uint32_t kRgbMask = 0xFFFFFF;

int channelDistance(std::uint32_t a, std::uint32_t b) {
    int dr = static_cast<int>((a >> 16) & 0xFF) - static_cast<int>((b >> 16) & 0xFF);
    int dg = static_cast<int>((a >> 8) & 0xFF) - static_cast<int>((b >> 8) & 0xFF);
    int db = static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF);
    return dr * dr + dg * dg + db * db;
}

}  // namespace

IndexedPicture quantise(const Bitmap& bitmap) {
    IndexedPicture out;
    if (bitmap.isNull() || bitmap.width() == 0 || bitmap.height() == 0) return out;
    const int w = bitmap.width(), h = bitmap.height();
    const auto* base = reinterpret_cast<const unsigned char*>(bitmap.pixels());
    auto row = [&](int y) { return reinterpret_cast<const std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * bitmap.stride()); };

    // Pictures are made of long runs of one colour: count runs, not pixels one by one.
    std::unordered_map<std::uint32_t, long> counts;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* r = row(y);
        int x = 0;
        while (x < w) {
            std::uint32_t c = r[x] & kRgbMask;
            int start = x;
            while (x < w && (r[x] & kRgbMask) == c) ++x;
            counts[c] += x - start;
        }
    }
    std::vector<std::pair<std::uint32_t, long>> byUse(counts.begin(), counts.end());
    std::sort(byUse.begin(), byUse.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    if (byUse.size() > static_cast<std::size_t>(kMaxPaletteColours)) byUse.resize(kMaxPaletteColours);

    std::unordered_map<std::uint32_t, std::uint8_t> indexOf;
    for (std::size_t i = 0; i < byUse.size(); ++i) {
        out.palette.push_back(winsys::colourFromNative(byUse[i].first));
        indexOf.emplace(byUse[i].first, static_cast<std::uint8_t>(i));
    }
    auto lookUp = [&](std::uint32_t c) {
        auto it = indexOf.find(c);
        if (it != indexOf.end()) return it->second;
        std::size_t best = 0;
        int bestDistance = INT_MAX;
        for (std::size_t i = 0; i < byUse.size(); ++i) {
            int d = channelDistance(c, byUse[i].first);
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        auto index = static_cast<std::uint8_t>(best);
        indexOf.emplace(c, index);
        return index;
    };

    out.width = w;
    out.height = h;
    out.indices.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    std::uint8_t* to = out.indices.data();
    std::uint32_t last = row(0)[0] & kRgbMask;
    std::uint8_t lastIndex = lookUp(last);
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* r = row(y);
        for (int x = 0; x < w; ++x) {
            std::uint32_t c = r[x] & kRgbMask;
            if (c != last) {
                last = c;
                lastIndex = lookUp(c);
            }
            *to++ = lastIndex;
        }
    }
    return out;
}

namespace {

// --- Painting surfaces ---

// The program-wide painting settings (colours, overlay, arrows) that a picture must neither use
// nor disturb: the defaults while it paints, the caller's afterwards.
class PaintSettingsScope {
public:
    PaintSettingsScope() : colours_(paintColours()), conditions_(paintConditions()), arrows_(scrollArrows()) {
        paintColours() = PaintColours{};
        paintConditions() = PaintConditions{};
        scrollArrows() = ScrollArrows{};
    }
    ~PaintSettingsScope() {
        paintColours() = colours_;
        paintConditions() = conditions_;
        scrollArrows() = arrows_;
    }
    PaintSettingsScope(const PaintSettingsScope&) = delete;
    PaintSettingsScope& operator=(const PaintSettingsScope&) = delete;

private:
    PaintColours colours_;
    PaintConditions conditions_;
    ScrollArrows arrows_;
};

// A bitmap with a canvas over it whose origin is the bitmap's centre.
class Surface {
public:
    Surface(int width, int height, int dpi, Colour paper) : bitmap_(Bitmap::create(width, height)), dc_(bitmap_) {
        bitmap_.fill(paper);
        canvas.attach(&dc_, "picture");
        canvas.setResolution(dpi, dpi);
        canvas.setDefaultOrigin(width / 2, height / 2);
        canvas.setOrigin(0, 0);
    }
    ~Surface() { canvas.releaseDrawingObjects(); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    winsys::DeviceContext& dc() { return dc_; }
    Bitmap take() {
        canvas.releaseDrawingObjects();
        return bitmap_;
    }
    // Device pixels of a page position in millimetres, and lengths.
    int x(float mm) const { return canvas.defaultOriginX() + canvas.mmToPxX(mm); }
    int y(float mm) const { return canvas.defaultOriginY() - canvas.mmToPxY(mm); }
    int px(float mm) const { return canvas.mmToPxX(mm); }

    void band(float topMm, float bottomMm, Colour colour) {
        dc_.fillRect(Rect{0, y(topMm), bitmap_.width(), y(bottomMm)}, colour);
    }
    void rectangle(Rect r, Colour fill, Colour line, int lineWidth) {
        canvas.pen(lineWidth, line);
        canvas.solidBrush(fill);
        dc_.rectangle(r);
    }
    void polygon(const std::vector<Point>& points, Colour fill, Colour line, int lineWidth) {
        canvas.pen(lineWidth, line);
        canvas.solidBrush(fill);
        dc_.polygon(points.data(), static_cast<int>(points.size()));
    }
    // One line of text; `middle` centres it vertically on y instead of hanging it from y.
    void text(int x, int y, int height, int weight, Colour colour, std::string_view text, bool centred, bool middle = true) {
        FontHolder& font = sharedFont();
        font.create(height, 0, 0, false, weight, "Arial");
        font.selectInto(dc_);
        font.setTextColour(colour);
        font.setCentred(centred);
        if (middle) y -= dc_.textMetrics().height / 2;
        font.drawText(x, y, text);
    }

    Canvas canvas;

private:
    Bitmap bitmap_;
    winsys::DeviceContext dc_;
};

// --- Figures in the grid's own style ---

// The centre i·(A+B) + j·(B+C): hexagons on these points touch edge to edge, the way the
// catalogue's figures are built, and overlap the hexagons around their shared corners.
std::string honey(int i, int j) {
    std::string s;
    for (int k = 0; k < std::abs(i); ++k) s += i > 0 ? "AB" : "DE";
    for (int k = 0; k < std::abs(j); ++k) s += j > 0 ? "BC" : "EF";
    return s;
}

// Seven hexagons: one and the six that touch it.
std::vector<std::string> flower() {
    return {honey(0, 0), honey(1, 0), honey(0, 1), honey(-1, 1), honey(-1, 0), honey(0, -1), honey(1, -1)};
}

enum class Show { Empty, Given, Entered };

struct PixelBox {
    int left = 0, right = 0, bottom = 0, top = 0;  // grid pixels, y up
};

class Figure {
public:
    Figure() = default;
    Figure(const Figure&) = delete;
    Figure& operator=(const Figure&) = delete;

    // Hexagons named by their centres, and cells named on their own ("P:AB", "P:AF").
    void build(const std::vector<std::string>& centres, const std::vector<std::string>& cells, int cellSize) {
        entries_.clear();
        for (const std::string& c : centres) entries_.push_back("X" + c);
        for (const std::string& c : cells) entries_.push_back(c);
        load(entries_, cellSize);
    }
    // A catalogue puzzle, at its own level or at the one given.
    bool buildFromCatalogue(const char* id, int cellSize, int level = 0) {
        BuiltInCatalogue catalogue;
        GridDisplaySettings display;
        display.stepSize = cellSize;
        if (!catalogue.loadIntoGrid(grid, grid.description(), id, display)) return false;
        grid.setDescriptionId(id);
        grid.applyCellSize(cellSize);
        if (level > 0) grid.setLevel(level);
        grid.prepare();
        return true;
    }

    // A solution of the figure's hexagon rule; the seed picks one of its many.
    std::vector<int> solution(std::uint32_t seed) {
        grid.buildPeerTable();
        const int n = grid.cellCount();
        PeerGraph graph(n);
        for (int c = 1; c <= n; ++c)
            for (int i = 0; i < PeerTable::kMaxPeers; ++i)
                if (int p = grid.peer(c, i); p > c) graph.addPeer(c, p);
        for (int h = 1; h <= grid.fullHexagonCount(); ++h) {
            std::vector<int> six;
            for (int k = 0; k < 6; ++k) six.push_back(grid.hexagonCell(h, k));
            graph.addHexagon(six);
        }
        std::vector<int> digits;
        Solver(graph).solve(std::vector<int>(static_cast<std::size_t>(n) + 1, 0), digits, seed);
        if (digits.size() != static_cast<std::size_t>(n) + 1) digits.assign(static_cast<std::size_t>(n) + 1, 0);
        return digits;
    }

    // Shows the digits: given cells in the grid's black, entered ones in its magenta.
    void show(const std::vector<int>& digits, const std::function<Show(int)>& choose) {
        const int n = grid.cellCount();
        std::vector<std::string> entries = entries_;
        std::vector<int> entered;
        for (int c = 1; c <= n; ++c) {
            int d = c < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(c)] : 0;
            if (d < 1 || d > 6) continue;
            Show s = choose(c);
            if (s == Show::Given) entries.push_back(givenEntry(grid.cellName(c), d));
            if (s == Show::Entered) entered.push_back(c);
        }
        load(entries, grid.cellSize());
        for (int c : entered) grid.setValue(c, digits[static_cast<std::size_t>(c)]);
    }

    // The box of all cell corners, in grid pixels; empty without cells.
    PixelBox box() {
        grid.prepare();
        if (grid.cellCount() < 1) return {};
        PixelBox b{INT_MAX, INT_MIN, INT_MAX, INT_MIN};
        for (int c = 1; c <= grid.cellCount(); ++c) {
            for (const PixelPoint& p : grid.cellOutline(c)) {
                b.left = std::min(b.left, p.x);
                b.right = std::max(b.right, p.x);
                b.bottom = std::min(b.bottom, p.y);
                b.top = std::max(b.top, p.y);
            }
        }
        return b;
    }

    // The largest even cell size up to maxSize at which the figure fits the box.
    void fitInto(const Surface& surface, float widthMm, float heightMm, int maxSize) {
        const int probe = 100;
        grid.applyCellSize(probe);
        PixelBox b = box();
        float w = static_cast<float>(b.right - b.left), h = static_cast<float>(b.top - b.bottom);
        if (w <= 0.0f || h <= 0.0f) return;
        float scale = std::min(static_cast<float>(surface.px(widthMm)) / w, static_cast<float>(surface.px(heightMm)) / h);
        int size = std::min(maxSize, static_cast<int>(static_cast<float>(probe) * scale));
        grid.applyCellSize(std::max(8, size - size % 2));
        grid.prepare();
    }

    // Puts the centre of the figure's box at a page position.
    void placeAt(const Canvas& canvas, float xMm, float yMm) {
        PixelBox b = box();
        grid.viewOffsetX = xMm - canvas.pxToMmX((b.left + b.right) / 2);
        grid.viewOffsetY = yMm - canvas.pxToMmY((b.bottom + b.top) / 2);
    }

    void paint(Canvas& canvas) {
        grid.backgroundPass(canvas, paintColours().cellOutline);
        grid.contentsPass(canvas, paintColours().cellOutline);
        canvas.setOrigin(0, 0);
    }

    int cellOf(std::string_view name) const { return grid.cellIndex(name); }

    // Pixel position of a lattice point of the figure.
    PixelPoint point(std::string_view text) {
        DirectionSet& directions = grid.mainDirectionSet();
        return {directions.pixelX(text), directions.pixelY(text)};
    }

    // Cells of the hexagon around the point that are in the figure: bit k for its cell k.
    int presentCells(std::string_view centre) const {
        LatticeKey p;
        readPointText(centre, p);
        CellKey six[6];
        cellsAroundPoint(p, six);
        int mask = 0;
        for (int k = 0; k < 6; ++k)
            if (grid.cellIndex(cellNameText(six[k])) > 0) mask |= 1 << k;
        return mask;
    }
    int cellCountOf(std::string_view centre) const { return maskBitCount(presentCells(centre)); }

    // Outlines the part of the hexagon that is in the figure: the whole hexagon when it is
    // complete, the fan of its cells when it is cut.
    void outlineHexagon(Canvas& canvas, std::string_view centre, Colour colour, int width) {
        int mask = presentCells(centre);
        if (mask == 0) return;
        grid.placeOrigin(canvas);
        PixelPoint c = point(centre);
        const DirectionTable& t = grid.mainDirectionSet().table();
        auto corner = [&](int k) { return PixelPoint{c.x + t.x(k % 6), c.y + t.y(k % 6)}; };
        canvas.pen(width, colour);
        canvas.hollowBrush();
        std::vector<PixelPoint> path;
        if (mask == 63) {
            for (int k = 0; k <= 6; ++k) path.push_back(corner(k));
            canvas.polygon(0, 0, path.data(), static_cast<int>(path.size()));
        } else {
            int start = -1, runs = 0;
            for (int k = 0; k < 6; ++k) {
                bool here = (mask >> k) & 1, before = (mask >> ((k + 5) % 6)) & 1;
                if (here && !before) {
                    start = k;
                    ++runs;
                }
            }
            if (runs == 1) {
                path.push_back(c);
                int k = start;
                path.push_back(corner(k));
                while ((mask >> (k % 6)) & 1) path.push_back(corner(++k));
                path.push_back(c);
                canvas.polygon(0, 0, path.data(), static_cast<int>(path.size()));
            } else {
                for (int k = 0; k < 6; ++k) {
                    if (!((mask >> k) & 1)) continue;
                    PixelPoint tri[4] = {c, corner(k), corner(k + 1), c};
                    canvas.polygon(0, 0, tri, 4);
                }
            }
        }
        canvas.setOrigin(0, 0);
    }

    // Paints the cells of the hexagon around the point that are not in the figure, in grey.
    void greyMissingCells(Canvas& canvas, std::string_view centre) {
        LatticeKey p;
        readPointText(centre, p);
        CellKey six[6];
        cellsAroundPoint(p, six);
        grid.placeOrigin(canvas);
        canvas.pen(std::max(1, grid.cellSize() / 40), kBlockedLine);
        canvas.solidBrush(kBlockedFill);
        for (const CellKey& cell : six) {
            std::string name = cellNameText(cell);
            if (grid.cellIndex(name) > 0) continue;
            CellOutline o = grid.cellOutlineOfName(name);
            canvas.polygon(0, 0, o.data(), static_cast<int>(o.size()));
        }
        canvas.setOrigin(0, 0);
    }

    // Device pixel of a grid pixel (as the last placement put the figure).
    Point device(const Canvas& canvas, PixelPoint p) const {
        return {canvas.defaultOriginX() + canvas.mmToPxX(grid.viewOffsetX) + p.x,
                canvas.defaultOriginY() - canvas.mmToPxY(grid.viewOffsetY) - p.y};
    }
    Point cellDevice(const Canvas& canvas, int c) const { return device(canvas, {grid.x(c), grid.y(c)}); }
    Point markDevice(const Canvas& canvas, int c, int d) const { return device(canvas, grid.markPosition(c, d)); }

    // Pencil marks as the contents pass draws them at the game's cell sizes, where they sit an
    // eighth of a cell above their place; the painter has no such shift for picture sizes.
    void drawMarks(Canvas& canvas, const std::vector<int>& marks) {
        const int size = grid.cellSize();
        FontHolder& font = sharedFont();
        font.create(size / 4, size / 8, 0, false, 200, "Arial");
        font.selectInto(*canvas.deviceContext());
        font.setCentred(true);
        font.setTextColour(paintColours().pencilMarks);
        for (int c = 1; c < static_cast<int>(marks.size()); ++c) {
            for (int d = 1; d <= 6; ++d) {
                if ((marks[static_cast<std::size_t>(c)] & digitBit(d)) == 0) continue;
                Point p = markDevice(canvas, c, d);
                font.drawText(p.x, p.y - size / 8, valueText(d));
            }
        }
        font.release();
    }

    PaintedGrid grid;

private:
    // The description entry of a given digit: the cell's point, its orientation letter, the
    // digit's value letter (J for 1) and the percentage at which every level shows it.
    static std::string givenEntry(std::string_view cellName, int digit) {
        std::string_view point = cellName.substr(0, cellName.find(':'));
        bool ab = cellName.ends_with(":AB");
        std::string e(point);
        e += ab ? 'W' : 'V';
        e += static_cast<char>('J' + digit - 1);
        e += "A%100";
        return e;
    }

    void load(const std::vector<std::string>& entries, int cellSize) {
        static int serial = 0;
        grid.description().clear();
        for (const std::string& e : entries) grid.description().append(e);
        grid.setDescriptionId("picture-" + std::to_string(++serial));
        grid.applyCellSize(cellSize);
        grid.load();
        grid.prepare();
    }

    std::vector<std::string> entries_;
};

// A cell chosen by a spread-out pattern, the same at every painting.
bool picked(int c, int every, int offset = 0) { return ((c * 7 + offset) % every) == 0; }

// The mouse pointer, its tip at (x, y), `unit` pixels per pointer pixel.
void pointer(Surface& s, int x, int y, int unit) {
    static constexpr Point shape[] = {{0, 0}, {0, 17}, {4, 13}, {7, 20}, {10, 19}, {7, 12}, {12, 12}};
    std::vector<Point> points;
    for (Point p : shape) points.push_back({x + p.x * unit, y + p.y * unit});
    s.polygon(points, 0xFFFFFF, 0x000000, std::max(2, unit));
}

// A push button as the toolbar shows it: face, black frame, light and dark edges, label.
void button(Surface& s, Rect r, std::string_view label, int textHeight, int edge) {
    s.rectangle(r, winsys::systemColour(winsys::SystemColour::ButtonFace), 0x000000, edge);
    Rect inner{r.left + edge, r.top + edge, r.right - edge, r.bottom - edge};
    s.canvas.pen(edge, winsys::systemColour(winsys::SystemColour::ButtonShadow));
    s.dc().moveTo(inner.right - edge, inner.top);
    s.dc().lineTo(inner.right - edge, inner.bottom - edge);
    s.dc().lineTo(inner.left, inner.bottom - edge);
    s.canvas.pen(edge, winsys::systemColour(winsys::SystemColour::ButtonHighlight));
    s.dc().moveTo(inner.left, inner.bottom - edge);
    s.dc().lineTo(inner.left, inner.top);
    s.dc().lineTo(inner.right - edge, inner.top);
    s.text((r.left + r.right) / 2, (r.top + r.bottom) / 2, textHeight, 600, 0x000000, label, true);
}

// A key of the keyboard.
void key(Surface& s, Rect r, std::string_view label, int textHeight) {
    int edge = std::max(2, (r.bottom - r.top) / 14);
    s.rectangle(r, 0xD0D0D0, 0x505050, edge);
    Rect face{r.left + 3 * edge, r.top + 2 * edge, r.right - 3 * edge, r.bottom - 5 * edge};
    s.rectangle(face, 0xF4F4F4, 0xF4F4F4, 1);
    s.text((face.left + face.right) / 2, (face.top + face.bottom) / 2, textHeight, 600, 0x000000, label, true);
}

// The toolbar's digit selector: six triangles around (cx, cy) of radius r (device pixels, y
// down); triangle k carries 1, 6, 5, 4, 3, 2 for k = 0..5, the selected number in magenta.
void selector(Surface& s, int cx, int cy, int r, int selected, int textHeight) {
    DirectionTable t;
    t.setSizeAndAngle(r, 0);
    s.canvas.pen(std::max(2, r / 15), 0x000000);
    s.canvas.solidBrush(winsys::systemColour(winsys::SystemColour::ButtonFace));
    for (int k = 0; k < 6; ++k) {
        int j = (k + 1) % 6;
        Point tri[4] = {{cx, cy}, {cx + t.x(k), cy - t.y(k)}, {cx + t.x(j), cy - t.y(j)}, {cx, cy}};
        s.dc().polygon(tri, 4);
    }
    for (int k = 0; k < 6; ++k) {
        int j = (k + 1) % 6;
        int number = (6 - k) % 6 + 1;
        int lx = cx + (t.x(k) + t.x(j)) / 3, ly = cy - (t.y(k) + t.y(j)) / 3;
        s.text(lx, ly, textHeight, 600, number == selected ? 0xFF00FF : 0x000000, std::to_string(number), true);
    }
}

// The band across the top, with a darker rule at its foot.
void titleBand(Surface& s) {
    s.band(80.0f, kTitleBandBottomMm, kTitleBand);
    s.band(kTitleBandBottomMm + 0.6f, kTitleBandBottomMm, 0xC8C800);
}

// The figure area of pages 2 to 9: left of the text, clear of the page buttons below.
constexpr float kAreaLeft = -84.0f, kAreaRight = -5.0f, kAreaTop = 30.0f, kAreaBottom = -57.0f;

// --- The pictures ---

void paintCover(Surface& s) {
    s.band(80.0f, kCoverCyanBottomMm, kTitleBand);
    s.band(kCoverCyanBottomMm, kCoverPinkBottomMm, kCoverBand);
    s.band(kCoverPinkBottomMm + 0.6f, kCoverPinkBottomMm, 0xB070E0);
    // A rabbit, a star and a dog of the catalogue, as the game shows them, at one cell size.
    static constexpr const char* kIds[] = {"1932-35", "2046-11", "2043-10"};
    constexpr int kProbe = 100;
    constexpr float kLeft = kAreaLeft, kRight = 82.0f, kGap = 6.0f, kTop = -5.0f, kBottom = -67.0f;
    std::array<Figure, 3> figures;
    float widths = 0.0f, tallest = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (!figures[static_cast<std::size_t>(i)].buildFromCatalogue(kIds[i], kProbe)) return;
        PixelBox b = figures[static_cast<std::size_t>(i)].box();
        widths += s.canvas.pxToMmX(b.right - b.left);
        tallest = std::max(tallest, s.canvas.pxToMmY(b.top - b.bottom));
    }
    float scale = std::min((kRight - kLeft - 2 * kGap) / widths, (kTop - kBottom) / tallest);
    int size = static_cast<int>(static_cast<float>(kProbe) * scale);
    size = std::min(120, size - size % 2);
    float used = 0.0f;
    for (Figure& f : figures) {
        f.grid.applyCellSize(size);
        PixelBox b = f.box();
        used += s.canvas.pxToMmX(b.right - b.left);
    }
    float gap = (kRight - kLeft - used) / 2, x = kLeft;
    for (Figure& f : figures) {
        PixelBox b = f.box();
        float w = s.canvas.pxToMmX(b.right - b.left);
        f.placeAt(s.canvas, x + w / 2, (kTop + kBottom) / 2);
        f.paint(s.canvas);
        x += w + gap;
    }
}

// The figure and its hexagons: a flower of seven hexagons, one outlined in red and one of the
// hexagons that overlap it in green.
void paintFigurePage(Surface& s) {
    titleBand(s);
    Figure f;
    std::vector<std::string> centres = flower();
    centres.push_back(honey(2, -1));
    centres.push_back(honey(1, 1));
    f.build(centres, {}, 100);
    f.fitInto(s, kAreaRight - kAreaLeft, kAreaTop - kAreaBottom, 140);
    std::vector<int> digits = f.solution(11);
    f.show(digits, [](int c) { return picked(c, 4) ? Show::Given : Show::Empty; });
    f.placeAt(s.canvas, (kAreaLeft + kAreaRight) / 2, (kAreaTop + kAreaBottom) / 2);
    f.paint(s.canvas);
    int w = f.grid.cellSize() / 9;
    f.outlineHexagon(s.canvas, "", kOverlapOutline, w);
    f.outlineHexagon(s.canvas, "A", kCompleteOutline, w);
}

// Complete and cut hexagons: one complete hexagon in green, cut ones of five, four and three
// cells in orange with their missing cells in grey, apart from each other.
void paintCutPage(Surface& s) {
    titleBand(s);
    Figure f;
    // Two cells more than the flower: one turns the cut hexagon at DD into one of five cells,
    // the other gives the corner at ABB three.
    f.build(flower(), {"DDD:AB", "ABB:AF"}, 100);
    f.fitInto(s, kAreaRight - kAreaLeft, kAreaTop - kAreaBottom - 6.0f, 140);
    const std::vector<std::string> cut = {"DD", "FF", "ABB"};
    const std::string complete;  // the middle hexagon
    auto inHexagon = [](std::string_view cellName, const std::string& centre) {
        LatticeKey p;
        readPointText(centre, p);
        CellKey six[6];
        cellsAroundPoint(p, six);
        for (const CellKey& k : six)
            if (cellNameText(k) == cellName) return true;
        return false;
    };
    std::vector<int> digits = f.solution(5);
    f.show(digits, [&](int c) {
        std::string_view name = f.grid.cellName(c);
        if (inHexagon(name, complete)) return Show::Given;
        for (const std::string& h : cut)
            if (inHexagon(name, h)) return Show::Given;
        return Show::Empty;
    });
    f.placeAt(s.canvas, (kAreaLeft + kAreaRight) / 2, (kAreaTop + kAreaBottom) / 2);
    for (const std::string& h : cut) f.greyMissingCells(s.canvas, h);
    f.paint(s.canvas);
    int w = f.grid.cellSize() / 9;
    for (const std::string& h : cut) f.outlineHexagon(s.canvas, h, kCutOutline, w);
    f.outlineHexagon(s.canvas, complete, kCompleteOutline, w);
}

// The rule: a solved flower with a complete hexagon (green) and a cut one (orange); beside it a
// lone hexagon refusing a second 3 (red).
void paintRulePage(Surface& s) {
    titleBand(s);
    Figure f;
    f.build(flower(), {}, 100);
    f.fitInto(s, 60.0f, kAreaTop - kAreaBottom, 150);
    std::vector<int> digits = f.solution(3);
    f.show(digits, [](int c) { return picked(c, 3) ? Show::Entered : Show::Given; });
    f.placeAt(s.canvas, kAreaLeft + 31.0f, kAreaTop - 32.0f);
    f.paint(s.canvas);
    int w = f.grid.cellSize() / 9;
    f.outlineHexagon(s.canvas, honey(-1, 0), kCompleteOutline, w);
    f.outlineHexagon(s.canvas, "CC", kCutOutline, w);

    // The lone hexagon: five given numbers and a refused second 3, ringed.
    Figure lone;
    lone.build({""}, {}, f.grid.cellSize());
    std::vector<int> six(7, 0);
    static constexpr int kDigits[6] = {3, 1, 5, 3, 2, 4};  // cell 3 holds the refused one
    CellKey cells[6];
    cellsAroundPoint(LatticeKey{}, cells);
    int refused = 0;
    for (int k = 0; k < 6; ++k) {
        int c = lone.cellOf(cellNameText(cells[k]));
        six[static_cast<std::size_t>(c)] = kDigits[k];
        if (k == 3) refused = c;
    }
    lone.show(six, [&](int c) { return c == refused ? Show::Entered : Show::Given; });
    lone.placeAt(s.canvas, kAreaRight - 12.0f, kAreaBottom + 12.0f);
    lone.paint(s.canvas);
    lone.outlineHexagon(s.canvas, "", kOverlapOutline, w);
    // A ring, not a cross, so that the refused 3 stays readable.
    Point at = lone.cellDevice(s.canvas, refused);
    int r = lone.grid.cellSize() * 3 / 10;
    s.canvas.pen(std::max(2, w / 2), kOverlapOutline);
    s.canvas.hollowBrush();
    s.dc().ellipse(at.x - r, at.y - r, at.x + r, at.y + r);
}

// Choosing a number: the selector with its panel as the toolbar shows it, the erase button,
// and the keys that choose a number.
void paintChoicePage(Surface& s) {
    titleBand(s);
    // The toolbar's panel from the selected number down to the erase button, six times as large.
    const int k = 6;
    int left = s.x(kAreaLeft + 2.0f), top = s.y(kAreaTop - 4.0f);
    auto tx = [&](int x) { return left + (x - 30) * k; };
    auto ty = [&](int y) { return top + (y - 265) * k; };
    s.rectangle(Rect{tx(30), ty(265), tx(80), ty(380)}, 0xFFFF00, 0x000000, 3);
    s.text(tx(55), ty(282), 24 * k, 600, 0xFF0000, "2", true);
    selector(s, tx(55), ty(320), 30 * k, 2, 16 * k * 3 / 4);
    button(s, Rect{tx(40), ty(350), tx(70), ty(370)}, "0", 14 * k * 3 / 4, 4);
    // Clicking the 2, in the lower right triangle.
    pointer(s, tx(55) + 30 * k * 3 / 4, ty(320) + 30 * k / 4, 7);

    // The keys: 1 to 6 in two rows, Tab and 0 below.
    int keySize = s.px(11.0f), gap = s.px(1.6f);
    int keysLeft = s.x(-43.0f), row1 = s.y(kAreaTop - 12.0f);
    for (int d = 1; d <= 6; ++d) {
        int kx = keysLeft + ((d - 1) % 3) * (keySize + gap);
        int ky = row1 + ((d - 1) / 3) * (keySize + gap);
        key(s, Rect{kx, ky, kx + keySize, ky + keySize}, std::to_string(d), keySize * 3 / 5);
    }
    int row3 = row1 + 2 * (keySize + gap) + gap * 3;
    key(s, Rect{keysLeft, row3, keysLeft + keySize * 2 + gap, row3 + keySize}, "Tab", keySize / 2);
    int zeroLeft = keysLeft + 2 * (keySize + gap);
    key(s, Rect{zeroLeft, row3, zeroLeft + keySize, row3 + keySize}, "0", keySize * 3 / 5);
}

// Placing and erasing: a grid in play with given (black) and entered (magenta) numbers, the
// pointer over an empty cell, and the erase button.
void paintPlacingPage(Surface& s) {
    titleBand(s);
    Figure f;
    std::vector<std::string> centres = flower();
    centres.push_back(honey(2, -1));
    centres.push_back(honey(-2, 1));
    f.build(centres, {}, 100);
    f.fitInto(s, kAreaRight - kAreaLeft, kAreaTop - kAreaBottom, 130);
    std::vector<int> digits = f.solution(21);
    f.show(digits, [](int c) {
        if (picked(c, 3)) return Show::Given;
        if (picked(c, 5, 2)) return Show::Entered;
        return Show::Empty;
    });
    f.placeAt(s.canvas, (kAreaLeft + kAreaRight) / 2, (kAreaTop + kAreaBottom) / 2);
    f.paint(s.canvas);
    int target = 0;
    for (int c = 1; c <= f.grid.cellCount() && target == 0; ++c)
        if (f.grid.isEmpty(c) && f.grid.x(c) > 0 && f.grid.y(c) < 0) target = c;
    if (target > 0) {
        Point at = f.cellDevice(s.canvas, target);
        pointer(s, at.x, at.y, 6);
    }
}

// Pencil marks, undo and redo: large cells with marks, the pointer at a mark's place, and the
// undo and redo buttons.
void paintMarksPage(Surface& s) {
    titleBand(s);
    Figure f;
    f.build({honey(0, 0), honey(1, 0), honey(0, 1), honey(1, -1)}, {}, 100);
    f.fitInto(s, kAreaRight - kAreaLeft, kAreaTop - kAreaBottom - 18.0f, 200);
    std::vector<int> digits = f.solution(8);
    f.show(digits, [](int c) { return picked(c, 3) ? Show::Given : Show::Empty; });
    // Marks: the solution's digit and one or two others that still look possible.
    std::vector<int> marks(digits.size(), 0);
    int pointed = 0;
    for (int c = 1; c <= f.grid.cellCount(); ++c) {
        if (!f.grid.isEmpty(c) || !picked(c, 2, 1)) continue;
        int d = digits[static_cast<std::size_t>(c)];
        int mask = digitBit(d) | digitBit(d % 6 + 1);
        if (c % 3 == 0) mask |= digitBit((d + 2) % 6 + 1);
        marks[static_cast<std::size_t>(c)] = mask;
        if (pointed == 0 && f.grid.x(c) > 0) pointed = c;
    }
    f.placeAt(s.canvas, (kAreaLeft + kAreaRight) / 2, kAreaTop - (kAreaTop - kAreaBottom - 18.0f) / 2);
    f.paint(s.canvas);
    f.drawMarks(s.canvas, marks);
    if (pointed > 0) {
        int d = 1;
        while (d < 6 && (marks[static_cast<std::size_t>(pointed)] & digitBit(d)) != 0) ++d;
        Point at = f.markDevice(s.canvas, pointed, d);
        pointer(s, at.x, at.y - f.grid.cellSize() / 16, 6);
    }
    // Undo and redo, as the toolbar shows them.
    int k = 8, top = s.y(kAreaBottom + 15.0f);
    int cx = s.x((kAreaLeft + kAreaRight) / 2);
    button(s, Rect{cx - 15 * k, top, cx, top + 20 * k}, "<", 14 * k, 4);
    button(s, Rect{cx, top, cx + 15 * k, top + 20 * k}, ">", 14 * k, 4);
}

// Levels, grids and saving: one catalogue puzzle at level 1 and at level 6 (fewer givens), the
// five grid buttons, the chronometer and the save and fixed-numbers buttons.
void paintLevelsPage(Surface& s) {
    titleBand(s);
    const float half = (kAreaRight - kAreaLeft) / 2;
    static constexpr int kLevels[2] = {1, 6};
    for (int i = 0; i < 2; ++i) {
        Figure f;
        if (!f.buildFromCatalogue("1251-1", 100, kLevels[i])) continue;
        f.fitInto(s, half - 3.0f, 58.0f, 110);
        float cx = kAreaLeft + half * (static_cast<float>(i) + 0.5f);
        f.placeAt(s.canvas, cx, kAreaTop - 37.0f);
        f.paint(s.canvas);
        s.text(s.x(cx), s.y(kAreaTop - 3.0f), s.px(5.0f), 600, 0xFF0000, "Niv. " + std::to_string(kLevels[i]), true);
    }
    // The grid buttons, the chronometer and the save buttons, at four times their size.
    const int k = 4;
    int left = s.x(kAreaLeft + 2.0f), top = s.y(kAreaBottom + 15.0f);
    int w = 30 * k, h = 20 * k, gap = 4 * k;
    for (int g = 1; g <= 5; ++g) {
        int x = left + (g - 1) * (w + gap);
        button(s, Rect{x, top, x + w, top + h}, "Gr" + std::to_string(g), 12 * k, 2);
    }
    int row2 = top + h + 3 * gap;
    s.rectangle(Rect{left, row2, left + 50 * k, row2 + 15 * k}, winsys::systemColour(winsys::SystemColour::ButtonFace),
                0x000000, 2);
    s.text(left + 25 * k, row2 + 15 * k / 2, 11 * k, 400, 0x000000, "12mn 05s", true);
    int x = left + 50 * k + 2 * gap;
    button(s, Rect{x, row2 - 2 * k, x + 20 * k, row2 + 18 * k}, "S", 12 * k, 2);
    x += 20 * k + 2 * gap;
    button(s, Rect{x, row2 - 2 * k, x + 20 * k, row2 + 18 * k}, "F", 12 * k, 2);
}

// The toolbar, beside a piece of grid. Whole, the column is too long to read at a useful size:
// it stands here in two halves side by side, the upper one first.
void paintToolbarPage(Surface& s) {
    titleBand(s);
    constexpr float k = 3.4f;
    constexpr int kSplit = 240;  // toolbar pixels: where the second half starts
    const int left = s.x(kAreaLeft), top = s.y(kAreaTop), column = static_cast<int>(50 * k), gap = s.px(4.0f);
    auto half = [](int y) { return y < kSplit ? 0 : 1; };
    auto tx = [&](int x, int h) { return left + h * (column + gap) + static_cast<int>(static_cast<float>(x - 30) * k); };
    auto ty = [&](int y, int h) { return top + static_cast<int>(static_cast<float>(y - h * kSplit) * k); };
    auto box = [&](int x, int y, int w, int hgt) {
        int h = half(y);
        return Rect{tx(x, h), ty(y, h), tx(x + w, h), ty(y + hgt, h)};
    };
    auto scaled = [&](int v) { return static_cast<int>(static_cast<float>(v) * k); };

    s.rectangle(box(30, 0, 50, kSplit), 0xFFFF00, 0x000000, 3);
    s.rectangle(box(30, kSplit, 50, 495 - kSplit), 0xFFFF00, 0x000000, 3);
    std::string version = std::string("V.") + versionText().text();
    s.text(tx(55, 0), ty(10, 0), scaled(12), 600, 0xFF0000, version, true);
    s.text(tx(75, 0), ty(40 + 20 * 2 - 8, 0), scaled(12), 600, 0xFF0000, "*", true);
    s.text(tx(55, 0), ty(150, 0), scaled(12), 600, 0xFF0000, "Niv. 3", true);
    s.text(tx(55, 1), ty(282, 1), scaled(24), 600, 0xFF0000, "2", true);
    struct Control {
        int x, y, w, h;
        const char* label;
    };
    static constexpr Control kButtons[] = {
        {30, 20, 50, 20, "FR/EN"}, {40, 40, 30, 20, "Gr1"}, {40, 60, 30, 20, "Gr2"}, {40, 80, 30, 20, "Gr3"},
        {40, 100, 30, 20, "Gr4"},  {40, 120, 30, 20, "Gr5"}, {40, 160, 15, 20, "-"},  {55, 160, 15, 20, "+"},
        {45, 180, 20, 20, "?"},    {45, 200, 20, 20, "I"},   {40, 250, 15, 20, "<"},  {55, 250, 15, 20, ">"},
        {40, 350, 30, 20, "0"},    {45, 395, 20, 20, "F"},   {45, 415, 20, 20, "P"},  {45, 435, 20, 20, "S"},
        {45, 465, 20, 20, "X"},
    };
    for (const Control& c : kButtons) button(s, box(c.x, c.y, c.w, c.h), c.label, scaled(13), 3);
    Colour face = winsys::systemColour(winsys::SystemColour::ButtonFace);
    s.rectangle(box(30, 230, 50, 15), face, 0x000000, 3);
    s.rectangle(box(30, 375, 50, 15), face, 0x000000, 3);
    s.text(tx(55, 1), ty(382, 1), scaled(11), 400, 0x000000, "3mn 20s", true);
    selector(s, tx(55, 1), ty(320, 1), scaled(30), 2, scaled(12));

    // The grid to the right of the column.
    Figure f;
    f.build(flower(), {}, 100);
    float gridLeft = s.canvas.pxToMmX(tx(80, 1) - s.canvas.defaultOriginX()) + 5.0f;
    f.fitInto(s, kAreaRight - gridLeft, kAreaTop - kAreaBottom, 130);
    std::vector<int> digits = f.solution(2);
    f.show(digits, [](int c) {
        if (picked(c, 3)) return Show::Given;
        if (picked(c, 7, 3)) return Show::Entered;
        return Show::Empty;
    });
    f.placeAt(s.canvas, (gridLeft + kAreaRight) / 2, (kAreaTop + kAreaBottom) / 2);
    f.paint(s.canvas);
}

Bitmap paint(int page) {
    if (page < 1 || page > 9) return Bitmap();
    PaintSettingsScope scope;
    Surface s(kPagePictureWidth, kPagePictureHeight, kPagePictureDpi, kPicturePaper);
    switch (page) {
        case 1: paintCover(s); break;
        case 2: paintFigurePage(s); break;
        case 3: paintCutPage(s); break;
        case 4: paintRulePage(s); break;
        case 5: paintChoicePage(s); break;
        case 6: paintPlacingPage(s); break;
        case 7: paintMarksPage(s); break;
        case 8: paintLevelsPage(s); break;
        default: paintToolbarPage(s); break;
    }
    return s.take();
}

std::array<std::unique_ptr<IndexedPicture>, 10>& keptPictures() {
    static std::array<std::unique_ptr<IndexedPicture>, 10> pictures;
    return pictures;
}

}  // namespace

const IndexedPicture& pagePictureIndexed(int page) {
    static const IndexedPicture none;
    if (page < 1 || page > 9) return none;
    auto& kept = keptPictures()[static_cast<std::size_t>(page)];
    if (!kept) kept = std::make_unique<IndexedPicture>(quantise(paint(page)));
    return *kept;
}

Bitmap pagePicture(int page) { return pagePictureIndexed(page).expand(); }

Bitmap paintPagePicture(int page) { return paint(page); }

void installPagePictures() {
    setResourceProvider([](int id) { return pagePicture(id); });
}

void resetPagePictures() {
    for (auto& p : keptPictures()) p.reset();
}

Bitmap programIcon(int size) {
    if (size < kMinIconSize || size > kMaxIconSize) return Bitmap();
    PaintSettingsScope scope;
    // Small icons get a lower resolution, which keeps the hexagon's centre dot one pixel wide.
    Surface s(size, size, size < 48 ? 48 : winsys::kPixelsPerInch, kTitleBand);
    int cell = size * 42 / 100;
    cell -= cell % 2;
    if (size < 24) {
        // Too small for the painter's dots and thick edges: the hexagon and its cells, drawn plainly.
        DirectionTable t;
        t.setSizeAndAngle(cell, 0);
        PixelPoint corners[7];
        for (int k = 0; k < 7; ++k) corners[k] = {t.x(k % 6), t.y(k % 6)};
        s.canvas.solidBrush(paintColours().cellFill);
        s.canvas.pen(1, paintColours().cellOutline);
        s.canvas.polygon(0, 0, corners, 7);
        // Below 20 pixels the cells' edges would only blur the hexagon.
        if (size >= 20)
            for (int k = 0; k < 3; ++k) s.canvas.line(corners[k].x, corners[k].y, corners[k + 3].x, corners[k + 3].y);
        return s.take();
    }
    Figure f;
    f.build({""}, {}, cell);
    if (size >= 40) {
        // 1 to 6 clockwise from the upper right, as the toolbar's selector reads; the 6 on top
        // as the player's own.
        CellKey cells[6];
        cellsAroundPoint(LatticeKey{}, cells);
        std::vector<int> digits(7, 0);
        int top = 0;
        for (int k = 0; k < 6; ++k) {
            int c = f.cellOf(cellNameText(cells[k]));
            digits[static_cast<std::size_t>(c)] = (6 - k) % 6 + 1;
            if (k == 1) top = c;
        }
        f.show(digits, [top](int c) { return c == top ? Show::Entered : Show::Given; });
    }
    f.placeAt(s.canvas, 0.0f, 0.0f);
    f.paint(s.canvas);
    return s.take();
}

}  // namespace tamblo
