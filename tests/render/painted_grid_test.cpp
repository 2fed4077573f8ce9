/*
 * Paints a catalogue puzzle into an off-screen PaintBench and checks the result pixel by pixel:
 * the cell and gap fills, the outline widths, the given and entered digits, pencil marks, the link
 * overlay, hexagon centre dots, scroll arrows and the glyph stamps. Paint reads process-wide state
 * (colours, paint conditions, scroll arrows), so the fixture resets that state before each test
 * and resets the conditions and arrows afterwards. Each test follows the same order: load, change
 * values, marks or conditions, build the bench, paint, then probe. Probes go from canvas points to
 * device pixels through the bench's canvas, so they track the layout rather than fixed pixel
 * positions.
 */
#include "render/painted_grid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "render/cursors.h"
#include "render/glyph_stamps.h"
#include "tests/render/render_test_support.h"

namespace tamblo {
namespace {

using test::PaintBench;

// Writes the working bitmap as render_<name>.png in the test output directory so a failed probe
// can be inspected by eye; no assertion depends on the file.
void savePicture(const PaintBench& bench, const std::string& name) {
    bench.buffer.working().writePng(std::string(TAMBLO_TEST_OUTPUT_DIR) + "/render_" + name + ".png");
}

// Pixels of one colour in the box of half-size r around a canvas point, and their extent.
struct Blob {
    int count = 0;
    // The extremes start at plus or minus 2^20 (1048576) so the first matching pixel replaces
    // them; a blob with count 0 keeps left greater than right.
    int left = 1 << 20, right = -(1 << 20), top = 1 << 20, bottom = -(1 << 20);
};
// Converts the canvas point once, then scans a (2r+1)-pixel square around it, so r = 12 covers 25
// x 25 = 625 device pixels and r = 1 covers 9.
Blob blobAround(const PaintBench& bench, int x, int y, int r, Colour colour) {
    Blob b;
    const winsys::Bitmap& bmp = bench.buffer.working();
    int cx = bench.canvas.deviceX(x), cy = bench.canvas.deviceY(y);
    for (int py = cy - r; py <= cy + r; ++py) {
        for (int px = cx - r; px <= cx + r; ++px) {
            if (bmp.pixel(px, py) != colour) continue;
            ++b.count;
            b.left = std::min(b.left, px);
            b.right = std::max(b.right, px);
            b.top = std::min(b.top, py);
            b.bottom = std::max(b.bottom, py);
        }
    }
    return b;
}

// Every painting test starts from the default scheme and conditions.
class PaintedGridTest : public ::testing::Test {
protected:
    // Resets the shared colours, conditions and arrows first, because an earlier test may have
    // changed them. It keeps the catalogue id so a test can reload the same puzzle at another cell
    // size. A failed load stops the test before its body runs.
    void SetUp() override {
        resetPaintColours();
        paintConditions() = PaintConditions{};
        scrollArrows() = ScrollArrows{};
        catalogueId_ = BuiltInCatalogue().idAt(1);
        ASSERT_TRUE(test::loadCataloguePuzzle(grid, catalogueId_, 40));
    }
    // Only the conditions and arrows are reset here, so a link overlay or an arrow switched on by
    // a test does not reach tests outside this fixture.
    void TearDown() override {
        paintConditions() = PaintConditions{};
        scrollArrows() = ScrollArrows{};
    }
    // Cells are numbered from 1 through cellCount inclusive; every one gets value 0, given cells
    // included.
    void clearValues() {
        for (int c = 1; c <= grid.cellCount(); ++c) grid.setValue(c, 0);
    }
    // Picks the first cell with no value and no marks whose isAB flag equals ab; 0 means no such
    // cell, and every caller asserts against it.
    int firstEmptyCell(bool ab) const {
        for (int c = 1; c <= grid.cellCount(); ++c)
            if (grid.isEmpty(c) && grid.marks(c) == 0 && grid.isAB(c) == ab) return c;
        return 0;
    }

    std::string catalogueId_;
    PaintedGrid grid;
};

// Before any size is applied the grid reports cell size 15 and mark layout 6; after applyCellSize
// the step equals the size and the value height follows it (22 at 40, 38 at 70). markShift is
// non-zero only for the sizes listed, so 45 gives 0, which MarksWithoutShiftAtOtherSizes relies
// on.
TEST(PaintedGridSettings, CellSizeFortySizes) {
    PaintedGrid g;
    EXPECT_EQ(g.cellSize(), 15);
    EXPECT_EQ(g.markLayout(), 6);
    g.applyCellSize(40);
    EXPECT_EQ(g.valueHeight(), 22);
    EXPECT_EQ(g.stepSize(), 40);
    g.applyCellSize(70);
    EXPECT_EQ(g.valueHeight(), 38);
    EXPECT_EQ(markShift(40), 5);
    EXPECT_EQ(markShift(50), 6);
    EXPECT_EQ(markShift(60), 8);
    EXPECT_EQ(markShift(70), 9);
    EXPECT_EQ(markShift(45), 0);
    EXPECT_EQ(valueText(4), "4");
}

// Resets before reading because the scheme is shared with every other test; after one field is
// changed, a second reset must bring it back.
TEST(PaintedGridSettings, ColourScheme) {
    resetPaintColours();
    const PaintColours& c = paintColours();
    EXPECT_EQ(c.cellFill, 0x99FFFFu);
    EXPECT_EQ(c.gapFill, 0xFF9999u);
    EXPECT_EQ(c.arrowOff, 0xCCCCCCu);
    paintColours().cellFill = 0;
    resetPaintColours();
    EXPECT_EQ(paintColours().cellFill, 0x99FFFFu);
}

// Checks that the build is cached per grid object and keyed by the description id. Reloading under
// the same id keeps buildCount at 1 and still applies the new step size and percentage. A second
// object with the same id builds its own grid, and a new id rebuilds, which makes the count 2.
TEST(PaintedGridSettings, LoadingTheSameGridTwiceDoesNotRebuild) {
    PaintedGrid a;
    BuiltInCatalogue::appendEntries(
        [] {
            TextLines body;
            // One catalogue line; the assertions below fix what it yields: six cells and one full
            // hexagon.
            body.append("X,%100,WJA,DVMA,VOA,%90,CVKA,%75,DWLA,%80,EWNA");
            return body;
        }(),
        a.description());
    a.setDescriptionId("one");
    a.applyCellSize(40);
    a.load();
    EXPECT_EQ(a.buildCount(), 1);
    EXPECT_EQ(a.cellCount(), 6);
    EXPECT_EQ(a.fullHexagonCount(), 1);
    a.applyCellSize(50);
    a.setLevelPercentageSetting(75);
    a.load();
    EXPECT_EQ(a.buildCount(), 1);
    EXPECT_EQ(a.stepSize(), 50);
    EXPECT_EQ(a.requestedPercentage(), 75);

    // Another grid object under the same id is still built.
    PaintedGrid b;
    b.description() = a.description();
    b.setDescriptionId("one");
    b.load();
    EXPECT_EQ(b.buildCount(), 1);
    EXPECT_EQ(b.cellCount(), 6);

    a.setDescriptionId("two");
    a.load();
    EXPECT_EQ(a.buildCount(), 2);
}

// left and top are pixel bounds converted to millimetres at 96 dpi and truncated, so a bound of 96
// px becomes 25.4 mm and then 25. The shared gridExtent must hold the same right and bottom, and
// top above bottom means the extent's y axis grows upwards.
TEST(PaintedGridSettings, ExtentInMillimetres) {
    PaintedGrid g;
    ASSERT_TRUE(test::loadCataloguePuzzle(g, BuiltInCatalogue().idAt(1), 40));
    Canvas canvas;
    canvas.setResolution(96, 96);
    GridRect b = g.cellBounds();
    ShortRect e = g.computeExtent(canvas);
    EXPECT_EQ(e.left, static_cast<int>(b.left * 25.4f / 96.0f));
    EXPECT_EQ(e.top, static_cast<int>(b.top * 25.4f / 96.0f));
    EXPECT_EQ(gridExtent().right, e.right);
    EXPECT_EQ(gridExtent().bottom, e.bottom);
    EXPECT_GT(e.top, e.bottom);
}

// Every empty, unmarked cell centre must show the cell fill, and at least one such cell must
// exist. Device pixel (3, 3) is outside every cell, so it shows the bench's base colour.
TEST_F(PaintedGridTest, CellFillAtEmptyCellsWithoutMarks) {
    PaintBench bench(grid);
    bench.paint(grid);
    savePicture(bench, "fill");
    int probed = 0;
    for (int c = 1; c <= grid.cellCount(); ++c) {
        if (!grid.isEmpty(c) || grid.marks(c) != 0) continue;
        EXPECT_EQ(bench.at(grid.x(c), grid.y(c)), 0x99FFFFu) << "cell " << c;
        ++probed;
    }
    EXPECT_GT(probed, 0);
    // Outside the cells the base colour shows.
    EXPECT_EQ(bench.buffer.working().pixel(3, 3), 0xFFFF00u);
}

// Searches the catalogue for the first puzzle whose corner lists contain a gap and loads it again
// into withGaps, because g is gone after the loop. buildCornerLists must run before gapList is
// read.
TEST_F(PaintedGridTest, GapFillInsideEnclosedGaps) {
    BuiltInCatalogue catalogue;
    PaintedGrid withGaps;
    for (int i = 1; i <= catalogue.count(); ++i) {
        PaintedGrid g;
        ASSERT_TRUE(test::loadCataloguePuzzle(g, catalogue.idAt(i), 40));
        g.buildCornerLists();
        if (g.gapList().count() > 0) {
            ASSERT_TRUE(test::loadCataloguePuzzle(withGaps, catalogue.idAt(i), 40));
            break;
        }
    }
    withGaps.buildCornerLists();
    ASSERT_GT(withGaps.gapList().count(), 0) << "no catalogue puzzle encloses a gap";
    PaintBench bench(withGaps);
    bench.paint(withGaps);
    savePicture(bench, "gaps");
    for (int i = 1; i <= withGaps.gapList().count(); ++i) {
        CellOutline t = withGaps.cellOutlineOfName(withGaps.gapList().lineAt(i));
        // Probes the centroid of the first three outline points of each gap; the division by 3
        // truncates toward zero.
        int x = (t[0].x + t[1].x + t[2].x) / 3, y = (t[0].y + t[1].y + t[2].y) / 3;
        EXPECT_EQ(bench.at(x, y), 0xFF9999u) << withGaps.gapList().lineAt(i);
    }
}

// The run of outline-coloured pixels across the middle of the first horizontal segment.
int edgeWidth(const PaintBench& bench, PaintedGrid& g, const TextLines& segments) {
    // Segments are lines of the form point:direction. Only those whose text from the colon on is
    // exactly ":A" are used, and the probe goes at the midpoint between point and point+"A". The
    // result is -1 if that pixel is not outline red, 0 if no such segment exists, or else the
    // length of the vertical red run through it.
    for (int i = 1; i <= segments.count(); ++i) {
        std::string s = segments.lineAt(i);
        size_t colon = s.find(':');
        if (colon == std::string::npos || s.substr(colon) != ":A") continue;
        std::string point = s.substr(0, colon);
        int x = (g.mainDirectionSet().pixelX(point) + g.mainDirectionSet().pixelX(point + "A")) / 2;
        int y = g.mainDirectionSet().pixelY(point);
        int dx = bench.canvas.deviceX(x), dy = bench.canvas.deviceY(y);
        const winsys::Bitmap& bmp = bench.buffer.working();
        if (bmp.pixel(dx, dy) != 0xFF0000u) return -1;
        // Grows the run up and down while the neighbours are still red: stopping at top = dy - 2
        // and bottom = dy + 1 gives 4.
        int top = dy, bottom = dy;
        while (bmp.pixel(dx, top - 1) == 0xFF0000u) --top;
        while (bmp.pixel(dx, bottom + 1) == 0xFF0000u) ++bottom;
        return bottom - top + 1;
    }
    return 0;
}

// Values are cleared so that no digit covers a segment midpoint.
TEST_F(PaintedGridTest, BoundaryFourPixelsInnerOnePixel) {
    clearValues();
    PaintBench bench(grid);
    bench.paint(grid);
    savePicture(bench, "edges");
    EXPECT_EQ(edgeWidth(bench, grid, grid.boundaryOutlineList()), 4);
    EXPECT_EQ(edgeWidth(bench, grid, grid.innerOutlineList()), 1);
}

// Compares a given digit (black) with an entered one (magenta). Value 5 goes into an empty AB
// cell, which must not become given. Each digit blob, taken within 12 px of its cell centre, must
// have more than 10 pixels, be centred within 2 px across and 3 px down, be at most 13 px wide,
// and be between 10 and 22 px high (22 is the value height at size 40).
TEST_F(PaintedGridTest, GivenBlackEnteredMagentaAtTheCentre) {
    int given = 0;
    for (int c = 1; c <= grid.cellCount() && given == 0; ++c)
        if (grid.isGiven(c) && grid.value(c) > 0) given = c;
    ASSERT_NE(given, 0);
    int entered = firstEmptyCell(true);
    ASSERT_NE(entered, 0);
    grid.setValue(entered, 5);
    ASSERT_FALSE(grid.isGiven(entered));

    PaintBench bench(grid);
    bench.paint(grid);
    savePicture(bench, "values");
    struct Case {
        int cell;
        Colour colour;
    };
    for (const Case& k : {Case{given, 0x000000}, Case{entered, 0xFF00FF}}) {
        Blob b = blobAround(bench, grid.x(k.cell), grid.y(k.cell), 12, k.colour);
        EXPECT_GT(b.count, 10) << k.cell;
        // Centred on the cell centre, a narrow digit no higher than the value height.
        EXPECT_NEAR((b.left + b.right) / 2.0, bench.canvas.deviceX(grid.x(k.cell)), 2.0) << k.cell;
        EXPECT_NEAR((b.top + b.bottom) / 2.0, bench.canvas.deviceY(grid.y(k.cell)), 3.0) << k.cell;
        EXPECT_LE(b.right - b.left + 1, 13) << k.cell;
        EXPECT_LE(b.bottom - b.top + 1, 22) << k.cell;
        EXPECT_GE(b.bottom - b.top + 1, 10) << k.cell;
    }
    // The entered digit is drawn in magenta only, with no black pixel near it.
    EXPECT_EQ(blobAround(bench, grid.x(entered), grid.y(entered), 12, 0x000000).count, 0);
}

// Runs once for an AB cell and once for another cell. Each of the six mark positions is probed in
// a 5 x 5 box, and only positions 1 and 6 may hold red. Clearing the marks at the end returns the
// grid to its loaded state for the next pass.
TEST_F(PaintedGridTest, PencilMarksOneAndSix) {
    for (bool ab : {true, false}) {
        int c = firstEmptyCell(ab);
        ASSERT_NE(c, 0);
        grid.setMarks(c, digitBit(1) | digitBit(6));
        PaintBench bench(grid);
        bench.paint(grid);
        savePicture(bench, ab ? "marks_ab" : "marks_af");
        for (int d = 1; d <= 6; ++d) {
            PixelPoint p = grid.markPosition(c, d);
            Blob b = blobAround(bench, p.x, p.y, 2, 0xFF0000);
            if (d == 1 || d == 6)
                EXPECT_GT(b.count, 0) << "mark " << d;
            else
                EXPECT_EQ(b.count, 0) << "mark " << d;
        }
        // A mark is not a value: the centre keeps its fill.
        EXPECT_EQ(bench.at(grid.x(c), grid.y(c)), 0x99FFFFu);
        grid.clearMarks(c);
    }
}

// With the link overlay on, a marked cell draws green lines to its peers instead of its mark.
// peer() is asked for slots 0 to 11, and 0 means the slot is empty. At least five peers must be
// found, and the mark-4 position must hold no red.
TEST_F(PaintedGridTest, LinkOverlayJoinsPeersInsteadOfMarks) {
    clearValues();
    int c = firstEmptyCell(true);
    ASSERT_NE(c, 0);
    grid.setMarks(c, digitBit(4));
    paintConditions().linkOverlay = true;
    PaintBench bench(grid);
    bench.paint(grid);
    savePicture(bench, "links");
    int peers = 0;
    for (int i = 0; i < 12; ++i) {
        int p = grid.peer(c, i);
        if (p == 0) continue;
        ++peers;
        // A quarter of the way from the cell towards its peer.
        int x = grid.x(c) + (grid.x(p) - grid.x(c)) / 4, y = grid.y(c) + (grid.y(p) - grid.y(c)) / 4;
        EXPECT_GT(blobAround(bench, x, y, 1, 0x00FF00).count, 0) << "peer " << p;
    }
    EXPECT_GE(peers, 5);
    EXPECT_EQ(bench.at(grid.x(c), grid.y(c)), 0x00FF00u);  // the circle round the centre
    PixelPoint m = grid.markPosition(c, 4);
    EXPECT_EQ(blobAround(bench, m.x, m.y, 2, 0xFF0000).count, 0);
}

// Every full hexagon centre must carry a black dot in the working bitmap, but the background
// bitmap has none around the first centre, so the dots come from the contents pass and not from
// the cached background.
TEST_F(PaintedGridTest, HexagonCentreDots) {
    clearValues();
    PaintBench bench(grid);
    bench.paint(grid);
    savePicture(bench, "dots");
    ASSERT_GT(grid.fullHexagonCount(), 0);
    for (int h = 1; h <= grid.fullHexagonCount(); ++h) {
        EXPECT_GT(blobAround(bench, grid.centreX(h), grid.centreY(h), 2, 0x000000).count, 0) << h;
    }
    // Black appears nowhere in the background bitmap.
    const winsys::Bitmap& bg = bench.buffer.background();
    int cx = bench.canvas.deviceX(grid.centreX(1)), cy = bench.canvas.deviceY(grid.centreY(1));
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) EXPECT_NE(bg.pixel(cx + dx, cy + dy), 0x000000u);
}

TEST_F(PaintedGridTest, ScrollArrows) {
    PaintBench bench(grid);
    int w = bench.client.width, h = bench.client.height;
    ScrollArrows& a = scrollArrows();
    // Each triangle has four points, the last repeating the first, and reaches 10 px in from the
    // client edge with a 16 px base; the probes at 11 px fall inside them.
    a.left.triangle = {{{14, h / 2 - 8}, {14, h / 2 + 8}, {4, h / 2}, {14, h / 2 - 8}}};
    a.right.triangle = {{{w - 14, h / 2 - 8}, {w - 14, h / 2 + 8}, {w - 4, h / 2}, {w - 14, h / 2 - 8}}};
    a.up.triangle = {{{w / 2 + 8, 14}, {w / 2 - 8, 14}, {w / 2, 4}, {w / 2 + 8, 14}}};
    a.down.triangle = {{{w / 2 + 8, h - 14}, {w / 2 - 8, h - 14}, {w / 2, h - 4}, {w / 2 + 8, h - 14}}};

    bench.paint(grid);
    const winsys::Bitmap& bmp = bench.buffer.working();
    EXPECT_EQ(bmp.pixel(11, h / 2), 0xFFFF00u);  // no arrow on, none drawn
    EXPECT_EQ(bmp.pixel(w - 11, h / 2), 0xFFFF00u);

    // With only the right arrow on, it is drawn in blue and the left one in the off colour, while
    // the top and bottom probes still show the base colour.
    a.right.on = true;
    bench.paint(grid);
    savePicture(bench, "arrows");
    EXPECT_EQ(bench.buffer.working().pixel(w - 11, h / 2), 0x0000FFu);
    EXPECT_EQ(bench.buffer.working().pixel(11, h / 2), 0xCCCCCCu);
    EXPECT_EQ(bench.buffer.working().pixel(w / 2, 11), 0xFFFF00u);
    EXPECT_EQ(bench.buffer.working().pixel(w / 2, h - 11), 0xFFFF00u);
}

// The test holds one busy level itself around each paint and expects exactly that level
// afterwards, so paint's own busy enter and leave calls must pair up. The first paint returns true
// and the second false. After both, the origin equals the one before painting and the origin stack
// is empty.
TEST_F(PaintedGridTest, PassesKeepOriginAndBusyBalanced) {
    PaintBench bench(grid);
    cursors().enterBusy();  // the paint's own
    int originX = bench.canvas.originX(), originY = bench.canvas.originY();
    EXPECT_TRUE(bench.paint(grid));
    EXPECT_EQ(bench.canvas.originX(), originX);
    EXPECT_EQ(bench.canvas.originY(), originY);
    EXPECT_TRUE(bench.canvas.originStack().isEmpty());
    EXPECT_EQ(cursors().busyCount(), 1);
    cursors().leaveBusy();
    // Contents alone, over the cached background: each pass balances its own origin and busy
    // state, so the origin the hit tests use is still the layout's afterwards.
    cursors().enterBusy();
    EXPECT_FALSE(bench.paint(grid));
    EXPECT_EQ(bench.canvas.originX(), originX);
    EXPECT_EQ(bench.canvas.originY(), originY);
    EXPECT_TRUE(bench.canvas.originStack().isEmpty());
    EXPECT_EQ(cursors().busyCount(), 1);
    cursors().leaveBusy();
    EXPECT_EQ(cursors().busyCount(), 0);
}

// Reloads the same puzzle at size 45, where markShift is 0. The red of mark 1 is then found within
// 3 of 5 canvas units toward smaller y, and none within 2 of 4 units toward larger y.
TEST_F(PaintedGridTest, MarksWithoutShiftAtOtherSizes) {
    ASSERT_TRUE(test::loadCataloguePuzzle(grid, catalogueId_, 45));
    int c = firstEmptyCell(true);
    ASSERT_NE(c, 0);
    grid.setMarks(c, digitBit(1));
    PaintBench bench(grid);
    bench.paint(grid);
    PixelPoint p = grid.markPosition(c, 1);
    // Drawn from its position downwards: nothing above it, the digit below.
    EXPECT_EQ(blobAround(bench, p.x, p.y + 4, 2, 0xFF0000).count, 0);
    EXPECT_GT(blobAround(bench, p.x, p.y - 5, 3, 0xFF0000).count, 0);
}

}  // namespace
}  // namespace tamblo

namespace tamblo {
namespace {

// For sizes 40 and 70, two identical grids get the same pattern over their empty cells, counted by
// n: marks 63, then value 1 + n % 6, then nothing. So n = 0 gets marks, n = 1 gets value 2, n = 2
// stays empty and n = 4 gets value 5. Only one grid stamps digits. The stamped grid is painted
// twice, must have stamped with no fallbacks, and must come out pixel for pixel equal to the one
// drawn with text output.
TEST(GlyphStampsTest, StampedDigitsMatchTextOut) {
    for (int size : {40, 70}) {
        PaintedGrid stamped, drawn;
        std::string id = BuiltInCatalogue().idAt(1);
        ASSERT_TRUE(test::loadCataloguePuzzle(stamped, id, size));
        ASSERT_TRUE(test::loadCataloguePuzzle(drawn, id, size));
        for (PaintedGrid* g : {&stamped, &drawn}) {
            for (int c = 1, n = 0; c <= g->cellCount(); ++c) {
                if (!g->isEmpty(c)) continue;
                if (n % 3 == 0) g->setMarks(c, 63);
                if (n % 3 == 1) g->setValue(c, 1 + n % 6);
                ++n;
            }
        }
        drawn.stampDigits = false;
        test::PaintBench a(stamped), b(drawn);
        a.paint(stamped);
        a.paint(stamped);  // the second paint stamps from the stamps of the first
        b.paint(drawn);
        EXPECT_GT(stamped.stamps().stamped, 0);
        EXPECT_EQ(stamped.stamps().fallbacks, 0);
        EXPECT_TRUE(a.buffer.working().samePixels(b.buffer.working())) << size;
    }
}

// The clip keeps only the left 20 columns of the 40 x 40 target. A draw at x = 25 counts as a
// fallback with nothing stamped; after the clip is removed, a draw at x = 5 counts as stamped.
TEST(GlyphStampsTest, ClippedContextFallsBackToTextOut) {
    winsys::Bitmap target = winsys::Bitmap::create(40, 40);
    winsys::DeviceContext dc;
    dc.select(target);
    dc.select(winsys::Font::create(20, 10, 0, 200, false, "Arial"));
    dc.setClip(winsys::Region::rectangle(0, 0, 20, 40));
    GlyphStamps stamps;
    stamps.draw(dc, 25, 10, '3', 0xFFFFFF);
    EXPECT_EQ(stamps.fallbacks, 1);
    EXPECT_EQ(stamps.stamped, 0);
    dc.clearClip();
    stamps.draw(dc, 5, 10, '3', 0xFFFFFF);
    EXPECT_EQ(stamps.stamped, 1);
}

}  // namespace
}  // namespace tamblo
