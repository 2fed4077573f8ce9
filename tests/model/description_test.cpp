#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid_test_util.h"
#include "model/hex_grid.h"

namespace tamblo {
namespace {

using test::build;
using test::entries;

TEST(Description, CatalogueLineGivesOneHexagonWithItsDefinitions) {
    HexGrid grid;
    grid.setfromgrivecdef(test::loneHexagon());
    EXPECT_EQ(grid.cellCount(), 6);
    EXPECT_EQ(grid.fullHexagonCount(), 1);
    EXPECT_TRUE(grid.hasDefinitionValues());
    ASSERT_EQ(grid.definitionValues().count(), 6);
    DynString v;
    const std::pair<const char*, const char*> expected[] = {{":AB", "1,100"}, {"D:AF", "4,100"}, {":AF", "6,100"},
                                                             {"C:AF", "2,90"}, {"D:AB", "3,75"},  {"E:AB", "5,80"}};
    for (auto [name, value] : expected) {
        EXPECT_NE(grid.definitionValues().getValue(name, v), 0) << name;
        EXPECT_EQ(v, value) << name;
    }
    // Key=value lines stay in order.
    EXPECT_STREQ(grid.definitionValues().lineAt(1), ":AB=1,100");
    EXPECT_STREQ(grid.definitionValues().lineAt(6), "E:AB=5,80");
}

TEST(Description, LaterEntryForTheSameCellWins) {
    HexGrid grid;
    build(grid, {"AWLA%75", "AWNA%90"});
    EXPECT_EQ(grid.cellCount(), 1);
    ASSERT_EQ(grid.definitionValues().count(), 1);
    EXPECT_STREQ(grid.definitionValues().lineAt(1), "A:AB=5,90");
}

TEST(Description, EntryForms) {
    struct Case {
        const char* entry;
        int cells, full;
        const char* definition;  // expected definition line, or null for none
    };
    const Case cases[] = {
        {"XA2BWPJ", 6, 1, "AAB:AB=1,0"},  // centre and one of its cells
        {"A2BWJK%60", 1, 0, "AAB:AB=1,60"},
        {"A2B:AF", 1, 0, nullptr},
        {"XA2B", 6, 1, nullptr},
        {"xa2b", 6, 1, nullptr},
        {"  XA  ", 6, 1, nullptr},
        {":AB%100", 1, 0, nullptr},
        {"X%100", 6, 1, nullptr},
        {"A9A3VSA%-5", 1, 0, "AAAAAAAAAAAA:AF=4,-5"},
        {"BW" "QZ", 1, 0, "B:AB=2,0"},
        {"AA\t\t WMA\t", 1, 0, "AA:AB=4,0"},  // an entry called well formed builds its cell
    };
    for (const Case& c : cases) {
        HexGrid grid;
        grid.setfromgrivecdef(entries({c.entry}));
        EXPECT_EQ(grid.cellCount(), c.cells) << c.entry;
        EXPECT_EQ(grid.fullHexagonCount(), c.full) << c.entry;
        if (c.definition) {
            ASSERT_EQ(grid.definitionValues().count(), 1) << c.entry;
            EXPECT_STREQ(grid.definitionValues().lineAt(1), c.definition);
        } else {
            EXPECT_EQ(grid.definitionValues().count(), 0) << c.entry;
            EXPECT_FALSE(grid.hasDefinitionValues());
        }
    }
}

// Broken entries add nothing; the rest of the description still builds.
TEST(Description, MalformedEntriesAddNothing) {
    const char* bad[] = {"",        "   ",     "A2B",     "XYZ",    "XA2B:AX", "W",       "WJ",
                         "WJ%60",   "A0B:AB",  "X2",      "XA%",    "XA%-",    "XA%1x",   ":AC",
                         "#note",   "\xff\x01", "XA2BWJK%60junk", "A2B?WJA", "AW1A",   "XA B"};
    HexGrid baseline;
    build(baseline, {"XD", "EVLA%80"});
    for (const char* entry : bad) {
        EXPECT_FALSE(HexGrid::isWellFormedEntry(entry)) << entry;
        HexGrid grid;
        grid.setfromgrivecdef(entries({"XD", entry, "EVLA%80"}));
        EXPECT_EQ(grid.cellCount(), baseline.cellCount()) << entry;
        EXPECT_EQ(grid.hexagonCount(), baseline.hexagonCount()) << entry;
        EXPECT_EQ(grid.definitionValues().count(), 1) << entry;
    }
    EXPECT_TRUE(HexGrid::isWellFormedEntry("XA2BWPJ"));
}

// Names are written from integer keys and their definitions sorted by order keys; a point text too
// long for a key takes the rewrite of texts for all of them. Both ways must give the same lists.
TEST(Description, LongPointTextsGiveTheSameListsAsShortSpellings) {
    const std::string longRun(3001, 'A');  // past the length read as a key
    std::string compactRun;
    for (int i = 0; i < 333; ++i) compactRun += "A9";
    compactRun += "A4";  // the same 3001 steps in a short text
    const std::vector<std::string> others = {"B:AB", "AWJA%75", "D:AF", "AABVKA%120", "BWLA%100", "XDD", "AWMA%100"};
    auto description = [&](const std::string& run) {
        TextLines d;
        d.append(run + "WNA%60");
        for (const auto& e : others) d.append(e);
        d.append("X" + run);
        d.append(run + "WOA%100");  // a later entry for the same cell wins
        return d;
    };
    HexGrid slow, fast;
    slow.setfromgrivecdef(description(longRun));
    fast.setfromgrivecdef(description(compactRun));
    EXPECT_EQ(slow.cellList().lines(), fast.cellList().lines());
    EXPECT_EQ(slow.hexagonList().lines(), fast.hexagonList().lines());
    EXPECT_EQ(slow.partialHexagonList().lines(), fast.partialHexagonList().lines());
    EXPECT_EQ(slow.definitionValues().lines(), fast.definitionValues().lines());
    const std::vector<std::string> expected = {"A:AB=4,100", longRun + ":AB=6,100", "AAB:AF=2,120", "B:AB=3,100"};
    EXPECT_EQ(fast.definitionValues().lines(), expected);
    EXPECT_EQ(fast.cellIndex(longRun + ":AB"), fast.cellList().indexOf(longRun + ":AB"));
    EXPECT_NE(fast.cellIndex(longRun + ":AB"), 0);
    // The digits reach the same cells, whether found through kept keys or by their names.
    slow.prepare();
    fast.prepare();
    ASSERT_EQ(slow.cellCount(), fast.cellCount());
    int givens = 0;
    for (int c = 1; c <= fast.cellCount(); ++c) {
        EXPECT_EQ(slow.value(c), fast.value(c)) << fast.cellName(c);
        EXPECT_EQ(slow.isGiven(c), fast.isGiven(c)) << fast.cellName(c);
        givens += fast.isGiven(c) ? 1 : 0;
    }
    EXPECT_EQ(givens, 4);
    EXPECT_EQ(fast.value(fast.cellIndex(longRun + ":AB")), 6);
}

TEST(Description, DuplicatesAreRemovedAndANewLoadReplacesTheOld) {
    HexGrid grid;
    build(grid, {"X", "X", "XAD", ":AB", "WJA"});
    EXPECT_EQ(grid.fullHexagonCount(), 1);
    EXPECT_EQ(grid.cellCount(), 6);
    build(grid, {"A:AF"});
    EXPECT_EQ(grid.cellCount(), 1);
    EXPECT_EQ(grid.hexagonCount(), 0);
    EXPECT_FALSE(grid.hasDefinitionValues());
    build(grid, {});
    EXPECT_EQ(grid.cellCount(), 0);
    EXPECT_TRUE(grid.progressText().isEmpty());
}

// A block of n by n hexagon centres, one entry each ("X" with n steps A and B at most).
TextLines hexagonBlock(int n) {
    TextLines out;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) out.append("X" + std::string(static_cast<size_t>(i), 'A') + std::string(static_cast<size_t>(j), 'B'));
    return out;
}

// Cell numbers are 16-bit: a description with more cells builds none rather than wrapped
// numbers; one within the limit keeps every peer a cell of the grid.
TEST(Description, MoreCellsThanTheLimitBuildNoGrid) {
    HexGrid tooLarge;
    tooLarge.setfromgrivecdef(hexagonBlock(130));  // about 34,000 cells
    tooLarge.setLevelPercentage(100);
    tooLarge.prepare();
    EXPECT_EQ(tooLarge.cellCount(), 0);
    EXPECT_EQ(tooLarge.hexagonCount(), 0);
    EXPECT_TRUE(tooLarge.progressText().isEmpty());

    HexGrid large;
    large.setfromgrivecdef(hexagonBlock(120));
    large.buildPeerTable();
    ASSERT_GT(large.cellCount(), 28000);
    ASSERT_LE(large.cellCount(), kMaxCellCount);
    for (int c = 1; c <= large.cellCount(); ++c)
        for (int i = 0; i < PeerTable::kMaxPeers; ++i) {
            const int p = large.peer(c, i);
            ASSERT_TRUE(p >= 0 && p <= large.cellCount() && p != c) << "cell " << c << " peer " << p;
        }
}

}  // namespace
}  // namespace tamblo
