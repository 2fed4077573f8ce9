#include "geometry/lattice_key.h"

namespace tamblo {

namespace {

constexpr LatticeKey kSteps[6] = {{1, 0}, {0, 1}, {-1, 1}, {-1, 0}, {0, -1}, {1, -1}};

}  // namespace

LatticeKey directionStep(int k) { return kSteps[((k % 6) + 6) % 6]; }

int readPointText(std::string_view text, LatticeKey& point) {
    int counts[6] = {0, 0, 0, 0, 0, 0};
    int selected = -1;
    int used = 0;
    // Below this length no count can reach the saturation (at most 9 steps per byte), so the
    // names of a grid are read without the check on every byte.
    constexpr size_t kUnsaturated = kMaxSteps / 9;
    if (text.size() < kUnsaturated) {
        // Expanded names are runs of one letter: each run is counted in one tight loop.
        const size_t n = text.size();
        size_t i = 0;
        while (i < n) {
            const char c = text[i];
            const unsigned k = static_cast<unsigned>(c - 'A');
            if (k < 6) {
                size_t j = i + 1;
                while (j < n && text[j] == c) ++j;
                selected = static_cast<int>(k);
                counts[k] += static_cast<int>(j - i);
                i = j;
            } else if (c >= '1' && c <= '9') {
                if (selected >= 0) counts[selected] += c - '1';
                ++i;
            } else {
                break;
            }
        }
        used = static_cast<int>(i);
    } else {
        for (char c : text) {
            int k = directionIndex(c);
            if (k >= 0) {
                selected = k;
                counts[k] += 1;
            } else if (c >= '1' && c <= '9') {
                if (selected >= 0) counts[selected] += c - '1';
            } else {
                break;
            }
            if (selected >= 0 && counts[selected] > kMaxSteps) counts[selected] = kMaxSteps;
            ++used;
        }
    }
    point = {};
    for (int k = 0; k < 6; ++k) {
        point.a += counts[k] * kSteps[k].a;
        point.b += counts[k] * kSteps[k].b;
    }
    return used;
}

bool readPlainPoint(std::string_view text, LatticeKey& point) {
    constexpr size_t kLongest = 3000;
    return text.size() <= kLongest && readPointText(text, point) == static_cast<int>(text.size());
}

bool readCellName(std::string_view text, CellKey& cell) {
    size_t colon = text.find(':');
    if (colon == std::string_view::npos || text.size() != colon + 3) return false;
    LatticeKey p;
    if (readPointText(text.substr(0, colon), p) != static_cast<int>(colon)) return false;
    char first = text[colon + 1];
    char second = text[colon + 2];
    if (first != 'A' && first != 'a') return false;
    if (second == 'B' || second == 'b') cell.orientation = Orientation::AB;
    else if (second == 'F' || second == 'f') cell.orientation = Orientation::AF;
    else return false;
    cell.point = p;
    return true;
}

void normalisedCounts(LatticeKey p, int counts[6]) {
    for (int k = 0; k < 6; ++k) counts[k] = 0;
    int a = p.a;
    int b = p.b;
    if (a >= 0 && b >= 0) {
        counts[0] = a;
        counts[1] = b;
    } else if (a < 0 && b > 0) {
        if (-a <= b) {
            counts[2] = -a;  // C = B − A
            counts[1] = b + a;
        } else {
            counts[2] = b;
            counts[3] = -a - b;
        }
    } else if (a <= 0 && b <= 0) {
        counts[3] = -a;
        counts[4] = -b;
    } else {  // a > 0, b < 0
        if (a >= -b) {
            counts[5] = -b;  // F = A − B
            counts[0] = a + b;
        } else {
            counts[5] = a;
            counts[4] = -b - a;
        }
    }
}

std::string expandedText(LatticeKey p) {
    std::string out;
    appendExpandedText(p, out);
    return out;
}

void appendExpandedText(LatticeKey p, std::string& out) {
    int counts[6];
    normalisedCounts(p, counts);
    out.reserve(out.size() + static_cast<size_t>(counts[0] + counts[1] + counts[2] + counts[3] + counts[4] + counts[5]) + 3);
    for (int k = 0; k < 6; ++k) out.append(static_cast<size_t>(counts[k]), static_cast<char>('A' + k));
}

// An expanded text is one or two runs of letters, L1^n1 L2^n2 with L1 < L2. Byte order of two such
// texts: the first letters decide (the empty text first); with the same first letter, a text of
// one run comes before any of two runs and the longer single run last; among texts of two runs a
// longer first run comes first (where the other text goes on with its second letter, this one
// still has the first), then the second letter decides and then the longer second run comes last.
// A colon after the point sorts below every letter, like the end of the text, so the same key
// orders names "P:..." by their points.
std::uint64_t expandedOrder(LatticeKey p) {
    int counts[6];
    normalisedCounts(p, counts);
    std::uint64_t letters[2] = {0, 0};
    std::uint64_t runs[2] = {0, 0};
    int found = 0;
    for (int k = 0; k < 6 && found < 2; ++k) {
        if (counts[k] <= 0) continue;
        letters[found] = static_cast<std::uint64_t>(k + 1);
        runs[found] = static_cast<std::uint64_t>(counts[k]);
        ++found;
    }
    constexpr std::uint64_t kRunBits = 20;  // counts stay below 6 * 32767 < 2^18
    constexpr std::uint64_t kRunMask = (std::uint64_t{1} << kRunBits) - 1;
    const std::uint64_t second = found == 2 ? 1 : 0;
    const std::uint64_t firstRun = second != 0 ? kRunMask - (runs[0] & kRunMask) : (runs[0] & kRunMask);
    std::uint64_t key = letters[0];
    key = (key << 1) | second;
    key = (key << kRunBits) | firstRun;
    key = (key << 3) | letters[1];
    key = (key << kRunBits) | (runs[1] & kRunMask);
    return key;
}

std::uint64_t cellNameOrder(const CellKey& c) {
    return (expandedOrder(c.point) << 1) | (c.orientation == Orientation::AF ? 1u : 0u);
}

std::string compactText(LatticeKey p) {
    int counts[6];
    normalisedCounts(p, counts);
    std::string out;
    for (int k = 0; k < 6; ++k) {
        for (int c = counts[k]; c > 0;) {
            int d = c < 9 ? c : 9;
            out.push_back(static_cast<char>('A' + k));
            if (d > 1) out.push_back(static_cast<char>('0' + d));
            c -= d;
        }
    }
    return out;
}

std::string cellNameText(const CellKey& c) {
    std::string out;
    appendCellNameText(c, out);
    return out;
}

void appendCellNameText(const CellKey& c, std::string& out) {
    appendExpandedText(c.point, out);
    out.append(c.orientation == Orientation::AB ? ":AB" : ":AF");
}

void cellsAroundPoint(LatticeKey p, CellKey out[6]) {
    const LatticeKey c = p.plus(kSteps[2]);
    const LatticeKey d = p.plus(kSteps[3]);
    const LatticeKey e = p.plus(kSteps[4]);
    out[0] = {p, Orientation::AB};
    out[1] = {c, Orientation::AF};
    out[2] = {d, Orientation::AB};
    out[3] = {d, Orientation::AF};
    out[4] = {e, Orientation::AB};
    out[5] = {p, Orientation::AF};
}

void hexagonsOfCell(const CellKey& c, LatticeKey out[3]) {
    out[0] = c.point;
    out[1] = c.point.plus(kSteps[0]);
    out[2] = c.point.plus(c.orientation == Orientation::AB ? kSteps[1] : kSteps[5]);
}

}  // namespace tamblo
