// Entries of a grid description read one at a time: every field stays in its range, the names the
// item gives are canonical cell and point names, and an item is fully reset by the next read.
#include <string>

#include "fuzz_check.h"
#include "geometry/cell_item.h"
#include "geometry/lattice_point.h"
#include "model/hex_grid.h"

using namespace tamblo;

namespace {

bool endsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view entry = fuzz::textOf(data, size);

    // A reused item first holds another entry: nothing of it may survive the read.
    static CellItem reused;
    reused.read("XAB2VQN%77");
    reused.read(entry);
    CellItem item;
    item.read(entry);

    FUZZ_CHECK(item.value() >= 0 && item.value() <= 6);
    FUZZ_CHECK(item.value() == 0 || item.cellMark());
    FUZZ_CHECK(!item.alternate() || item.value() > 0);
    for (char c : item.pointText().view()) FUZZ_CHECK((c >= 'A' && c <= 'F') || (c >= '0' && c <= '9'));

    const std::string centre = item.centreText().str();
    const std::string cell = item.cellText().str();
    FUZZ_CHECK(item.hexagonCentre() || centre.empty());  // the origin's name is empty
    FUZZ_CHECK(cell.empty() != item.cellMark());
    if (item.cellMark()) {
        FUZZ_CHECK(endsWith(cell, item.orientation() == Orientation::AB ? ":AB" : ":AF"));
        // The cell name is a point and an orientation: the canonical rewrite leaves it as it is.
        FUZZ_CHECK(canonicalCell(kExpandedForm, cell).str() == cell);
    }
    if (item.hexagonCentre()) FUZZ_CHECK(canonicalCell(kExpandedForm, centre).str() == centre);

    FUZZ_CHECK(reused.hexagonCentre() == item.hexagonCentre() && reused.cellMark() == item.cellMark() &&
               reused.value() == item.value() && reused.percentage() == item.percentage() &&
               reused.stateLetter() == item.stateLetter() && reused.alternate() == item.alternate() &&
               reused.pointText().str() == item.pointText().str() && reused.cellText().str() == cell &&
               reused.centreText().str() == centre);

    // An entry the grid accepts always names something.
    if (HexGrid::isWellFormedEntry(entry)) {
        CellItem trimmed;
        std::string_view t = entry;
        while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
        while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
        trimmed.read(t);
        FUZZ_CHECK(trimmed.hexagonCentre() || trimmed.cellMark());
    }
    return 0;
}
