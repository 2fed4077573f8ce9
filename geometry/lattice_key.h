// Integer lattice coordinates behind the name lists of the model and the geometry.
//
// The grid keeps its points and cells as canonical texts in sorted lists, but deriving a grid
// (and its outline lists) adds offsets to thousands of names. Doing that by rewriting texts would cost a parse and a
// rewrite per neighbour, so the model reads every name once into two axial counts (steps along
// A and along B), does the neighbourhood arithmetic on integers, and writes the canonical
// expanded text only for names that end up in a list. The texts written here are exactly the
// normalised expanded forms of the lattice vocabulary.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/lattice_point.h"

namespace tamblo {

// A lattice point as a·A + b·B (C = B − A, D = −A, E = −B, F = A − B).
struct LatticeKey {
    int a = 0;
    int b = 0;

    friend bool operator==(const LatticeKey&, const LatticeKey&) = default;
    LatticeKey plus(LatticeKey o) const { return {a + o.a, b + o.b}; }
};

struct CellKey {
    LatticeKey point;
    Orientation orientation = Orientation::AB;

    friend bool operator==(const CellKey&, const CellKey&) = default;
};

// Unit step of direction k (0 = A … 5 = F).
LatticeKey directionStep(int k);

// Reads a point text the way LatticePoint does: a letter A–F adds one step, a digit 1–9 adds d − 1
// further steps in the direction of the letter before it, any other byte ends the text; counts
// saturate at 32767 per direction. Returns the number of bytes read.
int readPointText(std::string_view text, LatticeKey& point);

// Reads a whole point text short enough that no step count can saturate (at most 9 steps per
// byte): adding offsets to such a point is plain addition, and its canonical expanded text is
// expandedText of the key. False when the text does not read to its end or is longer.
bool readPlainPoint(std::string_view text, LatticeKey& point);

// Reads a cell name "P:AB" or "P:AF" (suffix in either case, nothing after it). False when the
// text is not such a name.
bool readCellName(std::string_view text, CellKey& cell);

// Normalised step counts: at most two non-zero, in neighbouring directions (the one normal form
// of the lattice vocabulary, which LatticePoint uses too).
void normalisedCounts(LatticeKey p, int counts[6]);

// Canonical texts.
std::string expandedText(LatticeKey p);
void appendExpandedText(LatticeKey p, std::string& out);
std::string compactText(LatticeKey p);
std::string cellNameText(const CellKey& c);
void appendCellNameText(const CellKey& c, std::string& out);

// The six cells around a point, in the order P:AB, (P+C):AF, (P+D):AB, (P+D):AF, (P+E):AB, P:AF.
void cellsAroundPoint(LatticeKey p, CellKey out[6]);
// The three points whose hexagons hold a cell: P, P+A and P+B (AB) or P+F (AF).
void hexagonsOfCell(const CellKey& c, LatticeKey out[3]);

// Sort keys that order points, and cells, exactly as their canonical expanded texts sort (byte
// order, which is the lists' case-ignoring order for these upper-case names), without writing
// the texts: names of large grids are long and share long prefixes.
std::uint64_t expandedOrder(LatticeKey p);
std::uint64_t cellNameOrder(const CellKey& c);

// Sorts keys into the order of their names (order: expandedOrder or cellNameOrder), each order
// key computed once.
template <typename Key, typename Order>
void sortByNameOrder(std::vector<Key>& keys, Order order) {
    std::vector<std::pair<std::uint64_t, Key>> keyed;
    keyed.reserve(keys.size());
    for (const Key& k : keys) keyed.emplace_back(order(k), k);
    std::sort(keyed.begin(), keyed.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = keyed[i].second;
}

// Exact 64-bit codes of points and cells. Coordinates read from texts stay far inside ±2^30
// (at most 32767 steps per direction), where the codes are distinct.
inline std::uint64_t keyCode(LatticeKey p) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.a)) << 32) | static_cast<std::uint32_t>(p.b);
}
inline std::uint64_t keyCode(const CellKey& c) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.point.a)) << 33) |
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.point.b)) << 1) |
           (c.orientation == Orientation::AF ? 1u : 0u);
}

// Positive numbers by point or cell, in one flat table probed linearly: the derivation looks up
// every cell of every hexagon, and chained hash nodes cost a cache miss each.
template <typename Key>
class KeyNumbers {
public:
    void clear() {
        slots_.clear();
        used_ = 0;
    }
    void reserve(std::size_t count) {
        std::size_t capacity = 16;
        while (capacity < count * 2) capacity <<= 1;
        if (capacity > slots_.size()) rehash(capacity);
    }
    // The number of the key, 0 when absent.
    int find(const Key& key) const {
        if (slots_.empty()) return 0;
        const std::uint64_t code = keyCode(key);
        for (std::size_t i = slotOf(code);; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.number == 0) return 0;
            if (s.code == code) return s.number;
        }
    }
    // Stores the number unless the key has one; returns the key's number and whether it was new.
    std::pair<int, bool> insert(const Key& key, int number) {
        if ((used_ + 1) * 2 > slots_.size()) rehash(slots_.empty() ? 16 : slots_.size() * 2);
        const std::uint64_t code = keyCode(key);
        for (std::size_t i = slotOf(code);; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.number == 0) {
                s.code = code;
                s.number = number;
                ++used_;
                return {number, true};
            }
            if (s.code == code) return {s.number, false};
        }
    }
    std::size_t size() const { return used_; }

private:
    struct Slot {
        std::uint64_t code = 0;
        int number = 0;  // 0: free
    };
    std::size_t slotOf(std::uint64_t code) const {
        return static_cast<std::size_t>((code * 0x9E3779B97F4A7C15ULL) >> shift_);
    }
    void rehash(std::size_t capacity) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(capacity, Slot{});
        mask_ = capacity - 1;
        shift_ = 64;
        for (std::size_t c = capacity; c > 1; c >>= 1) --shift_;
        for (const Slot& s : old) {
            if (s.number == 0) continue;
            std::size_t i = slotOf(s.code);
            while (slots_[i].number != 0) i = (i + 1) & mask_;
            slots_[i] = s;
        }
    }
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    unsigned shift_ = 64;
    std::size_t used_ = 0;
};

}  // namespace tamblo
