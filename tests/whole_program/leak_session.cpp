// One short game session for the leak check under valgrind: start, a few moves, a save, every
// rules page, back to the grid, quit. It runs the real program entry on the headless backend and
// ends with 0 only when the session went as a player would expect.
#include <cstdio>
#include <vector>

#include "game_session.h"
#include "shell/commands.h"
#include "shell/main_window.h"

namespace {

int failures = 0;

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "leak session: %s\n", what);
    ++failures;
}

}  // namespace

int main() {
    using namespace tamblo;
    using namespace tamblo::test;
    {
        TemporaryFolder folder;
        check(!folder.path().empty(), "no folder of its own");
        GameSession game;
        game.start();
        check(game.mainWindow() != winsys::WindowHandle{}, "no main window");
        check(!game.box(), "a box at the start");

        // Three right digits in the first empty cells.
        PaintedGrid& g = game.grid();
        const std::vector<int> solution = game.solution();
        check(static_cast<int>(solution.size()) == g.cellCount() + 1, "no solution");
        int placed = 0;
        for (int c = 1; c <= g.cellCount() && placed < 3 && solution.size() > static_cast<size_t>(c); ++c) {
            if (!g.isEmpty(c)) continue;
            game.pressKey(winsys::key::Digit0 + solution[static_cast<size_t>(c)]);
            game.clickCell(c);
            check(g.value(c) == solution[static_cast<size_t>(c)], "a digit was not placed");
            ++placed;
        }
        game.driver().advance(2'000);

        game.clickButton(command::Save);
        check(game.answer(winsys::BoxResult::Yes), "no save question");
        check(settingsValue("gv1:A").has_value(), "nothing saved");

        game.clickButton(command::Rules);
        for (int page = 1; page < lastRulesPage; ++page) game.clickButton(command::NextPage);
        check(game.state().rulesPage == lastRulesPage, "the rules pages did not all show");
        game.clickButton(command::ReturnToGrid);
        check(game.state().isMode(modePlaying), "not back on the grid");

        check(game.quit(), "the program did not end with 0");
    }
    if (failures == 0) std::puts("leak session: played through");
    return failures == 0 ? 0 : 2;
}
