// The digit selector of the toolbar: a hexagon of radius 30 cut into six numbered triangles.
// Triangle k spans the centre and corners k and k + 1 (corner k at 60 k degrees, y up) and
// carries the number wrap(7 - k), so on the screen the numbers run 1 to 6 clockwise from the
// upper right. Clicks are matched against the triangles' centroids and against the centroids
// of the same triangles at twice the radius, so a click near the rim does not pick a number.
#pragma once

#include <array>

#include "platform/winsys/draw.h"
#include "platform/winsys/types.h"

namespace tamblo {

class DigitSelector {
public:
    static constexpr int kRadius = 30;
    static constexpr int kOuterRadius = 60;
    static constexpr int kTriangles = 6;
    // Beyond this Manhattan distance from every inner centroid a point picks nothing.
    static constexpr int kReach = 30;
    // The labels are drawn with their cell top this far above the centroid.
    static constexpr int kLabelRise = 8;

    // The number of triangle k (0..5): 1, 6, 5, 4, 3, 2.
    static int numberOf(int triangle);

    // Places the hexagon's centre at (cx, cy), client pixels.
    void layout(int cx, int cy);
    void reset() { laidOut_ = false; }
    bool isLaidOut() const { return laidOut_; }
    winsys::Point centre() const { return centre_; }

    // 0 until laid out; otherwise the number (1..6) of the nearest inner centroid, or 0 when
    // the nearest reference point is an outer one or lies beyond kReach.
    int hitTest(int x, int y) const;

    // The six triangles outlined in black on the button face, each number at its label point,
    // `selected` in magenta. Nothing before the layout.
    void draw(winsys::DeviceContext& dc, int selected) const;

    winsys::Point corner(int k) const { return corners_[static_cast<size_t>(wrapIndex(k))]; }
    winsys::Point centroid(int k) const { return inner_[static_cast<size_t>(wrapIndex(k))]; }
    winsys::Point outerCentroid(int k) const { return outer_[static_cast<size_t>(wrapIndex(k))]; }
    winsys::Point labelPoint(int k) const {
        winsys::Point c = centroid(k);
        return {c.x, c.y - kLabelRise};
    }

private:
    static int wrapIndex(int k) { return ((k % kTriangles) + kTriangles) % kTriangles; }

    bool laidOut_ = false;
    winsys::Point centre_;
    std::array<winsys::Point, kTriangles> corners_{};
    std::array<winsys::Point, kTriangles> inner_{};
    std::array<winsys::Point, kTriangles> outer_{};
};

// The toolbar's one selector.
DigitSelector& digitSelector();
// digitSelector().hitTest, client pixels of the main window.
int selectorHitTest(int clientX, int clientY);

}  // namespace tamblo
