/*
 * Lays out, hit-tests and draws the toolbar's digit selector. layout must run before the other
 * two: it fills the corner, inner-centroid and outer-centroid rings from a DirectionTable scaled
 * to each radius. Until then hitTest returns 0 and draw does nothing. The one selector lives in a
 * function-local static reached through digitSelector.
 */
#include "shell/digit_selector.h"

#include <cstdlib>

#include "geometry/lattice_point.h"
#include "platform/drawing_objects.h"
#include "platform/winsys/services.h"

namespace tamblo {

namespace {

constexpr Colour kOutline = 0x000000;
constexpr Colour kLabel = 0x000000;
constexpr Colour kSelectedLabel = 0xFF00FF;

// Centroids of the six triangles of a hexagon of that radius, y flipped for the screen.
void centroidRing(int cx, int cy, int radius, std::array<winsys::Point, DigitSelector::kTriangles>& ring,
                  std::array<winsys::Point, DigitSelector::kTriangles>* corners) {
    DirectionTable table;
    table.setSizeAndAngle(radius, 0);
    for (int k = 0; k < DigitSelector::kTriangles; ++k) {
        int j = (k + 1) % DigitSelector::kTriangles;
        // A triangle's centroid is the mean of the centre and corners k and k + 1. Relative to the
        // centre, the centre adds nothing, so the two corner offsets are summed and divided by 3.
        // y is subtracted because the table's y points up and the screen's points down.
        ring[static_cast<size_t>(k)] = {cx + (table.x(k) + table.x(j)) / 3, cy - (table.y(k) + table.y(j)) / 3};
        if (corners) (*corners)[static_cast<size_t>(k)] = {cx + table.x(k), cy - table.y(k)};
    }
}

}  // namespace

int DigitSelector::numberOf(int triangle) {
    // Example: triangle 0 gives 7 % 6 = 1; triangle 1 gives 6 % 6 = 0, shown as 6; triangle 5
    // gives 2 % 6 = 2.
    int n = (7 - wrapIndex(triangle)) % kTriangles;
    return n == 0 ? kTriangles : n;
}

void DigitSelector::layout(int cx, int cy) {
    centre_ = {cx, cy};
    centroidRing(cx, cy, kRadius, inner_, &corners_);
    centroidRing(cx, cy, kOuterRadius, outer_, nullptr);
    laidOut_ = true;
}

int DigitSelector::hitTest(int x, int y) const {
    if (!laidOut_) return 0;
    auto distance = [&](winsys::Point p) { return std::abs(p.x - x) + std::abs(p.y - y); };
    int best = 0;
    int bestDistance = distance(inner_[0]);
    // Inner points first, then outer, so that a tie goes to the inner one.
    for (int i = 1; i < 2 * kTriangles; ++i) {
        winsys::Point p = i < kTriangles ? inner_[static_cast<size_t>(i)] : outer_[static_cast<size_t>(i - kTriangles)];
        int d = distance(p);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    // The nearest point wins by Manhattan distance. Landing nearest an outer centroid means the
    // click is closer to the rim area than to any inner centroid, so it picks nothing.
    if (best >= kTriangles || bestDistance > kReach) return 0;
    return numberOf(best);
}

void DigitSelector::draw(winsys::DeviceContext& dc, int selected) const {
    if (!laidOut_) return;
    PenHolder pen;
    BrushHolder brush;
    pen.adoptAndSelect(dc, winsys::Pen::solid(2, kOutline));
    brush.adoptAndSelect(dc, winsys::Brush::solid(winsys::systemColour(winsys::SystemColour::ButtonFace)));
    for (int k = 0; k < kTriangles; ++k) {
        const winsys::Point triangle[3] = {centre_, corner(k), corner(k + 1)};
        dc.polygon(triangle, 3);
    }

    FontHolder font;
    font.create(16, 5, 0, false, 600, "Arial");
    font.selectInto(dc);
    font.setCentred(true);
    for (int k = 0; k < kTriangles; ++k) {
        int n = numberOf(k);
        font.setTextColour(n == selected ? kSelectedLabel : kLabel);
        winsys::Point at = labelPoint(k);
        font.drawText(at.x, at.y, intText(n));
    }
    font.setCentred(false);
}

DigitSelector& digitSelector() {
    static DigitSelector selector;
    return selector;
}

int selectorHitTest(int clientX, int clientY) { return digitSelector().hitTest(clientX, clientY); }

}  // namespace tamblo
