// Progress texts applied to a puzzle of the catalogue, as the game does with a saved game: the
// first byte chooses the puzzle, the rest is the text. Whatever the text, no cell beyond the
// grid's last one is touched, the given digits stay, no hexagon holds a digit twice, and the
// progress text of the result brings back the same game.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "foundation/text_lines.h"
#include "fuzz_check.h"
#include "library/catalogue.h"
#include "model/hex_grid.h"

using namespace tamblo;

namespace {

// A puzzle loaded once, as the catalogue loads it and the painting prepares it, with the digits
// its level gives.
struct Puzzle {
    HexGrid grid;
    std::vector<int> givens;  // by cell number, 0 where the level gives nothing
};

std::vector<std::unique_ptr<Puzzle>>& puzzles() {
    static std::vector<std::unique_ptr<Puzzle>> list = [] {
        std::vector<std::unique_ptr<Puzzle>> out;
        BuiltInCatalogue catalogue;
        for (int i = 1; i <= catalogue.count(); ++i) {
            auto p = std::make_unique<Puzzle>();
            TextLines description;
            FUZZ_CHECK(catalogue.loadIntoGrid(p->grid, description, catalogue.idAt(i)));
            p->grid.prepare();
            p->givens.push_back(0);
            for (int c = 1; c <= p->grid.cellCount(); ++c)
                p->givens.push_back(p->grid.isGiven(c) ? p->grid.value(c) : 0);
            out.push_back(std::move(p));
        }
        return out;
    }();
    return list;
}

// The puzzle as a fresh load leaves it (only the givens, no marks), the progress text applied as
// the game applies a saved one, then prepared for painting, which replays the text's digits.
// Loading anew for every input would spend the run on building the same grid again.
void loadWithProgress(Puzzle& puzzle, std::string_view text) {
    HexGrid& grid = puzzle.grid;
    grid.returnToGivens();
    grid.clearAllMarks();
    grid.recomputeCandidates();
    grid.applyProgress(text);
    grid.prepare();
}

void checkGame(const HexGrid& grid, const Puzzle& puzzle) {
    const int n = grid.cellCount();
    FUZZ_CHECK(n + 1 == static_cast<int>(puzzle.givens.size()));
    FUZZ_CHECK(grid.cellRecord(n + 1) == nullptr);
    for (int c = 1; c <= n; ++c) {
        const int v = grid.value(c);
        FUZZ_CHECK(v >= 0 && v <= 6);
        FUZZ_CHECK(grid.marks(c) >= 0 && grid.marks(c) <= kAllDigits);
        const int given = puzzle.givens[static_cast<size_t>(c)];
        FUZZ_CHECK(grid.isGiven(c) == (given != 0));
        if (given != 0) FUZZ_CHECK(v == given);
        if (v == 0) continue;
        for (int i = 0; i < PeerTable::kMaxPeers; ++i) FUZZ_CHECK(grid.value(grid.peer(c, i)) != v || grid.peer(c, i) == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    Puzzle& puzzle = *puzzles()[data[0] % puzzles().size()];
    HexGrid& grid = puzzle.grid;
    const std::string_view text = fuzz::textOf(data + 1, size - 1);

    loadWithProgress(puzzle, text);
    checkGame(grid, puzzle);

    // What the game would save now reads back to the same game.
    const std::string saved = grid.progressText().str();
    std::vector<int> values, marks;
    for (int c = 1; c <= grid.cellCount(); ++c) {
        values.push_back(grid.value(c));
        marks.push_back(grid.marks(c));
    }
    loadWithProgress(puzzle, saved);
    checkGame(grid, puzzle);
    for (int c = 1; c <= grid.cellCount(); ++c) {
        FUZZ_CHECK(grid.value(c) == values[static_cast<size_t>(c - 1)]);
        // Marks show and are saved on empty cells only; a filled cell may keep hidden ones.
        if (grid.isEmpty(c)) FUZZ_CHECK(grid.marks(c) == marks[static_cast<size_t>(c - 1)]);
    }
    FUZZ_CHECK(grid.progressText().str() == saved);
    return 0;
}
