/*
 * Tests the text-based neighbourhood helpers of the hexagon grid and the outline builders that use
 * them. A point is a string of direction letters A to F, a cell is a point plus :AB or :AF, and an
 * edge is a point plus one of A, B or C. Fixed offset tables and small exact cases pin down the
 * results. Random cells and random sets of hexagons then check properties that must hold for any
 * input: corner and neighbour relations, gaps and outer cells that split the free ring cells, and
 * segments that cover every edge once in maximal runs. The last tests require the lattice path and
 * the text-rewrite path of cornerLists and outlineLists to give identical lines.
 */
#include "geometry/neighbourhoods.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "geometry/lattice_point.h"

namespace tamblo {
namespace {

using Lines = std::vector<std::string>;

// Appends the strings in their given order, keeping any duplicates.
TextLines listOf(const Lines& lines) {
    TextLines list;
    for (const auto& l : lines) list.append(l);
    return list;
}

// The cell list a grid of these hexagons has: every cell of every hexagon.
TextLines cellsOf(const TextLines& hexagons) {
    // Neighbouring hexagons share cells, so sortUnique keeps one line per cell, just as a grid's
    // own cell list would.
    TextLines cells;
    for (const auto& h : hexagons.lines())
        for (const auto& c : cellsAroundNames(h)) cells.append(c);
    cells.sortUnique();
    return cells;
}

// Turns a comma-ended table text such as ":AB,C:AF," into its items. popItem moves the next item
// from rest into item, and the loop ends once rest is empty.
Lines split(const DynString& commaText) {
    Lines items;
    DynString rest(commaText.view()), item;
    while (rest.notEmpty()) {
        item.popItem(rest);
        items.push_back(item.str());
    }
    return items;
}

// Canonical name of the unit edge that leaves point in the direction A, B or C, for example the
// rewrite of "A:B" for edgeAt("A", 'B').
std::string edgeAt(const std::string& point, char direction) {
    return canonicalEdge('D', point + ":" + direction).str();
}

// ---- Tables ----

TEST(Neighbourhoods, OffsetTablesAreBuiltByRotation) {
    // Starting from the origin's six cells, the ring table lists 18 cells (6, then 12). Spokes are
    // the six edges that meet at the centre, and the perimeter is the six edges around the
    // hexagon.
    EXPECT_EQ(cellsAroundTable().str(), ":AB,C:AF,D:AB,D:AF,E:AB,:AF,");
    EXPECT_EQ(ringTable().str(),
              "B:AF,C:AB,CD:AF,DE:AB,E:AF,F:AB,"
              "A:AB,A:AF,BC:AF,B:AB,CD:AB,CC:AF,DD:AF,DD:AB,EE:AB,DE:AF,F:AF,EF:AB,");
    EXPECT_EQ(spokesTable().str(), ":A,:B,:C,D:A,E:B,F:C,");
    EXPECT_EQ(perimeterTable().str(), "C:A,D:B,E:C,E:A,F:B,A:C,");
    // The offset lists must hold the same items, in the same order, as the comma texts.
    EXPECT_EQ(split(ringTable()), ringOffsets());
    EXPECT_EQ(split(cellsAroundTable()), cellsAroundOffsets());
    EXPECT_EQ(spokeOffsets().size(), 6u);
    EXPECT_EQ(perimeterOffsets().size(), 6u);
}

// ---- Cells around, corners, edge neighbours ----

struct NameCase {
    const char* input;
    const char* expected;
};

TEST(Neighbourhoods, CellsCornersAndEdgeNeighbours) {
    // A leading X, blanks and lower case are all ignored, and DA cancels back to the origin,
    // giving the origin's own cells.
    const NameCase around[] = {
        {"", ":AB,C:AF,D:AB,D:AF,E:AB,:AF,"},
        {"A", "A:AB,B:AF,:AB,:AF,F:AB,A:AF,"},
        {"XA", "A:AB,B:AF,:AB,:AF,F:AB,A:AF,"},
        {" xA", "A:AB,B:AF,:AB,:AF,F:AB,A:AF,"},
        {"DA", ":AB,C:AF,D:AB,D:AF,E:AB,:AF,"},
    };
    for (const auto& c : around) EXPECT_EQ(cellsAround(c.input).str(), c.expected) << c.input;

    // Corners come as a comma list. The first item is the cell's own point, and it is empty for
    // the origin.
    const NameCase cornerCases[] = {
        {":AB", ",A,B,"},
        {"B:AF", "B,AB,A,"},
        {"AA:ab", "AA,AAA,AAB,"},  // the ending compares ignoring case
        {"AB", ",A,F,"},           // no colon: P is "" and the cell is taken as AF
        {"", ",A,F,"},
    };
    for (const auto& c : cornerCases) EXPECT_EQ(corners(c.input).str(), c.expected) << c.input;

    // An AB cell's edge neighbours are AF cells and the other way round. "x" has no colon and
    // reads like :AF, just as "AB" does in the corner cases.
    const NameCase neighbourCases[] = {
        {":AB", ":AF,B:AF,C:AF,"},
        {":AF", ":AB,E:AB,F:AB,"},
        {"A:AB", "A:AF,AB:AF,B:AF,"},
        {"x", ":AB,E:AB,F:AB,"},
    };
    for (const auto& c : neighbourCases) EXPECT_EQ(edgeNeighbours(c.input).str(), c.expected) << c.input;
}

TEST(Neighbourhoods, EdgeNeighboursShareTwoCornersBothWays) {
    std::mt19937 rng(5);
    for (int trial = 0; trial < 200; ++trial) {
        std::string p;
        // Builds a random point of zero to five letters, then makes it canonical together with a
        // random mark.
        for (int i = static_cast<int>(rng() % 6); i > 0; --i) p.push_back(static_cast<char>('A' + rng() % 6));
        std::string cell = canonicalCell('D', p + (rng() % 2 ? ":AB" : ":AF")).str();
        auto mine = cornerNames(cell);
        std::set<std::string> myCorners;
        for (const auto& c : mine) myCorners.insert(c.str());
        // Three distinct corners confirm that canonicalCell gave a proper cell.
        ASSERT_EQ(myCorners.size(), 3u) << cell;
        for (const auto& n : edgeNeighbourNames(cell)) {
            SCOPED_TRACE(cell + " / " + n.str());
            int shared = 0;
            for (const auto& c : cornerNames(n)) shared += static_cast<int>(myCorners.count(c.str()));
            // Cells that share an edge share exactly the two ends of that edge. The relation also
            // holds both ways: the cell appears once among its neighbour's neighbours.
            EXPECT_EQ(shared, 2);
            int back = 0;
            for (const auto& m : edgeNeighbourNames(n)) back += m.str() == cell;
            EXPECT_EQ(back, 1);
        }
        // The cell is one of the six cells around each of its corners.
        for (const auto& c : mine) {
            auto six = cellsAroundNames(c);
            EXPECT_EQ(std::count_if(six.begin(), six.end(), [&](const DynString& s) { return s.str() == cell; }), 1);
        }
    }
}

TEST(Neighbourhoods, CountOwnCellsAndNameIndex) {
    // The list has a lower-case name, a duplicated A:AB and a line that is no cell name at all.
    // size counts distinct names, so 6 lines give 5.
    TextLines cells = listOf({":ab", "C:AF", "D:AB", "A:AB", "A:AB", "ZZZ"});
    NameIndex index(cells);
    EXPECT_EQ(index.size(), 5);
    // indexOf returns the 1-based line number in the list, or 0 when the name is absent.
    EXPECT_EQ(index.indexOf(":AB"), 1);  // ignoring case
    EXPECT_EQ(index.indexOf("a:ab"), 4);  // the first of equal lines
    EXPECT_EQ(index.indexOf("ZZZ"), 6);
    EXPECT_EQ(index.indexOf("E:AB"), 0);
    EXPECT_EQ(index.indexOf(""), 0);
    EXPECT_EQ(index.indexOf(std::string(10000, 'A')), 0);

    // countOwnCells counts how many of a point's six cells are in the list. The origin owns :AB,
    // C:AF and D:AB, which makes 3. The leading X is ignored, and the indexed form agrees with the
    // list form.
    EXPECT_EQ(countOwnCells("", cells), 3);
    EXPECT_EQ(countOwnCells("", index), 3);
    EXPECT_EQ(countOwnCells("X", index), 3);
    EXPECT_EQ(countOwnCells("A", cells), 2);  // A:AB and :AB
    EXPECT_EQ(countOwnCells("A", index), 2);
    EXPECT_EQ(countOwnCells("BB", index), 0);

    TextLines empty;
    EXPECT_EQ(countOwnCells("", empty), 0);
    EXPECT_EQ(countOwnCells("", NameIndex(empty)), 0);
    // Rebuilding from an empty list must drop everything the first build held.
    index.build(empty);
    EXPECT_EQ(index.indexOf(":AB"), 0);
}

// ---- Corner lists ----

struct CornerCase {
    const char* name;
    Lines hexagons;
    Lines gaps;
    // A value of 0 means the outer list's length is not checked for that case.
    int outerCount;
};

TEST(Outlines, CornerListsFindEnclosedGaps) {
    // One hexagon at the origin has 18 free ring cells and none of them are enclosed. A ring of
    // six hexagons around the origin leaves the origin hexagon's six cells enclosed as gaps.
    const CornerCase cases[] = {
        {"none", {}, {}, 0},
        {"one hexagon", {""}, {}, 18},
        {"two neighbours", {"", "AB"}, {}, 0},
        {"ring of six", {"AB", "BC", "CD", "DE", "EF", "AF"}, {":AB", ":AF", "C:AF", "D:AB", "D:AF", "E:AB"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextLines hexagons = listOf(c.hexagons);
        TextLines cells = cellsOf(hexagons);
        // The outputs start with stale contents, so the exact comparisons below show that
        // cornerLists replaces its outputs instead of appending to them.
        TextLines gaps = listOf({"stale"}), outer = listOf({"stale"});
        cornerLists(hexagons, cells, gaps, outer);
        EXPECT_EQ(gaps.lines(), c.gaps);
        if (c.outerCount > 0) {
            EXPECT_EQ(outer.count(), c.outerCount);
        }

        // Every free ring cell is in exactly one list, and no outer cell has a gap beside it.
        NameIndex cellIndex(cells);
        // Free ring cells are ring cells of any hexagon that are not grid cells. Equal sets
        // together with equal counts show that gaps and outer split them with no overlap and no
        // repeats.
        std::set<std::string> free;
        for (const auto& h : hexagons.lines())
            for (const auto& r : ringOffsets()) {
                std::string name = canonicalCell('D', h + r).str();
                if (!cellIndex.contains(name)) free.insert(name);
            }
        std::set<std::string> both(gaps.lines().begin(), gaps.lines().end());
        both.insert(outer.lines().begin(), outer.lines().end());
        EXPECT_EQ(both, free);
        EXPECT_EQ(static_cast<size_t>(gaps.count() + outer.count()), free.size());
        NameIndex gapIndex(gaps);
        // No outer cell may share an edge with a gap cell.
        for (const auto& o : outer.lines())
            for (const auto& n : edgeNeighbourNames(o)) EXPECT_FALSE(gapIndex.contains(n.view())) << o;
    }
}

TEST(Outlines, OneHexagonsOuterListIsItsRing) {
    TextLines hexagons = listOf({""});
    TextLines gaps, outer;
    cornerLists(hexagons, cellsOf(hexagons), gaps, outer);
    // Sorted the same way as the output, so that the two line lists compare in order.
    TextLines ring = listOf(ringOffsets());
    ring.sortUnique();
    EXPECT_EQ(outer.lines(), ring.lines());
    EXPECT_TRUE(gaps.isEmpty());
}

// ---- Outline lists ----

struct OutlineCase {
    const char* name;
    Lines hexagons;
    Lines inner;
    Lines boundary;
};

TEST(Outlines, InnerAndBoundarySegments) {
    // A segment is a start point, a colon and a run of one edge letter. One hexagon gives three
    // inner spokes of two edges each (D:AA runs from D through the centre to A) and six single
    // boundary edges.
    const OutlineCase cases[] = {
        {"none", {}, {}, {}},
        {"one hexagon", {""}, {"D:AA", "E:BB", "F:CC"}, {"C:A", "E:A", "D:B", "F:B", "A:C", "E:C"}},
        {"two neighbours",
         {"", "AB"},
         {"B:AA", "D:AA", "A:BB", "E:BB", "A:C", "AA:CC", "F:CC"},
         {"A:A", "BB:A", "C:A", "E:A", "AA:B", "B:B", "D:B", "F:B", "AAB:C", "E:C"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextLines inner = listOf({"stale"}), boundary = listOf({"stale"});
        outlineLists(listOf(c.hexagons), inner, boundary);
        EXPECT_EQ(inner.lines(), c.inner);
        EXPECT_EQ(boundary.lines(), c.boundary);
    }
}

TEST(Outlines, TouchingHexagonsJoinTheirSpokes) {
    TextLines inner, boundary;
    outlineLists(listOf({"", "AA"}), inner, boundary);
    // The centres "" and AA are two steps apart along A, so their A spokes line up. D:AAAA runs
    // from D to AAA and covers both, and the shorter D:AA must not appear on its own.
    EXPECT_NE(inner.indexOf("D:AAAA"), 0);
    EXPECT_EQ(inner.indexOf("D:AA"), 0);
}

// Splits segments into their unit edges, checking that each is a straight run.
std::map<std::string, int> unitEdges(const TextLines& segments) {
    // Walks each segment one unit edge at a time and counts each edge's canonical name. The checks
    // reject a missing colon, an empty run, mixed letters and any letter outside A to C.
    std::map<std::string, int> edges;
    for (const auto& s : segments.lines()) {
        size_t colon = s.find(':');
        EXPECT_NE(colon, std::string::npos) << s;
        std::string point = s.substr(0, colon), letters = s.substr(colon + 1);
        EXPECT_FALSE(letters.empty()) << s;
        EXPECT_EQ(letters.find_first_not_of(letters[0]), std::string::npos) << s;
        EXPECT_TRUE(letters[0] >= 'A' && letters[0] <= 'C') << s;
        for (char d : letters) {
            ++edges[edgeAt(point, d)];
            // Moves to the next point by appending the step letter and rewriting the result
            // canonically.
            point = canonicalCell('D', point + d).str();
        }
    }
    return edges;
}

// Whatever the hexagons, the two lists hold every spoke and perimeter edge once, boundary exactly
// when it lies on one hexagon's perimeter only, in runs that cannot be merged further.
TEST(Outlines, SegmentsCoverEveryEdgeOnceAndAreMaximal) {
    std::mt19937 rng(21);
    const char* letters = "ABCDEF";
    for (int trial = 0; trial < 40; ++trial) {
        std::set<std::string> centres;
        // One to twelve centres, each a canonical point of up to four letters. The set drops any
        // repeats.
        int n = 1 + static_cast<int>(rng() % 12);
        for (int i = 0; i < n; ++i) {
            std::string p;
            for (int j = static_cast<int>(rng() % 5); j > 0; --j) p.push_back(letters[rng() % 6]);
            centres.insert(canonicalCell('D', p).str());
        }
        TextLines hexagons;
        for (const auto& c : centres) hexagons.append(c);
        TextLines inner, boundary;
        outlineLists(hexagons, inner, boundary);

        // Reference data: every spoke edge of every hexagon, and how many hexagons have each
        // perimeter edge on their outline.
        std::map<std::string, int> perimeterUses;
        std::set<std::string> spokes;
        for (const auto& h : centres) {
            for (const auto& o : spokeOffsets()) spokes.insert(canonicalEdge('D', h + o).str());
            for (const auto& o : perimeterOffsets()) ++perimeterUses[canonicalEdge('D', h + o).str()];
        }
        auto in = unitEdges(inner), out = unitEdges(boundary);
        // An inner edge is either a spoke or a perimeter edge shared by two hexagons. A boundary
        // edge lies on exactly one perimeter and is not a spoke. Each edge appears exactly once
        // across the two lists.
        for (const auto& [e, k] : in) {
            EXPECT_EQ(k, 1) << e;
            EXPECT_EQ(out.count(e), 0u) << e;
            EXPECT_TRUE(spokes.count(e) || perimeterUses[e] == 2) << e;
        }
        for (const auto& [e, k] : out) {
            EXPECT_EQ(k, 1) << e;
            EXPECT_TRUE(!spokes.count(e) && perimeterUses[e] == 1) << e;
        }
        // Together the two lists hold every spoke and every perimeter edge, with nothing left
        // over.
        EXPECT_EQ(in.size() + out.size(), [&] {
            std::set<std::string> all(spokes);
            for (const auto& [e, k] : perimeterUses) all.insert(e);
            return all.size();
        }());
        // starts holds each segment's start point plus its letter. If a segment's end point plus
        // its letter is also a start, the two runs could be joined, so that lookup must fail.
        for (const TextLines* list : {&inner, &boundary}) {
            std::set<std::string> starts;
            for (const auto& s : list->lines()) starts.insert(s.substr(0, s.find(':')) + s.back());
            for (const auto& s : list->lines()) {
                size_t colon = s.find(':');
                // The end point is the start with the run's letters appended; for example, D:AA
                // ends at A.
                std::string end = canonicalCell('D', s.substr(0, colon) + s.substr(colon + 1)).str();
                EXPECT_EQ(starts.count(end + s.back()), 0u) << "mergeable " << s;
            }
        }
    }
}

TEST(Outlines, RingOfSixOutlinesTheHole) {
    // The six hexagons around an empty origin hexagon. The origin's perimeter edges must be
    // boundary edges, and the origin's spokes must not be inner edges.
    TextLines hexagons = listOf({"AB", "BC", "CD", "DE", "EF", "AF"});
    TextLines inner, boundary;
    outlineLists(hexagons, inner, boundary);
    auto out = unitEdges(boundary);
    for (const auto& o : perimeterOffsets()) EXPECT_EQ(out.count(canonicalEdge('D', o).str()), 1u) << o;
    auto in = unitEdges(inner);
    for (const auto& o : spokeOffsets()) EXPECT_EQ(in.count(canonicalEdge('D', o).str()), 0u) << o;
}

// Hexagon lists of plain point texts are worked out on lattice coordinates; a leading blank, which
// the canonical rewrite skips, sends the same points through the rewrite of texts. Both must give
// the very same lines in the same order.
std::vector<std::pair<std::string, Lines>> pathFixtures() {
    // The named fixtures cover neighbours, lined-up spokes, holes, repeats and non-canonical
    // spellings such as A9A3 and ACE.
    std::vector<std::pair<std::string, Lines>> fixtures = {
        {"one hexagon", {""}},
        {"two neighbours", {"", "AB"}},
        {"touching centres", {"", "AA"}},
        {"ring with a gap", {"AB", "BC", "CD", "DE", "EF", "AF"}},
        {"ring with a gap in another direction", {"A", "C", "E", "AAB", "CCD", "EEF", "AAF", "BCC", "DEE"}},
        {"unsorted, duplicated, other spellings", {"A9A3", "BA", "ACE", "AB", "F2", "EEEE", "A9A3", "C3D"}},
    };
    // Every other lattice point along A in a hexagon-shaped region, as the large puzzles are laid.
    Lines region;
    // a steps by 2, so centres along A are two apart as in the touching-centres case, and |a+b| ≤
    // 9 gives a hexagon-shaped region. A or D letters write a and B or E write b, so a=-3, b=2
    // becomes DDDBB before the rewrite.
    for (int a = -9; a <= 9; a += 2)
        for (int b = -9; b <= 9; ++b)
            if (std::abs(a + b) <= 9) {
                std::string p;
                p.append(static_cast<size_t>(a > 0 ? a : 0), 'A').append(static_cast<size_t>(a < 0 ? -a : 0), 'D');
                p.append(static_cast<size_t>(b > 0 ? b : 0), 'B').append(static_cast<size_t>(b < 0 ? -b : 0), 'E');
                region.push_back(canonicalCell('D', p).str());
            }
    fixtures.emplace_back("region", region);
    std::mt19937 rng(5);
    for (int trial = 0; trial < 20; ++trial) {
        Lines random;
        // Each random fixture has 1 to 30 points of 0 to 8 letters, left in their raw,
        // non-canonical spelling.
        for (int i = 1 + static_cast<int>(rng() % 30); i > 0; --i) {
            std::string p;
            for (int j = static_cast<int>(rng() % 9); j > 0; --j) p.push_back("ABCDEF"[rng() % 6]);
            random.push_back(p);
        }
        fixtures.emplace_back("random " + std::to_string(trial), random);
    }
    return fixtures;
}

TEST(Outlines, PlainPointsGiveWhatTheTextRewriteGives) {
    for (const auto& [name, hexagons] : pathFixtures()) {
        SCOPED_TRACE(name);
        Lines blanked;
        for (const auto& h : hexagons) blanked.push_back(" " + h);
        TextLines inner, boundary, textInner, textBoundary;
        outlineLists(listOf(hexagons), inner, boundary);
        outlineLists(listOf(blanked), textInner, textBoundary);
        EXPECT_EQ(inner.lines(), textInner.lines());
        EXPECT_EQ(boundary.lines(), textBoundary.lines());
        // Every fixture has at least one hexagon, so neither list may be empty.
        EXPECT_TRUE(inner.notEmpty() && boundary.notEmpty());
    }
}

// The same for the corner lists; lower-case cell names, which only the comparison of texts
// accepts, also take the rewrite. Some fixtures lose cells, so that free ring cells lie inside.
TEST(Outlines, CornerListsOfPlainPointsGiveWhatTheTextRewriteGives) {
    std::mt19937 rng(8);
    for (const auto& [name, hexagons] : pathFixtures()) {
        for (bool holes : {false, true}) {
            SCOPED_TRACE(name + (holes ? " with holes" : ""));
            TextLines all = cellsOf(listOf(hexagons));
            Lines cells, lower;
            for (const auto& c : all.lines()) {
                // When holes is set, a quarter of the cells are dropped on average.
                if (holes && rng() % 4 == 0) continue;
                cells.push_back(c);
                std::string l = c;
                for (char& ch : l) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                lower.push_back(l);
            }
            Lines blanked;
            for (const auto& h : hexagons) blanked.push_back(" " + h);
            TextLines gaps, outer, textGaps, textOuter, lowerGaps, lowerOuter;
            // Three runs are compared: plain points with the cells, blanked points with the cells,
            // and plain points with lower-case cells. All three must give the same gaps and outer
            // lists.
            cornerLists(listOf(hexagons), listOf(cells), gaps, outer);
            cornerLists(listOf(blanked), listOf(cells), textGaps, textOuter);
            cornerLists(listOf(hexagons), listOf(lower), lowerGaps, lowerOuter);
            EXPECT_EQ(gaps.lines(), textGaps.lines());
            EXPECT_EQ(outer.lines(), textOuter.lines());
            EXPECT_EQ(gaps.lines(), lowerGaps.lines());
            EXPECT_EQ(outer.lines(), lowerOuter.lines());
            EXPECT_TRUE(outer.notEmpty());
        }
    }
}

TEST(Outlines, BadInputIsAbsorbed) {
    // Texts that are not proper points: lower case, a 10000-letter point, two colons, repeated
    // empty lines and control bytes. The builders must still return non-empty lists.
    TextLines hexagons = listOf({"zz", std::string(10000, 'A'), "A:B:C", "", "", "\x01\xff"});
    TextLines inner, boundary, gaps, outer;
    outlineLists(hexagons, inner, boundary);
    cornerLists(hexagons, TextLines(), gaps, outer);
    EXPECT_TRUE(inner.notEmpty());
    EXPECT_TRUE(boundary.notEmpty());
    EXPECT_TRUE(outer.notEmpty());
    TextLines none;
    // Empty input must clear the outputs left over from the calls above.
    cornerLists(none, none, gaps, outer);
    outlineLists(none, inner, boundary);
    EXPECT_TRUE(gaps.isEmpty() && outer.isEmpty() && inner.isEmpty() && boundary.isEmpty());
}

}  // namespace
}  // namespace tamblo
