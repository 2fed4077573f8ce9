// Playing the game through its window as a player does.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "game_session.h"
#include "platform/winsys/services.h"
#include "render/canvas.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/window_layout.h"
#include "shell/messages.h"
#include "shell/toolbar.h"

namespace tamblo::test {
namespace {

using winsys::BoxResult;
using winsys::headless::BeepRecord;

// Frequencies and lengths of the beeps since the last clear.
std::vector<std::pair<unsigned, unsigned>> tones(const winsys::headless::Driver& d) {
    // Only beeps recorded since the last clearBeeps come back, which is why each test clears them
    // just before the click it checks.
    std::vector<std::pair<unsigned, unsigned>> out;
    for (const BeepRecord& b : d.beeps()) out.emplace_back(b.frequency, b.durationMs);
    return out;
}

// Expected beep sequences as (frequency, milliseconds) pairs: a refusal, an erase and a completed
// grid.
const std::vector<std::pair<unsigned, unsigned>> kRefused = {{800, 5}, {1200, 5}};
const std::vector<std::pair<unsigned, unsigned>> kErased = {{250, 80}, {200, 80}, {150, 80}};
const std::vector<std::pair<unsigned, unsigned>> kCompleted = {{800, 80}, {1200, 35}, {1600, 35}};

int firstEmptyCell(const PaintedGrid& g) {
    // Cells are numbered from 1, so 0 means the grid has no empty cell.
    for (int c = 1; c <= g.cellCount(); ++c)
        if (g.isEmpty(c)) return c;
    return 0;
}

int firstGivenCell(const PaintedGrid& g) {
    for (int c = 1; c <= g.cellCount(); ++c)
        if (g.isGiven(c)) return c;
    return 0;
}

// A digit the rule refuses in an empty cell: one that a peer already holds.
int refusedDigitFor(const PaintedGrid& g, int c) {
    // Peer slots that are 0 or below are skipped. The first peer holding a digit decides the
    // result, and 0 means no peer holds one.
    for (int i = 0; i < PeerTable::kMaxPeers; ++i) {
        const int p = g.peer(c, i);
        if (p > 0 && g.value(p) > 0) return g.value(p);
    }
    return 0;
}

// The grid area of the main window's image (the toolbar column shows the mouse's last cell).
std::vector<std::uint32_t> gridPixels(GameSession& game) {
    const winsys::ComposedImage image = game.driver().image(game.mainWindow());
    // Rows cover the full image height, but columns start at the grid area's left edge in window
    // coordinates.
    const int left = winsys::clientOffset(game.mainWindow()).x + kGridAreaLeft;
    std::vector<std::uint32_t> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = left; x < image.width(); ++x) out.push_back(image.argb()[static_cast<size_t>(y * image.width() + x)]);
    return out;
}

class Play : public ::testing::Test {
protected:
    // The folder is declared before the game, so the current directory changes before the game
    // starts, and the game is destroyed before the folder is removed.
    TemporaryFolder folder;
    GameSession game;
    void SetUp() override {
        game.start();
        ASSERT_TRUE(game.mainWindow());
        // The streamed text is only evaluated when the assertion fails, that is, when a box is
        // open.
        ASSERT_FALSE(game.box()) << game.box()->text;
    }
};

// Without a settings file the game starts in French on slot 1 with cell size 40 at (60,60), and
// merely starting writes no settings file.
TEST_F(Play, FirstStartWithoutSettingsFile) {
    const ShellState& s = game.state();
    EXPECT_FALSE(s.english);
    EXPECT_EQ(s.currentSlot, 1);
    EXPECT_EQ(s.cellSize, 40);
    EXPECT_TRUE(s.isMode(modePlaying));
    const winsys::Rect r = winsys::windowRect(game.mainWindow());
    EXPECT_EQ(r.left, 60);
    EXPECT_EQ(r.top, 60);
    ASSERT_TRUE(s.chronoField);
    EXPECT_TRUE(winsys::isVisible(s.chronoField));
    EXPECT_EQ(game.grid().idText(), std::string_view(s.catalogue.slotId(1).view()));
    EXPECT_GT(game.grid().cellCount(), 0);
    // The splash went away with the first paint; the French tips are set.
    EXPECT_FALSE(winsys::isVisible(splashWindow()));
    EXPECT_FALSE(std::filesystem::exists(settingsFileName()));
}

TEST_F(Play, SolvesTheSlotPuzzleByClicksAndSavesIt) {
    PaintedGrid& g = game.grid();
    const std::vector<int> solution = game.solution();
    ASSERT_EQ(static_cast<int>(solution.size()), g.cellCount() + 1);

    // A digit a peer holds is refused with two short beeps and changes nothing.
    const int first = firstEmptyCell(g);
    // The test needs this digit to exist, so it stops if no peer of the first empty cell holds
    // one.
    const int wrong = refusedDigitFor(g, first);
    ASSERT_GT(wrong, 0);
    game.clickSelector(wrong);
    EXPECT_EQ(game.state().selectedNumber, wrong);
    // Cleared after the selector click so only the cell click's beeps are compared.
    game.driver().backend().clearBeeps();
    game.clickCell(first);
    EXPECT_EQ(tones(game.driver()), kRefused);
    EXPECT_EQ(g.value(first), 0);

    // Place the right digit and take it out again with the eraser.
    game.pressKey(winsys::key::Digit0 + solution[first]);
    EXPECT_EQ(game.state().selectedNumber, solution[first]);
    game.clickCell(first);
    EXPECT_EQ(g.value(first), solution[first]);
    // Erase selects the eraser as the tool, so the next cell click removes the digit.
    game.clickButton(command::Erase);
    game.driver().backend().clearBeeps();
    game.clickCell(first);
    EXPECT_EQ(tones(game.driver()), kErased);
    EXPECT_EQ(g.value(first), 0);

    // Play a minute, then fill every empty cell, choosing digits on the selector.
    game.driver().advance(61'000);
    int last = 0;
    for (int c = 1; c <= g.cellCount(); ++c) {
        if (!g.isEmpty(c)) continue;
        // The selector is clicked only when the needed digit is not already selected.
        if (game.state().selectedNumber != solution[c]) game.clickSelector(solution[c]);
        game.driver().backend().clearBeeps();
        last = c;
        game.clickCell(c);
        // The placement that completes the grid opens the congratulation box, and the loop stops
        // there.
        if (game.box()) break;
        ASSERT_EQ(g.value(c), solution[c]) << "cell " << c;
    }
    EXPECT_TRUE(g.isComplete());
    EXPECT_EQ(tones(game.driver()), kCompleted);
    ASSERT_TRUE(game.box());
    EXPECT_NE(game.box()->text.find("*** BRAVO ***"), std::string::npos);
    EXPECT_NE(game.box()->text.find("1"), std::string::npos);
    ASSERT_TRUE(game.answer(BoxResult::Ok));

    // The chronometer stopped with the last cell.
    ASSERT_TRUE(game.box());
    // After OK, a second box opens. Answering it Yes leads to the saved keys checked below.
    EXPECT_EQ(game.box()->text, std::string(messageText(12).view()));
    const std::string stopped = winsys::windowText(game.state().chronoField);
    // The chronometer text must stay the same through 5 more seconds.
    game.driver().advance(5'000);
    EXPECT_EQ(winsys::windowText(game.state().chronoField), stopped);
    ASSERT_TRUE(game.answer(BoxResult::Yes));
    EXPECT_FALSE(game.box());
    EXPECT_GT(last, 0);

    ASSERT_TRUE(settingsValue("gv1:A"));
    ASSERT_TRUE(settingsValue("tps1"));
    EXPECT_GE(std::stoi(*settingsValue("tps1")), 61);
    const std::vector<int> values = [&] {
        std::vector<int> v;
        for (int c = 1; c <= g.cellCount(); ++c) v.push_back(g.value(c));
        return v;
    }();
    // The grid pixels are taken before quitting so the reloaded game can be compared pixel for
    // pixel.
    const std::vector<std::uint32_t> before = gridPixels(game);
    ASSERT_TRUE(game.quit());

    // A second start finds the same grid, the same time and the same picture.
    GameSession again;
    again.start();
    ASSERT_FALSE(again.box());
    std::vector<int> valuesAgain;
    for (int c = 1; c <= again.grid().cellCount(); ++c) valuesAgain.push_back(again.grid().value(c));
    EXPECT_EQ(valuesAgain, values);
    EXPECT_TRUE(again.grid().isComplete());
    again.driver().advance(200);
    EXPECT_EQ(winsys::windowText(again.state().chronoField), stopped);
    EXPECT_EQ(gridPixels(again), before);
    // The PNG goes one level above the temporary folder, so it survives when the folder is
    // removed.
    again.driver().writePng(again.mainWindow(), folder.path() + "/../solved-slot1.png");
}

TEST_F(Play, PencilMarksByRightClick) {
    PaintedGrid& g = game.grid();
    const int c = firstEmptyCell(g);
    const Canvas& canvas = drawingCanvas();
    auto markPoint = [&](int d) {
        // Each digit has its own mark spot in the cell, and a right click there toggles bit d-1:
        // digits 2 and 5 give 0b10010, which is 18.
        const PixelPoint p = g.markPosition(c, d);
        return game.clientPoint({canvas.originX() + p.x, canvas.originY() - p.y});
    };
    game.rightClickAt(markPoint(2));
    game.rightClickAt(markPoint(5));
    EXPECT_EQ(g.marks(c), (1 << 1) | (1 << 4));
    game.rightClickAt(markPoint(2));
    EXPECT_EQ(g.marks(c), 1 << 4);
    EXPECT_EQ(game.state().history.count(), 0) << "marks are not moves";

    // Erase on an empty cell clears its marks with one low beep.
    game.clickButton(command::Erase);
    game.driver().backend().clearBeeps();
    game.clickCell(c);
    EXPECT_EQ(g.marks(c), 0);
    // Clearing marks gives one beep at 200 Hz lasting 50 ms, which differs from the three-beep
    // erase of a digit.
    EXPECT_EQ(tones(game.driver()), (std::vector<std::pair<unsigned, unsigned>>{{200, 50}}));
}

TEST_F(Play, UndoRedoAndReturnToFixedNumbers) {
    PaintedGrid& g = game.grid();
    const std::vector<int> solution = game.solution();
    std::vector<int> placed;
    for (int c = 1; c <= g.cellCount() && placed.size() < 2; ++c) {
        if (!g.isEmpty(c)) continue;
        game.pressKey(winsys::key::Digit0 + solution[c]);
        game.clickCell(c);
        placed.push_back(c);
    }
    // Two empty cells are needed, so the test stops if the grid has fewer.
    ASSERT_EQ(placed.size(), 2u);
    const winsys::WindowHandle undo = toolbarControl(command::Undo);
    const winsys::WindowHandle redo = toolbarControl(command::Redo);
    EXPECT_TRUE(winsys::isEnabled(undo));
    EXPECT_FALSE(winsys::isEnabled(redo));

    // Undo takes back only the newer placement and enables Redo.
    game.clickButton(command::Undo);
    EXPECT_EQ(g.value(placed[1]), 0);
    EXPECT_EQ(g.value(placed[0]), solution[placed[0]]);
    EXPECT_TRUE(winsys::isEnabled(redo));
    game.clickButton(command::Redo);
    EXPECT_EQ(g.value(placed[1]), solution[placed[1]]);
    game.clickButton(command::Undo);
    game.clickButton(command::Undo);
    EXPECT_EQ(g.value(placed[0]), 0);
    // With both placements undone, the Undo control is disabled.
    EXPECT_FALSE(winsys::isEnabled(undo));

    // Placing and erasing at once leaves nothing to undo.
    game.clickButton(command::Redo);
    game.clickButton(command::Erase);
    game.clickCell(placed[0]);
    EXPECT_EQ(g.value(placed[0]), 0);
    // Only the history cursor is checked here: after redoing and then erasing the same cell, it is
    // back at 0.
    EXPECT_EQ(game.state().history.cursor(), 0);

    // Back to the fixed numbers: the question, then an empty history and a zero chronometer.
    game.pressKey(winsys::key::Digit0 + solution[placed[1]]);
    game.clickCell(placed[1]);
    game.driver().advance(3'000);
    game.clickButton(command::FixedNumbers);
    ASSERT_TRUE(game.box());
    // The question is in French because no language was switched.
    EXPECT_EQ(game.box()->text, "Retour valeurs fixes?");
    ASSERT_TRUE(game.answer(BoxResult::Yes));
    EXPECT_EQ(g.value(placed[1]), 0);
    EXPECT_EQ(game.state().history.count(), 0);
    // Besides clearing the digit and the history, answering Yes sets chronos[1] back to zero.
    EXPECT_EQ(game.state().chronos[1].elapsedSeconds(), 0u);
}

TEST_F(Play, GivenCellsAndFilledCells) {
    PaintedGrid& g = game.grid();
    const std::vector<int> solution = game.solution();
    // Clicking a given with the eraser selects the given's number.
    const int given = firstGivenCell(g);
    ASSERT_GT(given, 0);
    game.clickButton(command::Erase);
    game.clickCell(given);
    EXPECT_EQ(game.state().selectedNumber, g.value(given));
    EXPECT_EQ(g.value(given), solution[given]);

    // A filled cell is never overwritten by another number.
    const int c = firstEmptyCell(g);
    game.pressKey(winsys::key::Digit0 + solution[c]);
    game.clickCell(c);
    // This always gives a different digit from 1 to 6: 6 becomes 1, and 3 becomes 4.
    game.pressKey(winsys::key::Digit0 + (solution[c] % 6) + 1);
    game.driver().backend().clearBeeps();
    game.clickCell(c);
    EXPECT_EQ(tones(game.driver()), kRefused);
    EXPECT_EQ(g.value(c), solution[c]);

    // Tab steps through the numbers and wraps, also from the eraser.
    game.clickButton(command::Erase);
    game.pressKey(winsys::key::Tab);
    EXPECT_EQ(game.state().selectedNumber, 1);
    // Selects 6 by the numeric keypad, so the Tab below must wrap round to 1.
    game.pressKey(winsys::key::Numpad0 + 6);
    game.pressKey(winsys::key::Tab);
    EXPECT_EQ(game.state().selectedNumber, 1);
}

TEST_F(Play, ASecondCommandIsRefusedWhileABoxIsOpen) {
    game.clickButton(command::Save);
    ASSERT_TRUE(game.box());
    const std::string question = game.box()->text;
    game.driver().backend().clearBeeps();
    // A second command while the save question is open is refused with the refusal beeps, and the
    // open box stays the only one.
    game.clickButton(command::Information);
    EXPECT_EQ(tones(game.driver()), kRefused);
    ASSERT_TRUE(game.box());
    EXPECT_EQ(game.box()->text, question);
    EXPECT_EQ(winsys::openBoxes().size(), 1u);
    ASSERT_TRUE(game.answer(BoxResult::No));
    EXPECT_FALSE(game.box());
    // Answering No to the save question writes no settings file.
    EXPECT_FALSE(std::filesystem::exists(settingsFileName()));
}

TEST_F(Play, PauseMinimisesAndStopsTheClock) {
    game.driver().advance(10'000);
    const unsigned before = game.state().chronos[1].elapsedSeconds();
    // After 10 seconds at least 9 are expected, leaving one second of margin for rounding.
    EXPECT_GE(before, 9u);
    game.clickButton(command::Pause);
    ASSERT_TRUE(game.box());
    ASSERT_TRUE(game.answer(BoxResult::Yes));
    EXPECT_TRUE(winsys::isMinimised(game.mainWindow()));
    game.driver().advance(30'000);
    // While minimised, the clock gains at most one second over 30.
    EXPECT_LE(game.state().chronos[1].elapsedSeconds(), before + 1);
    game.driver().restoreFromDesktop(game.mainWindow());
    game.driver().advance(10'000);
    EXPECT_GE(game.state().chronos[1].elapsedSeconds(), before + 9);
}

TEST_F(Play, LanguageSwitchChangesTipsAndBoxes) {
    const winsys::WindowHandle save = toolbarControl(command::Save);
    // Hovering over the Save control brings up its tip, and the tip's text shows the language.
    game.driver().mouseMove(game.driver().centreOf(save));
    ASSERT_TRUE(tipControl().isVisible());
    const DynString french = tipControl().textOf(command::Save);
    EXPECT_NE(french.view().find("Enregistrer"), std::string::npos);

    game.clickButton(command::Language);
    ASSERT_TRUE(game.box());
    EXPECT_EQ(game.box()->text, "English");
    ASSERT_TRUE(game.answer(BoxResult::Ok));
    EXPECT_TRUE(game.state().english);
    EXPECT_NE(tipControl().textOf(command::Save).view().find("Save"), std::string::npos);

    game.clickButton(command::Save);
    ASSERT_TRUE(game.box());
    // The fourth argument of messageText selects English, so the box must match the English text
    // and not the French one.
    EXPECT_EQ(game.box()->text, std::string(messageText(11, {}, {}, true).view()));
    EXPECT_NE(game.box()->text, std::string(messageText(11, {}, {}, false).view()));
    game.answer(BoxResult::No);

    game.clickButton(command::Language);
    EXPECT_EQ(game.box()->text, "Français");
    game.answer(BoxResult::Ok);
    EXPECT_FALSE(game.state().english);
}

TEST_F(Play, BiggerAndSmallerStopAtTheirLimits) {
    const winsys::WindowHandle bigger = toolbarControl(command::Bigger);
    const winsys::WindowHandle smaller = toolbarControl(command::Smaller);
    EXPECT_FALSE(winsys::isEnabled(smaller));
    const int width40 = winsys::windowRect(game.mainWindow()).width();
    // Each Bigger click adds 10 to the cell size from 40 up to 70, where Bigger becomes disabled.
    // Smaller is disabled again at 40, and the window width returns to its first value.
    for (int expected : {50, 60, 70}) {
        game.clickButton(command::Bigger);
        EXPECT_EQ(game.state().cellSize, expected);
        EXPECT_EQ(game.grid().stepSize(), expected);
    }
    EXPECT_FALSE(winsys::isEnabled(bigger));
    EXPECT_GT(winsys::windowRect(game.mainWindow()).width(), width40);
    for (int expected : {60, 50, 40}) {
        game.clickButton(command::Smaller);
        EXPECT_EQ(game.state().cellSize, expected);
    }
    EXPECT_FALSE(winsys::isEnabled(smaller));
    EXPECT_EQ(winsys::windowRect(game.mainWindow()).width(), width40);
}

TEST_F(Play, SwitchingSlotsAsksAndReloadsSavedProgress) {
    PaintedGrid& g = game.grid();
    const std::vector<int> solution = game.solution();
    const int c = firstEmptyCell(g);
    game.pressKey(winsys::key::Digit0 + solution[c]);
    game.clickCell(c);
    game.clickButton(command::Save);
    ASSERT_TRUE(game.answer(BoxResult::Yes));
    // An unsaved move after the save.
    int d = c + 1;
    while (d <= g.cellCount() && !g.isEmpty(d)) ++d;
    game.pressKey(winsys::key::Digit0 + solution[d]);
    game.clickCell(d);

    game.clickButton(command::Slot2);
    ASSERT_TRUE(game.box());
    EXPECT_NE(game.box()->text.find("2"), std::string::npos);
    // Answering No keeps slot 1 and its unsaved move.
    ASSERT_TRUE(game.answer(BoxResult::No));
    EXPECT_EQ(game.state().currentSlot, 1);
    EXPECT_EQ(g.value(d), solution[d]);

    game.clickButton(command::Slot2);
    ASSERT_TRUE(game.answer(BoxResult::Yes));
    EXPECT_EQ(game.state().currentSlot, 2);
    EXPECT_EQ(g.idText(), std::string_view(game.state().catalogue.slotId(2).view()));
    // Switching slots starts with an empty move history.
    EXPECT_EQ(game.state().history.count(), 0);

    // The slot in play asks the other question; back on slot 1 the saved move is there and the
    // unsaved one is not.
    game.clickButton(command::Slot2);
    ASSERT_TRUE(game.box());
    // Choosing the slot already in play asks message 5 with the slot number.
    EXPECT_EQ(game.box()->text, std::string(messageText(5, "2").view()));
    game.answer(BoxResult::No);
    game.clickButton(command::Slot1);
    ASSERT_TRUE(game.answer(BoxResult::Yes));
    // Slot 1 is loaded from the save, so the saved move at c is there and the unsaved move at d is
    // gone.
    EXPECT_EQ(g.value(c), solution[c]);
    EXPECT_EQ(g.value(d), 0);
}

TEST_F(Play, MarkedHexagonsAreDrawnAtTheirOwnCentres) {
    PaintedGrid& g = game.grid();
    const Canvas& canvas = drawingCanvas();
    const int size = game.state().cellSize;
    // The left corner of the outline drawn around a touching hexagon.
    auto cornerOf = [&](int p) {
        const PixelPoint centre = g.pointPositionOfName(g.touchingList().lineAt(p));
        // The corner is one cell size left of the centre, on the same row.
        return winsys::Point{canvas.originX() + centre.x - size, canvas.originY() - centre.y};
    };
    // Marks are positions in the touching list, not hexagon numbers: pick one whose hexagon
    // record (if any) lies elsewhere, with its corner inside the visible window.
    int p = 0;
    for (int q = g.touchingHexagonCount(); q >= 1 && p == 0; --q) {
        const PixelPoint centre = g.pointPositionOfName(g.touchingList().lineAt(q));
        // Only positions whose hexagon record is missing or has a different centre are used, so a
        // mark drawn at hexagon q's centre would fail the colour check.
        const bool elsewhere = q > g.hexagonCount() || g.centreX(q) != centre.x || g.centreY(q) != centre.y;
        const winsys::Point corner = cornerOf(q);
        // kInvalidColour means the point lies outside the window's shape, where the outline colour
        // cannot be read.
        if (elsewhere && game.pixelAt(corner) != winsys::kInvalidColour && corner.x > kGridAreaLeft) p = q;
    }
    ASSERT_GT(p, 0);
    game.driver().leftClick(game.touchingHexagonPoint(p));
    ASSERT_EQ(game.state().hexagonMarks[0], p);
    EXPECT_EQ(game.pixelAt(cornerOf(p)), 0x0000FFu) << "newest in red";

    const int other = p == 1 ? 2 : 1;
    game.driver().leftClick(game.touchingHexagonPoint(other));
    // The new mark takes slot 0 and the earlier one moves to slot 1.
    EXPECT_EQ(game.state().hexagonMarks[1], p);
    EXPECT_EQ(game.pixelAt(cornerOf(p)), 0x00FF00u) << "previous in green";
    // Clicking the newest again clears all of them.
    game.driver().leftClick(game.touchingHexagonPoint(other));
    EXPECT_EQ(game.state().hexagonMarks, (std::array<std::int16_t, 3>{0, 0, 0}));
    EXPECT_NE(game.pixelAt(cornerOf(p)), 0x00FF00u);
}

TEST_F(Play, InformationSequenceStopsAtTheFirstCancel) {
    // The message ids the Information sequence shows, in order.
    const std::vector<int> pages = {7, 15, 14, 3, 13};
    // Cancel on each page in turn ends the sequence there.
    for (size_t stop = 0; stop <= pages.size(); ++stop) {
        SCOPED_TRACE(stop);
        game.clickButton(command::Information);
        for (size_t i = 0; i < stop; ++i) {
            ASSERT_TRUE(game.box());
            ASSERT_TRUE(game.answer(BoxResult::Ok));
        }
        ASSERT_TRUE(game.box());
        if (stop == pages.size()) {
            // The last page is the scroll notice, with OK only.
            EXPECT_EQ(game.box()->text, std::string(messageText(2).view()));
            EXPECT_EQ(game.box()->buttons, std::vector<BoxResult>{BoxResult::Ok});
            game.answer(BoxResult::Ok);
        } else {
            const std::string expected =
                pages[stop] == 7 ? std::string(messageText(7, game.grid().idText(), intText(game.grid().cellCount())).view())
                                 : std::string(messageText(pages[stop]).view());
            EXPECT_EQ(game.box()->text, expected);
            game.answer(BoxResult::Cancel);
        }
        EXPECT_FALSE(game.box());
    }
}

TEST_F(Play, SixSixesTurnTheLinkOverlayOn) {
    for (int i = 1; i <= 5; ++i) {
        game.pressKey(winsys::key::Digit0 + 6);
        game.pressKey(winsys::key::Numpad0 + 6);  // one selection per handled message: 2 per round
    }
    // Five rounds of two presses turn the overlay on.
    EXPECT_TRUE(game.state().linkOverlay);
    game.pressKey(winsys::key::Digit0 + 3);
    EXPECT_FALSE(game.state().linkOverlay);
    // A digit other than 6 turns the overlay off and resets the count of sixes.
    EXPECT_EQ(game.state().sixCount, 0);
    for (int i = 1; i <= 5; ++i) game.clickSelector(6);
    EXPECT_FALSE(game.state().linkOverlay) << "five is not six";
    game.clickSelector(6);
    // By the selector, only the sixth click in a row turns the overlay on.
    EXPECT_TRUE(game.state().linkOverlay);
}

TEST_F(Play, ChronometerTextIsPaddedToLookCentred) {
    game.driver().advance(200);
    // Texts are padded with leading spaces: "   0s" at the start and " 1mn 15s" after 75 seconds.
    EXPECT_EQ(winsys::windowText(game.state().chronoField), "   0s");
    game.driver().advance(75'000);
    EXPECT_EQ(winsys::windowText(game.state().chronoField), " 1mn 15s");
}

TEST_F(Play, RulesPagesLeaveTheGameAsItWas) {
    PaintedGrid& g = game.grid();
    const std::vector<int> solution = game.solution();
    std::vector<int> placed;
    for (int c = 1; c <= g.cellCount() && placed.size() < 2; ++c) {
        if (!g.isEmpty(c)) continue;
        game.pressKey(winsys::key::Digit0 + solution[c]);
        game.clickCell(c);
        placed.push_back(c);
    }
    game.clickButton(command::Undo);
    game.driver().advance(4'000);
    const unsigned seconds = game.state().chronos[1].elapsedSeconds();
    const DynString progress = g.progressText();

    game.clickButton(command::Rules);
    EXPECT_TRUE(game.state().isMode(modeRules));
    EXPECT_FALSE(winsys::windowShape(game.mainWindow())) << "the pages show the whole window";
    EXPECT_EQ(winsys::clientRect(game.mainWindow()).size(), (winsys::Size{800, 600}));
    EXPECT_FALSE(winsys::isVisible(toolbarControl(command::Save)));
    for (int page = 1; page <= lastRulesPage; ++page) {
        // Each page shows its picture and its texts over the cyan page.
        const winsys::ComposedImage image = game.driver().image(game.mainWindow());
        int cyan = 0, other = 0;
        // Samples every 7th pixel from y = 40. Only the non-cyan count is checked, to show that
        // the page's picture and texts were drawn.
        for (int y = 40; y < image.height(); y += 7)
            for (int x = 10; x < image.width(); x += 7) (image.colour(x, y) == 0xFFFF00u ? cyan : other)++;
        EXPECT_GT(other, 1000) << "page " << page;
        image.writePng(folder.path() + "/../rules-page-" + std::to_string(page) + ".png");
        if (page < lastRulesPage) game.clickButton(command::NextPage);
    }
    EXPECT_EQ(game.state().rulesPage, lastRulesPage);
    // The NextPage control is hidden on the last page.
    EXPECT_FALSE(winsys::isVisible(toolbarControl(command::NextPage)));
    for (int page = lastRulesPage - 1; page >= 1; --page) game.clickButton(command::PreviousPage);
    EXPECT_EQ(game.state().rulesPage, 1);
    game.driver().advance(30'000);
    // With the pages shown, 30 virtual seconds leave the chronometer unchanged.
    EXPECT_EQ(game.state().chronos[1].elapsedSeconds(), seconds) << "the clock stops in the pages";

    game.clickButton(command::ReturnToGrid);
    EXPECT_TRUE(game.state().isMode(modePlaying));
    EXPECT_EQ(g.progressText(), progress);
    EXPECT_EQ(g.value(placed[0]), solution[placed[0]]);
    EXPECT_EQ(g.value(placed[1]), 0);
    // The history survives the rules pages, so the undone placement can still be redone.
    EXPECT_TRUE(winsys::isEnabled(toolbarControl(command::Redo)));
    game.clickButton(command::Redo);
    EXPECT_EQ(g.value(placed[1]), solution[placed[1]]);
    EXPECT_TRUE(winsys::windowShape(game.mainWindow()));
    game.driver().advance(3'000);
    // At least 2 of the 3 seconds must count, which shows the clock runs again on the grid.
    EXPECT_GE(game.state().chronos[1].elapsedSeconds(), seconds + 2);
}

TEST_F(Play, RulesWithoutASlotReturnToTheStart) {
    // Sets the state directly: no slot and one recorded placement. Returning from the rules must
    // then go to the start mode and clear the history.
    game.driver().call([] {
        app().currentSlot = 0;
        app().history.record(MoveHistory::kPlacement, 1, 1);
    });
    game.clickButton(command::Rules);
    EXPECT_TRUE(game.state().isMode(modeRules));
    game.clickButton(command::ReturnToGrid);
    EXPECT_TRUE(game.state().isMode(modeStart));
    EXPECT_EQ(game.state().history.count(), 0);
}

TEST_F(Play, QuitAsksFirst) {
    game.clickButton(command::Quit);
    ASSERT_TRUE(game.box());
    // Answering No keeps the program running, and quit() then still ends it with code 0.
    ASSERT_TRUE(game.answer(BoxResult::No));
    EXPECT_FALSE(game.driver().hasEnded());
    EXPECT_TRUE(game.quit());
}

}  // namespace
}  // namespace tamblo::test
