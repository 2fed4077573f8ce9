// The main window's size, scrolling and shape. The window is as large as the grid in play at
// the current cell size plus the toolbar column, and it is cut to the grid's outline: only a
// piece of the caption, the toolbar column and the (slightly enlarged) hexagons show. A grid
// larger than the screen scrolls by whole cells with four arrows, or by any amount by dragging.
#pragma once

#include <cstdint>

#include "platform/drawing_objects.h"
#include "platform/winsys/types.h"
#include "render/region_holder.h"

namespace tamblo {

// Where the grid area starts in the client area: the toolbar column ends there.
inline constexpr int kGridAreaLeft = 80;

enum class ScrollDirection { Left, Right, Up, Down };

struct ArrowBox {
    int x1 = 0, x2 = 0, y1 = 0, y2 = 0;  // inclusive
    bool contains(winsys::Point p) const { return p.x >= x1 && p.x <= x2 && p.y >= y1 && p.y <= y2; }
};

struct WindowLayout {
    int clientOffsetX = RegionHolder::kDefaultOffsetX;
    int clientOffsetY = RegionHolder::kDefaultOffsetY;
    int extentLeft = 0, extentRight = 0, extentTop = 0, extentBottom = 0;  // L, R, T, B in pixels
    int windowWidth = 980;
    int windowHeight = 820;
    int toolbarShapeBottom = 800;
    int overflowH = 0;
    int overflowV = 0;
    float offsetX = 0.0f;  // cells; 0 or negative
    float offsetY = 0.0f;  // cells; 0 or positive
    ArrowBox leftBox, rightBox, upBox, downBox;
    ShortRect extentBox = ShortRect::centredSquare(40);
    ShortRect extentBox2 = ShortRect::centredSquare(40);
    RegionHolder mainShape;
    RegionHolder gridShape;
};

WindowLayout& windowLayout();
void resetWindowLayout();

// The whole layout: extents, overflow, scroll state, arrows, placement and both shapes.
void layOutWindow();
winsys::Rect mainWindowRectangle();
void placeMainWindow();
void guardedPlaceMainWindow();
void applyCellSize(int size);
void scrollStep(ScrollDirection direction);
void dragView(int dx, int dy);
void applyWindowShape();
void removeWindowShape();

}  // namespace tamblo
