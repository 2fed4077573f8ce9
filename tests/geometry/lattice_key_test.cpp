/*
 * Tests the integer lattice keys against the text forms. Reading a point text into a LatticeKey
 * must write back the same expanded and compact texts that LatticePoint writes, and only canonical
 * cell names may be read. The neighbourhood helpers must agree with the named offsets, the order
 * keys must sort exactly as the texts sort, and the KeyNumbers table must give the same numbers as
 * a std::map fed the same keys.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>
#include <string>

#include "geometry/lattice_point.h"
#include "geometry/lattice_key.h"

namespace tamblo {
namespace {

// The integer arithmetic must write exactly the texts the lattice vocabulary writes.
TEST(LatticeKey, WritesTheSameCanonicalFormsAsTheLatticePoint) {
    // The list covers the empty text, count digits (A9A3), non-canonical spellings such as FB, AC
    // and ACE, a cell name, a lower-case letter, a zero count and a leading digit. Whatever
    // LatticePoint makes of each of them, the key must produce the same.
    const char* texts[] = {"",     "A",   "AD",   "BE",   "CF",      "ACE",  "AC",   "AAC",   "FB",
                           "A9A3", "A9A3B", "CCD", "DDDE", "EEF",    "FFA",   "A2F",  "CDDD",  "ECC",
                           "BBBBBDDDDDDDF", "F9E9", "E2A5", "AB:AF", "C3x", "A0B", "3A"};
    for (const char* t : texts) {
        LatticePoint point;
        point.read(t);
        LatticeKey key;
        readPointText(t, key);
        EXPECT_EQ(expandedText(key), point.expandedText().str()) << t;
        EXPECT_EQ(compactText(key), point.compactText().str()) << t;
    }
}

TEST(LatticeKey, ReadsOnlyCanonicalCellNames) {
    struct Case {
        const char* text;
        bool ok;
        int a, b;
        Orientation o;
    };
    // Only exact canonical names are read: a wrong mark (:BC), a missing colon, a trailing blank
    // and a stray '?' all fail. D:AB reads as a = -1, so D is the negative A step.
    const Case cases[] = {
        {":AB", true, 0, 0, Orientation::AB}, {"AAB:AF", true, 2, 1, Orientation::AF},
        {"D:AB", true, -1, 0, Orientation::AB}, {"A:BC", false, 0, 0, Orientation::AB},
        {"A", false, 0, 0, Orientation::AB}, {"A:AB ", false, 0, 0, Orientation::AB},
        {"A?:AB", false, 0, 0, Orientation::AB},
    };
    for (const Case& c : cases) {
        CellKey cell;
        ASSERT_EQ(readCellName(c.text, cell), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(cell.point, (LatticeKey{c.a, c.b})) << c.text;
        EXPECT_EQ(cell.orientation, c.o) << c.text;
        // Writing the key back must reproduce the input, which shows that every accepted name was
        // already canonical.
        EXPECT_EQ(cellNameText(cell), c.text);
    }
}

TEST(LatticeKey, NeighbourhoodsMatchTheNamedOffsets) {
    CellKey six[6];
    // Point A is {1,0}. Its six cells are named relative to the origin, and a set is used so that
    // the order of the six does not matter.
    cellsAroundPoint(LatticeKey{1, 0}, six);
    std::set<std::string> names;
    for (const CellKey& c : six) names.insert(cellNameText(c));
    EXPECT_EQ(names, (std::set<std::string>{"A:AB", "B:AF", ":AB", ":AF", "F:AB", "A:AF"}));

    // Every cell lies in the hexagons of its three corners, and in no other.
    LatticeKey three[3];
    hexagonsOfCell(CellKey{{0, 1}, Orientation::AF}, three);  // "B:AF": corners B, AB, A
    std::set<std::string> corners;
    for (LatticeKey p : three) {
        corners.insert(expandedText(p));
        CellKey around[6];
        cellsAroundPoint(p, around);
        // Each corner's six surrounding cells must contain B:AF exactly once, so a cell belongs to
        // the hexagons of its three corners and to no others.
        int hits = 0;
        for (const CellKey& c : around) hits += cellNameText(c) == "B:AF" ? 1 : 0;
        EXPECT_EQ(hits, 1) << expandedText(p);
    }
    EXPECT_EQ(corners, (std::set<std::string>{"B", "AB", "A"}));
}

// The sort keys must order points and cells exactly as their texts sort, prefixes and all.
TEST(LatticeKey, OrderKeysSortLikeTheTexts) {
    std::vector<CellKey> cells;
    for (int a = -12; a <= 12; ++a)
        for (int b = -12; b <= 12; ++b) {
            cells.push_back({{a, b}, Orientation::AB});
            cells.push_back({{a, b}, Orientation::AF});
        }
    // These far-off keys give long texts, which checks that the order keys still follow the text
    // order when one text is a prefix of another.
    cells.push_back({{400, -3}, Orientation::AF});
    cells.push_back({{-5000, 5001}, Orientation::AB});
    std::vector<CellKey> byKey = cells, byText = cells;
    std::sort(byKey.begin(), byKey.end(),
              [](const CellKey& x, const CellKey& y) { return cellNameOrder(x) < cellNameOrder(y); });
    std::sort(byText.begin(), byText.end(),
              [](const CellKey& x, const CellKey& y) { return cellNameText(x) < cellNameText(y); });
    ASSERT_EQ(byKey.size(), byText.size());
    // Every cell in the list is distinct, so the unstable std::sort gives a single possible order
    // and the two sorted lists can be compared position by position.
    for (size_t i = 0; i < byKey.size(); ++i) ASSERT_EQ(cellNameText(byKey[i]), cellNameText(byText[i])) << i;

    std::vector<LatticeKey> points;
    for (const CellKey& c : cells)
        if (c.orientation == Orientation::AB) points.push_back(c.point);
    std::sort(points.begin(), points.end(),
              [](LatticeKey x, LatticeKey y) { return expandedOrder(x) < expandedOrder(y); });
    // Strictly increasing texts also show that no two of these points share an expanded text.
    for (size_t i = 1; i < points.size(); ++i)
        ASSERT_LT(expandedText(points[i - 1]), expandedText(points[i])) << i;
}

// The flat table against a reference map: first numbers stay, points near each other and far
// apart, both orientations, growth past the reserved size.
TEST(LatticeKey, KeyNumbersFindWhatWasInserted) {
    KeyNumbers<CellKey> table;
    std::map<std::pair<std::pair<int, int>, int>, int> reference;
    std::mt19937 rng(9);
    // Reserving room for only 10 entries before 5000 inserts forces the table to grow many times.
    table.reserve(10);
    for (int i = 1; i <= 5000; ++i) {
        // Two keys in three come from a 80-wide square where repeats are common, and the third
        // from a 120000-wide one, so both found keys and new keys are exercised.
        const int spread = i % 3 == 0 ? 60000 : 40;
        CellKey key{{static_cast<int>(rng() % (2 * spread)) - spread, static_cast<int>(rng() % (2 * spread)) - spread},
                    rng() % 2 ? Orientation::AB : Orientation::AF};
        // insert keeps the first number given for a key, as map::emplace does. The two must
        // therefore agree on whether each key was new and on the number it holds.
        auto [number, added] = table.insert(key, i);
        auto [it, refAdded] = reference.emplace(std::make_pair(std::make_pair(key.point.a, key.point.b),
                                                               key.orientation == Orientation::AF ? 1 : 0), i);
        ASSERT_EQ(added, refAdded) << i;
        ASSERT_EQ(number, it->second) << i;
    }
    EXPECT_EQ(table.size(), reference.size());
    for (const auto& [k, number] : reference) {
        CellKey key{{k.first.first, k.first.second}, k.second ? Orientation::AF : Orientation::AB};
        EXPECT_EQ(table.find(key), number);
        // A key moved a million steps along b is absent, and find reports that as 0, which is
        // never a stored number because numbers start at 1.
        CellKey other{key.point.plus({0, 1000000}), key.orientation};
        EXPECT_EQ(table.find(other), 0);
    }
    // After clear the default key is gone. Inserting it with 7 counts as new, while the same point
    // with AF is still absent, so the orientation is part of the key.
    table.clear();
    EXPECT_EQ(table.find(CellKey{}), 0);
    EXPECT_TRUE(table.insert(CellKey{}, 7).second);
    EXPECT_EQ(table.find(CellKey{}), 7);
    EXPECT_EQ(table.find(CellKey{{0, 0}, Orientation::AF}), 0);
}

}  // namespace
}  // namespace tamblo
