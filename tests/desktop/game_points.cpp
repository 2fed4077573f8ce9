// Where a player clicks on the real game: runs the program on the headless backend with the
// screen of the test's X server and prints the screen points of the first moves, so the
// real-desktop test can click them on the real game without knowing its layout.
//   game_points [width height]
// Prints "SELECTOR x y", "CELL x y" (an empty cell where the selected digit fits), "DIGIT d",
// "EXIT x y" (the "X" button) and "YES x y" (the quit question's Yes button).
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "library/catalogue_check.h"
#include "model/solver.h"
#include "platform/winsys/headless/driver.h"
#include "render/canvas.h"
#include "shell/app_state.h"
#include "shell/digit_selector.h"
#include "shell/main_window.h"
#include "shell/toolbar.h"

using namespace tamblo;

int main(int argc, char** argv) {
    winsys::headless::DriverOptions options;
    if (argc >= 3) options.screen = {std::atoi(argv[1]), std::atoi(argv[2])};
    winsys::headless::Driver driver(options);
    // A bare X server keeps nothing of the screen for a taskbar: boxes centre on all of it.
    driver.backend().setScreenSize(options.screen, winsys::Rect{0, 0, options.screen.cx, options.screen.cy});
    driver.start([] {
        EntryOptions entry;
        entry.allowRelaunch = false;
        return programEntry(entry);
    });
    ShellState& s = app();
    if (!s.mainWindow || driver.currentBox()) {
        std::fprintf(stderr, "game_points: the game did not start as expected\n");
        return 1;
    }
    PaintedGrid& grid = s.gridInPlay();
    PeerGraph graph = peerGraphOf(grid);
    Solver solver(graph);
    std::vector<int> solution;
    if (!solver.solve(givensOf(grid), solution)) return 1;
    int cell = 0;
    for (int c = 1; c <= grid.cellCount() && cell == 0; ++c)
        if (grid.isEmpty(c)) cell = c;
    if (cell == 0) return 1;
    const int digit = solution[static_cast<size_t>(cell)];

    const DigitSelector& selector = digitSelector();
    winsys::Point selectorPoint{};
    for (int k = 0; k < DigitSelector::kTriangles; ++k)
        if (DigitSelector::numberOf(k) == digit) selectorPoint = driver.screenPoint(s.mainWindow, selector.centroid(k));
    const Canvas& canvas = drawingCanvas();
    const winsys::Point cellPoint =
        driver.screenPoint(s.mainWindow, {canvas.originX() + grid.x(cell), canvas.originY() - grid.y(cell)});
    const winsys::Point exitPoint = driver.centreOf(toolbarControl(22));

    std::printf("DIGIT %d\nSELECTOR %d %d\nCELL %d %d\nEXIT %d %d\n", digit, selectorPoint.x, selectorPoint.y,
                cellPoint.x, cellPoint.y, exitPoint.x, exitPoint.y);
    driver.clickControl(toolbarControl(22));
    const std::optional<winsys::BoxInfo> box = driver.currentBox();
    if (!box) return 1;
    for (size_t i = 0; i < box->buttons.size(); ++i)
        if (box->buttons[i] == winsys::BoxResult::Yes) {
            const winsys::Point yes = driver.centreOf(box->buttonWindows[i]);
            std::printf("YES %d %d\n", yes.x, yes.y);
        }
    driver.answerBox(winsys::BoxResult::Yes);
    return driver.hasEnded() && driver.exitCode() == 0 ? 0 : 1;
}
