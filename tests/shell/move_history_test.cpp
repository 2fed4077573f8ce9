/*
 * Checks MoveHistory, which keeps moves as text lines: "v<number>,<cell>" for a placement and
 * "/v<number>,<cell>" for an erasure, written as record(kind, number, cell). A cursor splits the
 * lines into undoable and redoable ones. The tests cover: an erasure cancelling its placement, old
 * erasures trimmed, redo lines dropped by a new move, undo and redo written straight into a
 * HexGrid, export and import with the cursor clamped, and parsing of damaged lines.
 */
#include "shell/move_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../model/grid_test_util.h"
#include "model/hex_grid.h"

namespace tamblo {
namespace {

std::vector<std::string> linesOf(const MoveHistory& h) { return h.lines().lines(); }

// An erasure right after the placement of the same number in the same cell removes both lines; a
// different number or cell is kept as its own line.
TEST(MoveHistory, AMoveFollowedByItsInverseLeavesNothing) {
    MoveHistory h;
    h.record(MoveHistory::kPlacement, 3, 12);
    h.record(MoveHistory::kErasure, 3, 12);
    EXPECT_TRUE(linesOf(h).empty());
    EXPECT_FALSE(h.canUndo());
    EXPECT_FALSE(h.canRedo());
    // Not an inverse: another cell or another number stays.
    h.record(MoveHistory::kPlacement, 3, 12);
    h.record(MoveHistory::kErasure, 3, 13);
    EXPECT_EQ(linesOf(h), (std::vector<std::string>{"v3,12", "/v3,13"}));
}

// An erasure stays while it is among the last three lines. Here, adding v5,3 pushes /v3,12 to
// fourth from the end, so it leaves together with v3,12, and the cursor ends at the four remaining
// lines.
TEST(MoveHistory, OldErasuresLeaveWithThePlacementsTheyUndid) {
    MoveHistory h;
    h.record(MoveHistory::kPlacement, 3, 12);
    h.record(MoveHistory::kPlacement, 4, 5);
    h.record(MoveHistory::kErasure, 3, 12);
    EXPECT_EQ(linesOf(h), (std::vector<std::string>{"v3,12", "v4,5", "/v3,12"}));
    h.record(MoveHistory::kPlacement, 1, 1);
    h.record(MoveHistory::kPlacement, 2, 2);
    // Until the erasure is older than the last three lines it stays.
    EXPECT_EQ(linesOf(h), (std::vector<std::string>{"v3,12", "v4,5", "/v3,12", "v1,1", "v2,2"}));
    h.record(MoveHistory::kPlacement, 5, 3);
    EXPECT_EQ(linesOf(h), (std::vector<std::string>{"v4,5", "v1,1", "v2,2", "v5,3"}));
    EXPECT_EQ(h.cursor(), 4);
}

// takeUndo returns the line it steps back over. Recording after two undos drops v2,2 and v3,3 and
// leaves nothing to redo.
TEST(MoveHistory, ANewMoveAfterUndosDropsTheUndoneOnes) {
    MoveHistory h;
    HexGrid grid;
    h.record(MoveHistory::kPlacement, 1, 1);
    h.record(MoveHistory::kPlacement, 2, 2);
    h.record(MoveHistory::kPlacement, 3, 3);
    EXPECT_EQ(h.takeUndo(), std::string_view("v3,3"));
    EXPECT_EQ(h.takeUndo(), std::string_view("v2,2"));
    EXPECT_TRUE(h.canRedo());
    h.record(MoveHistory::kPlacement, 4, 4);
    EXPECT_EQ(linesOf(h), (std::vector<std::string>{"v1,1", "v4,4"}));
    EXPECT_FALSE(h.canRedo());
}

// Undo and redo write values directly: with candidates set to 0, undoing the pushed erasure still
// writes 2 back. record does not touch the grid, so the test sets the placed value itself before
// undoing.
TEST(MoveHistory, UndoAndRedoWriteCellsWithoutRuleTests) {
    HexGrid grid;
    test::loadLikeCatalogue(grid, test::loneHexagon(), 1);
    grid.prepare();
    int empty = 0;
    for (int c = 1; c <= grid.cellCount() && empty == 0; ++c)
        if (grid.isEmpty(c)) empty = c;
    ASSERT_GT(empty, 0);

    MoveHistory h;
    // An erasure undone writes the number back even where the candidates would refuse it.
    grid.setCandidates(empty, 0);
    h.push("/v2," + std::to_string(empty));
    h.undoOn(grid);
    EXPECT_EQ(grid.value(empty), 2);
    h.redoOn(grid);
    EXPECT_EQ(grid.value(empty), 0);

    h.clear();
    h.record(MoveHistory::kPlacement, 5, empty);
    grid.setValue(empty, 5);
    h.undoOn(grid);
    EXPECT_EQ(grid.value(empty), 0);
    h.redoOn(grid);
    EXPECT_EQ(grid.value(empty), 5);
    // Nothing left to redo, nothing changes.
    grid.setValue(empty, 0);
    h.redoOn(grid);
    EXPECT_EQ(grid.value(empty), 0);
}

// At either end, take returns an empty line and the cursor stays where it is.
TEST(MoveHistory, TakingAtTheEndsGivesNothing) {
    MoveHistory h;
    EXPECT_TRUE(h.takeUndo().isEmpty());
    EXPECT_TRUE(h.takeRedo().isEmpty());
    EXPECT_EQ(h.cursor(), 0);
    h.push("v1,1");
    EXPECT_TRUE(h.takeRedo().isEmpty());
    EXPECT_EQ(h.cursor(), 1);
}

// exportTo replaces the backup's previous lines (the stale line is gone), returns the cursor and
// leaves the history empty. importFrom clamps the cursor into 0..count, so 9 becomes 2 and -3
// becomes 0.
TEST(MoveHistory, ExportAndImportKeepLinesAndCursor) {
    MoveHistory h;
    h.record(MoveHistory::kPlacement, 1, 1);
    h.record(MoveHistory::kPlacement, 2, 2);
    h.takeUndo();
    TextLines backup;
    backup.append("stale");
    const int cursor = h.exportTo(backup);
    EXPECT_EQ(cursor, 1);
    EXPECT_EQ(backup.lines(), (std::vector<std::string>{"v1,1", "v2,2"}));
    EXPECT_EQ(h.count(), 0);

    MoveHistory back;
    back.importFrom(cursor, backup);
    EXPECT_EQ(linesOf(back), backup.lines());
    EXPECT_EQ(back.cursor(), 1);
    EXPECT_TRUE(back.canRedo());
    // A cursor beyond the list is clamped.
    back.importFrom(9, backup);
    EXPECT_EQ(back.cursor(), 2);
    back.importFrom(-3, backup);
    EXPECT_EQ(back.cursor(), 0);
}

// Parsing never fails. Text it cannot read gives zeros, a lone "/" still sets inverse, a number
// too large for int becomes 2147483647, and a negative cell is kept as read. Undoing a line for
// cell 999 on a small grid changes nothing, but still uses up that undo step.
TEST(MoveHistory, ParsesMoveTextsAndToleratesGarbage) {
    struct Case {
        const char* text;
        bool inverse, valueMove;
        int number, cell;
    };
    const Case cases[] = {
        {"v3,12", false, true, 3, 12}, {"/v4,5", true, true, 4, 5}, {"x", false, false, 0, 0},
        {"", false, false, 0, 0},      {"/", true, false, 0, 0},    {"v99999999999,-2", false, true, 2147483647, -2},
    };
    for (const Case& c : cases) {
        const MoveHistory::Parsed p = MoveHistory::parse(c.text);
        EXPECT_EQ(p.inverse, c.inverse) << c.text;
        EXPECT_EQ(p.valueMove, c.valueMove) << c.text;
        EXPECT_EQ(p.number, c.number) << c.text;
        EXPECT_EQ(p.cell, c.cell) << c.text;
    }
    // A damaged move names a cell the grid does not have: undoing it changes nothing.
    HexGrid grid;
    test::loadLikeCatalogue(grid, test::loneHexagon(), 1);
    MoveHistory h;
    h.push("v3,999");
    h.undoOn(grid);
    EXPECT_FALSE(h.canUndo());
}

}  // namespace
}  // namespace tamblo
