// Where a player clicks on the real game: plays a scenario on the headless backend with the
// screen of the test's X server and prints, in order, the screen point of every click, so the
// real-desktop test can replay them on the real game without knowing its layout. Both run the
// same layer, so windows, controls and boxes stand at the same places.
//   game_points <scenario> [width height]
// Every line is "<kind> x y <what>": CLICK (a control or a cell), BOX (a box's button: wait for
// the box first), CELL (a filled cell to look at after the scenario), or "DIGIT d" for the first
// scenario's digit. The first scenario also gives, for the window's shape at the start, INSIDE
// (a spot of one colour in a hexagon of the figure, "what" is the colour #RRGGBB) and OUTSIDE
// (a spot in the window's rectangle but out of its shape, with the shape on both sides of it).
//   first-moves: pick the digit of the first empty cell on the selector, click the cell, quit.
//   full-game:   the rules pages to the end and back, slot 2, its puzzle solved, the
//                congratulation and the save answered, quit; then the cells of slot 2 as a
//                second start shows them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "library/catalogue_check.h"
#include "platform/winsys/compose.h"
#include "platform/winsys/region.h"
#include "model/solver.h"
#include "platform/winsys/headless/driver.h"
#include "render/canvas.h"
#include "shell/app_state.h"
#include "shell/commands.h"
#include "shell/digit_selector.h"
#include "shell/main_window.h"
#include "shell/toolbar.h"

using namespace tamblo;
using winsys::headless::Driver;

namespace {

bool failed = false;

void fail(const char* why) {
    std::fprintf(stderr, "game_points: %s\n", why);
    failed = true;
}

void print(const char* kind, winsys::Point p, const std::string& what) {
    std::printf("%s %d %d %s\n", kind, p.x, p.y, what.c_str());
}

void click(Driver& driver, winsys::Point p, const std::string& what) {
    print("CLICK", p, what);
    driver.leftClick(p);
}

void clickButton(Driver& driver, int id, const std::string& what) {
    const winsys::WindowHandle control = toolbarControl(id);
    if (!control) fail("a toolbar button is missing");
    click(driver, driver.centreOf(control), what);
}

void answer(Driver& driver, winsys::BoxResult button, const std::string& what) {
    const std::optional<winsys::BoxInfo> box = driver.currentBox();
    if (!box) {
        fail(("no box for " + what).c_str());
        return;
    }
    for (size_t i = 0; i < box->buttons.size(); ++i)
        if (box->buttons[i] == button) {
            const winsys::Point p = driver.centreOf(box->buttonWindows[i]);
            print("BOX", p, what);
            driver.leftClick(p);
            return;
        }
    fail(("no such button for " + what).c_str());
}

winsys::Point cellPoint(Driver& driver, int c) {
    const Canvas& canvas = drawingCanvas();
    const PaintedGrid& grid = app().gridInPlay();
    return driver.screenPoint(app().mainWindow, {canvas.originX() + grid.x(c), canvas.originY() - grid.y(c)});
}

winsys::Point selectorPoint(Driver& driver, int digit) {
    for (int k = 0; k < DigitSelector::kTriangles; ++k)
        if (DigitSelector::numberOf(k) == digit) return driver.screenPoint(app().mainWindow, digitSelector().centroid(k));
    return {};
}

// Whether the 9 x 9 pixels around (x, y) of the window all pass the test: a spot that stays
// clear of any edge a pixel of rounding could move.
template <typename Test>
bool spotAround(int x, int y, Test test) {
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx)
            if (!test(x + dx, y + dy)) return false;
    return true;
}

std::string colourText(winsys::Colour c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", winsys::redOf(c), winsys::greenOf(c), winsys::blueOf(c));
    return text;
}

// A spot inside the shape near an empty cell's centre, and one out of the shape inside the
// figure.
void printShapePoints(Driver& driver, int emptyCell) {
    const winsys::WindowHandle main = app().mainWindow;
    const std::optional<winsys::Region> shape = winsys::windowShape(main);
    if (!shape) return fail("the main window has no shape");
    const winsys::Rect rect = winsys::screenRect(main);
    const winsys::ComposedImage image = driver.image(main);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;

    const winsys::Point centre = cellPoint(driver, emptyCell);
    const winsys::Point c{centre.x - rect.left, centre.y - rect.top};
    bool inside = false;
    for (int r = 0; r <= 12 && !inside; ++r)
        for (int dy = -r; dy <= r && !inside; ++dy)
            for (int dx = -r; dx <= r && !inside; ++dx) {
                const int x = c.x + dx;
                const int y = c.y + dy;
                const winsys::Colour colour = image.colour(x, y);
                if (colour == winsys::kInvalidColour) continue;
                if (!spotAround(x, y, [&](int px, int py) { return shape->contains(px, py) && image.colour(px, py) == colour; }))
                    continue;
                print("INSIDE", {rect.left + x, rect.top + y}, colourText(colour));
                inside = true;
            }
    if (!inside) fail("no spot of one colour in the cell");

    // Out of the shape inside the figure: within the cells' extent, with the figure above and
    // below in the same column (between two hexagons, or in a gap).
    winsys::Rect cells{width, height, 0, 0};
    for (int cell = 1; cell <= app().gridInPlay().cellCount(); ++cell) {
        const winsys::Point p = cellPoint(driver, cell);
        cells.left = std::min(cells.left, p.x - rect.left);
        cells.top = std::min(cells.top, p.y - rect.top);
        cells.right = std::max(cells.right, p.x - rect.left);
        cells.bottom = std::max(cells.bottom, p.y - rect.top);
    }
    const auto out = [&](int px, int py) { return px >= 0 && py >= 0 && px < width && py < height && !shape->contains(px, py); };
    const auto figureAt = [&](int x, int from, int to, int step) {
        for (int y = from; y != to; y += step)
            if (shape->contains(x, y)) return true;
        return false;
    };
    const int above = std::max(0, cells.top - 20);
    const int below = std::min(height, cells.bottom + 20);
    for (int y = cells.top; y <= cells.bottom; ++y)
        for (int x = cells.left; x <= cells.right; ++x) {
            if (!spotAround(x, y, out) || !figureAt(x, y, above - 1, -1) || !figureAt(x, y, below, 1)) continue;
            print("OUTSIDE", {rect.left + x, rect.top + y}, "between parts of the figure");
            return;
        }
    fail("no gap in the shape");
}

std::vector<int> solutionOfGridInPlay() {
    PaintedGrid& grid = app().gridInPlay();
    PeerGraph graph = peerGraphOf(grid);
    Solver solver(graph);
    std::vector<int> solution;
    if (!solver.solve(givensOf(grid), solution)) fail("the puzzle has no solution");
    return solution;
}

void startGame(Driver& driver) {
    driver.start([] {
        EntryOptions entry;
        entry.allowRelaunch = false;
        return programEntry(entry);
    });
    if (!app().mainWindow || driver.currentBox()) fail("the game did not start as expected");
}

void quit(Driver& driver) {
    clickButton(driver, command::Quit, "X");
    answer(driver, winsys::BoxResult::Yes, "quit question");
    if (!driver.hasEnded() || driver.exitCode() != 0) fail("the game did not end");
}

void firstMoves(Driver& driver) {
    startGame(driver);
    PaintedGrid& grid = app().gridInPlay();
    const std::vector<int> solution = solutionOfGridInPlay();
    int cell = 0;
    for (int c = 1; c <= grid.cellCount() && cell == 0; ++c)
        if (grid.isEmpty(c)) cell = c;
    if (cell == 0 || solution.empty()) return fail("no empty cell");
    const int digit = solution[static_cast<size_t>(cell)];
    printShapePoints(driver, cell);
    std::printf("DIGIT %d\n", digit);
    click(driver, selectorPoint(driver, digit), "selector");
    click(driver, cellPoint(driver, cell), "cell");
    if (grid.value(cell) != digit) fail("the digit was not placed");
    print("CELL", cellPoint(driver, cell), "placed");
    quit(driver);
}

void fullGame(Driver& driver, const winsys::headless::DriverOptions& options) {
    startGame(driver);
    clickButton(driver, command::Rules, "?");
    for (int page = 2; page <= lastRulesPage; ++page) clickButton(driver, command::NextPage, "next page");
    for (int page = lastRulesPage - 1; page >= 1; --page) clickButton(driver, command::PreviousPage, "previous page");
    clickButton(driver, command::ReturnToGrid, "R");
    clickButton(driver, command::Slot2, "Gr2");
    answer(driver, winsys::BoxResult::Yes, "load question");
    if (app().currentSlot != 2) return fail("slot 2 did not load");

    // Digit by digit, so the selector is clicked six times only.
    PaintedGrid& grid = app().gridInPlay();
    const std::vector<int> solution = solutionOfGridInPlay();
    if (solution.empty()) return;
    for (int digit = 1; digit <= 6; ++digit) {
        bool selected = false;
        for (int c = 1; c <= grid.cellCount(); ++c) {
            if (!grid.isEmpty(c) || solution[static_cast<size_t>(c)] != digit) continue;
            if (!selected) click(driver, selectorPoint(driver, digit), "selector");
            selected = true;
            click(driver, cellPoint(driver, c), "cell");
        }
    }
    if (!grid.isComplete()) return fail("the grid was not completed");
    answer(driver, winsys::BoxResult::Ok, "congratulation");
    answer(driver, winsys::BoxResult::Yes, "save question");
    quit(driver);

    // What the second start shows.
    Driver again(options);
    again.backend().setScreenSize(options.screen, winsys::Rect{0, 0, options.screen.cx, options.screen.cy});
    startGame(again);
    if (app().currentSlot != 2 || !app().gridInPlay().isComplete()) return fail("slot 2 is not solved at the next start");
    for (int c = 1; c <= app().gridInPlay().cellCount(); ++c) print("CELL", cellPoint(again, c), std::to_string(c));
    // Not part of the clicks to replay: the real test looks at this start and ends it itself.
    again.clickControl(toolbarControl(command::Quit));
    again.answerBox(winsys::BoxResult::Yes);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string scenario = argc >= 2 ? argv[1] : "first-moves";
    winsys::headless::DriverOptions options;
    if (argc >= 4) options.screen = {std::atoi(argv[2]), std::atoi(argv[3])};
    {
        Driver driver(options);
        // A bare X server keeps nothing of the screen for a taskbar: boxes centre on all of it.
        driver.backend().setScreenSize(options.screen, winsys::Rect{0, 0, options.screen.cx, options.screen.cy});
        if (scenario == "first-moves") firstMoves(driver);
        else if (scenario == "full-game") fullGame(driver, options);
        else fail("unknown scenario");
    }
    return failed ? 1 : 0;
}
