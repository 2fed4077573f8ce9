// Grid descriptions, one entry a line: whatever the lines hold, the grid built from them is
// consistent: numbered cells and hexagons that refer only to each other, a symmetric peer
// relation, hit tests that find the cells where they are drawn, and a progress text that reads
// back to the same game.
#include <string>

#include "foundation/text_lines.h"
#include "fuzz_check.h"
#include "model/hex_grid.h"

using namespace tamblo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TextLines description;
    std::string_view rest = fuzz::textOf(data, size);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        description.append(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }

    HexGrid grid;
    grid.setfromgrivecdef(description);
    grid.setLevelPercentage(100);
    grid.prepare();
    grid.buildPeerTable();
    grid.recomputeCandidates();

    const int n = grid.cellCount();
    FUZZ_CHECK(n == grid.cellList().count());
    FUZZ_CHECK(grid.hexagonCount() == grid.fullHexagonCount() + grid.partialHexagonCount());
    FUZZ_CHECK(grid.cellRecord(n + 1) == nullptr);
    for (int c = 1; c <= n; ++c) {
        FUZZ_CHECK(grid.cellIndex(grid.cellName(c)) == c);
        if (c > 1) FUZZ_CHECK(std::string_view(grid.cellName(c - 1)) < std::string_view(grid.cellName(c)));
        FUZZ_CHECK(grid.value(c) >= 0 && grid.value(c) <= 6);
        FUZZ_CHECK(grid.candidates(c) >= 0 && grid.candidates(c) <= kAllDigits);
        for (int i = 0; i < PeerTable::kMaxPeers; ++i) {
            const int p = grid.peer(c, i);
            FUZZ_CHECK(p >= 0 && p <= n && p != c);
            if (p == 0) continue;
            bool back = false;
            for (int j = 0; j < PeerTable::kMaxPeers; ++j) back = back || grid.peer(p, j) == c;
            FUZZ_CHECK(back);
        }
    }
    for (int h = 1; h <= grid.hexagonCount(); ++h) {
        FUZZ_CHECK(grid.hexagonName(h) != nullptr);
        int present = 0;
        for (int k = 0; k < 6; ++k) {
            const int c = grid.hexagonCell(h, k);
            FUZZ_CHECK(c >= 0 && c <= n);
            present += c > 0 ? 1 : 0;
        }
        FUZZ_CHECK(h <= grid.fullHexagonCount() ? present == 6 : present >= 3 && present < 6);
    }
    FUZZ_CHECK(grid.hexagonName(grid.hexagonCount() + 1) == nullptr);

    // A cell is found at its own centre (or one drawn at the very same point).
    for (int c = 1; c <= n && c <= 64; ++c) {
        const int hit = grid.cellAt(grid.x(c), grid.y(c));
        FUZZ_CHECK(hit >= 1 && hit <= n && grid.x(hit) == grid.x(c) && grid.y(hit) == grid.y(c));
    }

    // Marks on every third empty cell: the progress text brings back exactly this game.
    for (int c = 1; c <= n; c += 3)
        if (grid.isEmpty(c)) grid.setMarks(c, c % 64);
    const std::string progress = grid.progressText().str();
    std::vector<int> values, marks;
    for (int c = 1; c <= n; ++c) {
        values.push_back(grid.value(c));
        marks.push_back(grid.marks(c));
    }
    grid.clearAllMarks();
    grid.applyProgress(progress);
    grid.replayPendingEntries();
    for (int c = 1; c <= n; ++c) {
        FUZZ_CHECK(grid.value(c) == values[static_cast<size_t>(c - 1)]);
        FUZZ_CHECK(grid.marks(c) == marks[static_cast<size_t>(c - 1)]);
    }
    FUZZ_CHECK(grid.progressText().str() == progress);
    return 0;
}
