/*
 * Sizes, scrolls and shapes the main window from the grid in play. layOutWindow measures the
 * grid's extent in pixels, sizes the window from it and works out how far it overflows the screen.
 * It then clamps the scroll offsets, switches the arrows, moves the canvas origin and places the
 * window. Last it rebuilds the grid shape and then the main shape that contains it.
 * applyWindowShape hands the main shape to the window. scrollStep, dragView and applyCellSize only
 * change state and clear layoutValid, leaving the clamping to the next layout. The state lives in
 * the windowLayout() and scrollArrows() singletons and in app().
 */
#include "shell/window_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "foundation/environment.h"
#include "geometry/lattice_point.h"
#include "render/back_buffer.h"
#include "render/canvas.h"
#include "render/painted_grid.h"
#include "shell/app_state.h"
#include "shell/toolbar.h"

namespace tamblo {

namespace {

// The shape last handed to the window: re-applying the same pixels changes nothing, and on a
// real desktop every new shape costs a round trip to the display.
std::optional<winsys::Region>& appliedShape() {
    // resetWindowLayout and removeWindowShape empty this, so the next applyWindowShape sets the
    // shape even when the pixels are the same.
    static std::optional<winsys::Region> shape;
    return shape;
}

// Every layout drops all three layers: working, background and base.
void dropBackBuffer() {
    backBuffer().dropWorking();
    backBuffer().dropBackground();
    backBuffer().dropBase();
}

// The first corner is repeated to close the outline, giving the four points that addTriangle
// copies.
void setArrow(ScrollArrow& arrow, std::array<winsys::Point, 3> corners) {
    arrow.triangle = {corners[0], corners[1], corners[2], corners[0]};
}

void layOutArrows(WindowLayout& w) {
    // Arrow size grows with the window: the default 980 x 820 gives n = 45, o = 22 and q = 11, so
    // each arrow is 22 pixels deep and 90 pixels long.
    const int n = (w.windowWidth + w.windowHeight) / 40;
    const int o = n / 2;
    const int q = n / 4;
    // ym and xm are the middles of the visible part of the grid area, since overflow is
    // subtracted; arrows sit o pixels inside its visible edges.
    const int ym = (w.extentTop + w.extentBottom - w.overflowV) / 2;
    const int xm = kGridAreaLeft + (w.extentLeft + w.extentRight - w.overflowH) / 2;
    const int p = kGridAreaLeft + w.extentLeft + w.extentRight - w.overflowH - o;
    const int v0 = kGridAreaLeft + o;
    const int yb = w.extentTop + w.extentBottom - o - w.overflowV;

    ScrollArrows& arrows = scrollArrows();
    // Each box is the hit area of its arrow, and the triangle's tip lies on the box's outer edge.
    w.rightBox = {p - q, p + q, ym - n, ym + n};
    setArrow(arrows.right, {{{p - q, ym - n}, {p - q, ym + n}, {p + q, ym}}});
    w.leftBox = {v0 - q, v0 + q, ym - n, ym + n};
    setArrow(arrows.left, {{{v0 + q, ym - n}, {v0 + q, ym + n}, {v0 - q, ym}}});
    w.upBox = {xm - n, xm + n, o - q, o + q};
    setArrow(arrows.up, {{{xm + n, o + q}, {xm - n, o + q}, {xm, o - q}}});
    w.downBox = {xm - n, xm + n, yb - q, yb + q};
    setArrow(arrows.down, {{{xm + n, yb - q}, {xm - n, yb - q}, {xm, yb + q}}});
}

// Triangles are kept in client coordinates; the shape is in window coordinates, so the client
// offset is added.
void addTriangle(RegionHolder& holder, const ScrollArrow& arrow, int bx, int by) {
    std::array<winsys::Point, 4> shifted{};
    for (size_t i = 0; i < shifted.size(); ++i) shifted[i] = {arrow.triangle[i].x + bx, arrow.triangle[i].y + by};
    holder.addPolygon(shifted.data(), static_cast<int>(shifted.size()));
}

void buildGridShape(WindowLayout& w) {
    PaintedGrid& grid = app().currentGrid();
    RegionHolder& shape = w.gridShape;
    shape.makeEmpty();
    // With no cell or hexagon records the grid shape stays empty, and the main shape is then only
    // the caption piece and toolbar column.
    if (!grid.cellRecordsBuilt() || !grid.hexagonRecordsBuilt()) return;
    const Canvas& canvas = drawingCanvas();
    const int ox = canvas.originX();
    const int oy = canvas.originY();
    const int bx = w.clientOffsetX;
    const int by = w.clientOffsetY;

    // Hexagons a fifth larger than the cells' own overlap their neighbours, so the outline of
    // the figure comes out in one piece.
    DirectionTable table;
    // With cellSize 30 the hexagons get size 36.
    table.setSizeAndAngle(app().cellSize * 12 / 10, 0);
    std::array<winsys::Point, 7> corners{};
    for (int h = 1; h <= grid.fullHexagonCount(); ++h) {
        const int cx = bx + ox + grid.centreX(h);
        // Grid y grows upward and screen y downward, hence the subtraction from the origin.
        const int cy = by + oy - grid.centreY(h);
        for (int k = 0; k < 6; ++k) corners[static_cast<size_t>(k)] = {cx + table.x(k), cy + table.y(k)};
        corners[6] = corners[0];
        shape.addPolygon(corners.data(), static_cast<int>(corners.size()));
    }
    const ScrollArrows& arrows = scrollArrows();
    // Both arrows of an axis join the shape once either is on, so an arrow at the end of its range
    // still shows.
    if (arrows.left.on || arrows.right.on) {
        addTriangle(shape, arrows.left, bx, by);
        addTriangle(shape, arrows.right, bx, by);
    }
    if (arrows.up.on || arrows.down.on) {
        addTriangle(shape, arrows.up, bx, by);
        addTriangle(shape, arrows.down, bx, by);
    }
    // The clip keeps enlarged edge hexagons and arrows from reaching past the grid area's
    // rectangle.
    shape.intersectWith(winsys::Region::rectangle(winsys::Rect{bx + kGridAreaLeft, by,
                                                               bx + kGridAreaLeft + w.extentLeft + w.extentRight,
                                                               by + w.extentTop + w.extentBottom}));
}

// Must run after buildGridShape, whose region it copies.
void buildMainShape(WindowLayout& w) {
    RegionHolder& shape = w.mainShape;
    shape.makeEmpty();
    shape.recordClientOffset(app().mainWindow);
    const int bx = w.clientOffsetX;
    const int by = w.clientOffsetY;
    shape.addRectangle(bx + 20, 0, 110, by);
    shape.addRectangle(bx + 30, by, 50, toolbarBottom() + 10);
    // mainWindowRectangle adds 15 to this when choosing the window height.
    w.toolbarShapeBottom = by + toolbarBottom() + 10;
    shape.addRegion(w.gridShape.region());
}

}  // namespace

WindowLayout& windowLayout() {
    static WindowLayout layout;
    return layout;
}

void resetWindowLayout() {
    windowLayout() = WindowLayout();
    appliedShape().reset();
    scrollArrows() = ScrollArrows();
}

void layOutWindow() {
    WindowLayout& w = windowLayout();
    ShellState& s = app();
    PaintedGrid& grid = s.currentGrid();

    // The grid is prepared first because its cell count and extent are read below.
    grid.prepare();
    w.mainShape.recordClientOffset(s.mainWindow);
    w.clientOffsetX = w.mainShape.clientOffsetX();
    w.clientOffsetY = w.mainShape.clientOffsetY();
    dropBackBuffer();

    // A grid with no cells keeps the previous sizes and offsets; only the shapes are rebuilt.
    if (grid.cellCount() > 0) {
        Canvas& canvas = drawingCanvas();
        const ShortRect extent = grid.computeExtent(canvas);
        // abs takes the size of the left and bottom extents, so all four are distances from the
        // origin.
        w.extentLeft = std::abs(canvas.mmToPxX(extent.left));
        w.extentRight = canvas.mmToPxX(extent.right);
        w.extentTop = canvas.mmToPxY(extent.top);
        w.extentBottom = std::abs(canvas.mmToPxY(extent.bottom));

        const int bx = w.clientOffsetX;
        const int by = w.clientOffsetY;
        const int contentWidth = kGridAreaLeft + w.extentLeft + w.extentRight;
        const int contentHeight = w.extentTop + w.extentBottom;
        // The frame is bx wide on both sides and at the bottom, and by tall on top: content 700 x
        // 500 with bx 8 and by 30 gives a 716 x 538 window.
        w.windowWidth = contentWidth + 2 * bx;
        w.windowHeight = by + contentHeight + bx;

        const Environment& env = environment();
        // With a screen height of 768 and windowTop 100, 638 pixels are available, so a 700-pixel
        // window overflows by 62.
        const int availableHeight = env.screenHeight - (s.windowTop + 30);
        const int availableWidth = env.screenWidth - s.windowLeft;
        w.overflowV = std::max(0, w.windowHeight - availableHeight);
        w.overflowH = std::max(0, w.windowWidth - availableWidth);

        // Offsets are counted in cells; the max keeps the divisions below off zero.
        const float a = static_cast<float>(std::max(1, grid.cellSize()));
        ScrollArrows& arrows = scrollArrows();
        if (w.overflowH == 0) {
            w.offsetX = 0.0f;
            arrows.left.on = arrows.right.on = false;
        } else {
            // offsetX is kept in [-overflowH / a, 0]: overflow 62 at a = 30 allows down to about
            // -2.07. Left lights once scrolled, right while more remains.
            w.offsetX = std::min(w.offsetX, 0.0f);
            const float minX = -static_cast<float>(w.overflowH) / a;
            w.offsetX = std::max(w.offsetX, minX);
            arrows.left.on = w.offsetX < 0.0f;
            arrows.right.on = minX < w.offsetX;
        }
        if (w.overflowV == 0) {
            w.offsetY = 0.0f;
            arrows.up.on = arrows.down.on = false;
        } else {
            // offsetY mirrors this in [0, overflowV / a]; up lights once scrolled, down while more
            // remains.
            w.offsetY = std::max(w.offsetY, 0.0f);
            const float maxY = static_cast<float>(w.overflowV) / a;
            w.offsetY = std::min(w.offsetY, maxY);
            arrows.up.on = w.offsetY > 0.0f;
            arrows.down.on = w.offsetY < maxY;
        }

        // The offset is turned to pixels and truncated toward zero: offsetX -1.5 at a = 30 moves
        // the origin 45 pixels left.
        canvas.setDefaultOrigin(static_cast<int>(std::trunc(a * w.offsetX)) + kGridAreaLeft + w.extentLeft,
                                w.extentTop - static_cast<int>(std::trunc(a * w.offsetY)));
        canvas.setOrigin(0, 0);
        layOutArrows(w);
        // Arrows are laid out before placement and the shapes are built after it, so the shapes
        // use the new arrow corners.
        guardedPlaceMainWindow();
    }
    buildGridShape(w);
    buildMainShape(w);
    s.layoutValid = true;
}

winsys::Rect mainWindowRectangle() {
    const WindowLayout& w = windowLayout();
    const ShellState& s = app();
    // The height is the largest of the toolbar, the grid window and the toolbar shape plus 15.
    const int height = std::max({toolbarBottom(), w.windowHeight, w.toolbarShapeBottom + 15});
    return {s.windowLeft, s.windowTop, s.windowLeft + w.windowWidth, s.windowTop + height};
}

void placeMainWindow() {
    ShellState& s = app();
    if (!s.mainWindow) return;
    winsys::Placement placement;
    placement.position = winsys::Point{s.windowLeft, s.windowTop};
    // In rules mode the client area is a fixed 800 x 600 plus the frame, whatever the grid.
    if (s.isMode(modeRules)) {
        const WindowLayout& w = windowLayout();
        placement.size = winsys::Size{2 * w.clientOffsetX + 800, w.clientOffsetX + w.clientOffsetY + 600};
    } else {
        placement.size = mainWindowRectangle().size();
    }
    placement.show = s.mainVisible;
    winsys::setWindowPos(s.mainWindow, placement);
}

void guardedPlaceMainWindow() {
    ShellState& s = app();
    // placementDepth stays above zero for the length of the placement call.
    ++s.placementDepth;
    placeMainWindow();
    --s.placementDepth;
}

// Only marks the layout stale; the new size takes effect at the next layOutWindow.
void applyCellSize(int size) {
    app().gridInPlay().applyCellSize(size);
    app().layoutValid = false;
}

// One step is one whole cell and is not clamped here: Left takes offsetX from -2 to -1, and
// layOutWindow later clamps it to its range.
void scrollStep(ScrollDirection direction) {
    WindowLayout& w = windowLayout();
    switch (direction) {
        case ScrollDirection::Left: w.offsetX += 1.0f; break;
        case ScrollDirection::Right: w.offsetX -= 1.0f; break;
        case ScrollDirection::Up: w.offsetY -= 1.0f; break;
        case ScrollDirection::Down: w.offsetY += 1.0f; break;
    }
    app().layoutValid = false;
    app().requestRedraw();
}

void dragView(int dx, int dy) {
    WindowLayout& w = windowLayout();
    // Pixels become cells: a 45-pixel drag at cell size 30 moves 1.5 cells.
    const float size = static_cast<float>(std::max<int>(1, app().cellSize));
    w.offsetX += static_cast<float>(dx) / size;
    w.offsetY += static_cast<float>(dy) / size;
    app().layoutValid = false;
    app().requestRedraw();
}

void applyWindowShape() {
    ShellState& s = app();
    // The window keeps no shape in rules mode.
    if (!s.mainWindow || s.isMode(modeRules)) return;
    // An empty main shape (before the first layout) is applied too: nothing shows until then.
    const winsys::Region& shape = windowLayout().mainShape.region();
    std::optional<winsys::Region>& applied = appliedShape();
    // Skipped only when the same region was applied last and the window still reports a shape.
    if (applied && *applied == shape && winsys::windowShape(s.mainWindow)) return;
    winsys::setWindowShape(s.mainWindow, shape);
    applied = shape;
}

void removeWindowShape() {
    ShellState& s = app();
    // Removing the shape and forgetting it makes the next applyWindowShape set it again; the
    // window is then re-placed at its current size.
    if (s.mainWindow) winsys::setWindowShape(s.mainWindow, std::nullopt);
    appliedShape().reset();
    placeMainWindow();
}

}  // namespace tamblo
