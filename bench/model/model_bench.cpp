// Deriving synthetic grids of growing size, and the cell hit test on the largest.
//
// The grids are hexagon centres on every other lattice point (every other step along A) of a
// hexagon-shaped region, with a definition digit and a percentage for every cell, as a catalogue
// puzzle has them. Deriving one means reading its description, building its peer table and
// preparing it for painting. BM_DerivationGrowth times the three sizes side by side and reports
// how the cost grows from one size to the next ten times larger.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>

#include "foundation/text_lines.h"
#include "model/hex_grid.h"
#include "geometry/lattice_key.h"

namespace tamblo {
namespace {

int hexDistance(int a, int b) {
    int c = -a - b;
    int m = a < 0 ? -a : a;
    if ((b < 0 ? -b : b) > m) m = b < 0 ? -b : b;
    if ((c < 0 ? -c : c) > m) m = c < 0 ? -c : c;
    return m;
}

// About `target` hexagons; the exact count is reported by the benchmark.
TextLines syntheticDescription(int target) {
    for (int r = 1;; ++r) {
        TextLines d;
        for (int a = -r; a <= r; ++a)
            for (int b = -r; b <= r; ++b)
                if (hexDistance(a, b) <= r && (a % 2) == 0) d.append("X" + compactText(LatticeKey{a, b}));
        if (d.count() < target / 2) continue;  // about as many hexagons again become full between them
        // Definition entries for every cell, written the way the catalogue writes them.
        HexGrid grid;
        grid.setfromgrivecdef(d);
        for (int c = 1; c <= grid.cellCount(); ++c) {
            std::string name = grid.cellName(c);
            CellKey key;
            readCellName(name, key);
            std::string entry = compactText(key.point);
            entry += grid.isAB(c) ? "W" : "V";
            entry += static_cast<char>('J' + c % 6);
            entry += "A%";
            entry += std::to_string(75 + 5 * (c % 6));
            d.append(entry);
        }
        return d;
    }
}

// The measured work: the grid built from its description, its peers and everything a paint needs.
void derive(HexGrid& grid, const TextLines& description) {
    grid.setfromgrivecdef(description);
    grid.buildPeerTable();
    grid.prepare();
    benchmark::DoNotOptimize(grid.peer(1, 0));
}

void BM_DeriveAndPrepare(benchmark::State& state) {
    const TextLines description = syntheticDescription(static_cast<int>(state.range(0)));
    int hexagons = 0;
    int cells = 0;
    for (auto _ : state) {
        state.PauseTiming();  // making and dropping the grid object is not part of the work
        auto grid = std::make_unique<HexGrid>();
        state.ResumeTiming();
        derive(*grid, description);
        state.PauseTiming();
        hexagons = grid->fullHexagonCount();
        cells = grid->cellCount();
        grid.reset();
        state.ResumeTiming();
    }
    state.counters["full_hexagons"] = hexagons;
    state.counters["cells"] = cells;
}
BENCHMARK(BM_DeriveAndPrepare)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// The three sizes in one run, each iteration timing every size three times in a row (the first
// run after another size starts with cold caches); the counters are the best time of each size
// (a shared machine only ever adds time) in milliseconds, the full hexagon
// counts, and the growth of the time from one size to the next: growth_500 = ms_500 / ms_50 and
// growth_5000 = ms_5000 / ms_500, to be set beside the growth of the hexagon counts.
void BM_DerivationGrowth(benchmark::State& state) {
    const int targets[3] = {50, 500, 5000};
    TextLines descriptions[3];
    for (int i = 0; i < 3; ++i) descriptions[i] = syntheticDescription(targets[i]);
    double best[3] = {1e30, 1e30, 1e30};
    int hexagons[3] = {0, 0, 0};
    for (auto _ : state) {
        for (int run = 0; run < 9; ++run) {
            const int i = run / 3;
            auto grid = std::make_unique<HexGrid>();
            const auto start = std::chrono::steady_clock::now();
            derive(*grid, descriptions[i]);
            const auto stop = std::chrono::steady_clock::now();
            best[i] = std::min(best[i], std::chrono::duration<double, std::milli>(stop - start).count());
            hexagons[i] = grid->fullHexagonCount();
        }
    }
    state.counters["ms_50"] = best[0];
    state.counters["ms_500"] = best[1];
    state.counters["ms_5000"] = best[2];
    state.counters["hexagons_50"] = hexagons[0];
    state.counters["hexagons_500"] = hexagons[1];
    state.counters["hexagons_5000"] = hexagons[2];
    state.counters["growth_500"] = best[1] / best[0];
    state.counters["growth_5000"] = best[2] / best[1];
    state.counters["hexagon_growth_500"] = static_cast<double>(hexagons[1]) / hexagons[0];
    state.counters["hexagon_growth_5000"] = static_cast<double>(hexagons[2]) / hexagons[1];
}
BENCHMARK(BM_DerivationGrowth)->Unit(benchmark::kMillisecond);

// The same without the outline lists that the painting asks for, to tell the two costs apart.
void BM_DeriveWithoutOutlines(benchmark::State& state) {
    const TextLines description = syntheticDescription(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = std::make_unique<HexGrid>();
        state.ResumeTiming();
        grid->setfromgrivecdef(description);
        grid->buildPeerTable();
        grid->buildTouchingList();
        grid->computePositions();
        grid->applyLevelIfNeeded();
        benchmark::DoNotOptimize(grid->value(1));
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeriveWithoutOutlines)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_CellAt(benchmark::State& state) {
    HexGrid grid;
    grid.setfromgrivecdef(syntheticDescription(5000));
    grid.prepare();
    const GridRect bounds = grid.cellBounds();
    std::mt19937 random(3);
    std::vector<std::pair<int, int>> points(1024);
    for (auto& p : points)
        p = {bounds.left + static_cast<int>(random() % static_cast<unsigned>(bounds.right - bounds.left)),
             bounds.bottom + static_cast<int>(random() % static_cast<unsigned>(bounds.top - bounds.bottom))};
    grid.cellAt(0, 0);  // builds the index
    size_t i = 0;
    for (auto _ : state) {
        const auto& p = points[i++ & 1023];
        benchmark::DoNotOptimize(grid.cellAt(p.first, p.second));
    }
    state.counters["cells"] = grid.cellCount();
}
BENCHMARK(BM_CellAt);

}  // namespace
}  // namespace tamblo
