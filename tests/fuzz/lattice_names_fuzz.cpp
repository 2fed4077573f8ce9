// Point, cell and edge names as they come from descriptions and saved files: reading never yields
// a negative or wrapped count, the canonical forms read back to the same point, canonical names
// are fixed points of their rewrite, and pixel positions stay in the 16-bit range.
#include <array>
#include <string>

#include "fuzz_check.h"
#include "geometry/lattice_point.h"

using namespace tamblo;

namespace {

std::array<int, kDirections> countsOf(const LatticePoint& p) {
    std::array<int, kDirections> c{};
    for (int k = 0; k < kDirections; ++k) c[static_cast<size_t>(k)] = p.count(k);
    return c;
}

bool inShortRange(int v) { return v >= -32768 && v <= 32767; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // Two bytes choose the drawing table; the rest is the name.
    const int stepSize = data[0] * 130;  // 0 .. 33150, beyond the 16-bit sizes too
    const int angle = data[1] * 3 - 360;
    const std::string_view text = fuzz::textOf(data + 2, size - 2);

    LatticePoint p;
    p.setSizeAndAngle(stepSize, angle);
    p.read(text);
    for (int k = 0; k < kDirections; ++k) FUZZ_CHECK(p.count(k) >= 0 && p.count(k) <= kMaxSteps);
    FUZZ_CHECK(inShortRange(p.pixelX()) && inShortRange(p.pixelY()));
    FUZZ_CHECK(inShortRange(p.cellCentroidX(Orientation::AB)) && inShortRange(p.cellCentroidY(Orientation::AF)));

    // Normalised: at most two directions left, and two only when they are neighbours.
    p.normalise();
    const auto normal = countsOf(p);
    int used = 0, first = -1;
    for (int k = 0; k < kDirections; ++k)
        if (normal[static_cast<size_t>(k)] > 0) {
            if (first < 0) first = k;
            ++used;
        }
    FUZZ_CHECK(used <= 2);
    if (used == 2) FUZZ_CHECK(normal[static_cast<size_t>((first + 1) % 6)] > 0 || (first == 0 && normal[5] > 0));

    // Both canonical forms read back to the same normalised point.
    const std::string compact = p.compactText().str();
    const std::string expanded = p.expandedText().str();
    for (const std::string& form : {compact, expanded}) {
        LatticePoint q;
        q.read(form);
        q.normalise();
        FUZZ_CHECK(countsOf(q) == normal);
    }
    FUZZ_CHECK(compact.size() <= expanded.size());

    // Canonical cell and edge names are fixed points, and the two forms name the same thing.
    // (A name has one colon; what a second one does to the sorted letters is left undefined.)
    const bool oneColon = text.find(':') == text.rfind(':');
    for (char mode : {kCompactForm, kExpandedForm}) {
        const DynString cell = canonicalCell(mode, text);
        const DynString edge = canonicalEdge(mode, text);
        if (oneColon) {
            FUZZ_CHECK(canonicalCell(mode, cell).str() == cell.str());
            FUZZ_CHECK(canonicalEdge(mode, edge).str() == edge.str());
        }
        DynString inPlace(text);
        canonicalCell(mode, inPlace, inPlace);
        FUZZ_CHECK(inPlace.str() == cell.str());
    }
    if (oneColon) {
        FUZZ_CHECK(canonicalCell(kExpandedForm, canonicalCell(kCompactForm, text)).str() ==
                   canonicalCell(kExpandedForm, text).str());
        FUZZ_CHECK(canonicalEdge(kExpandedForm, canonicalEdge(kCompactForm, text)).str() ==
                   canonicalEdge(kExpandedForm, text).str());
    }

    const int sum = letterSum(text, "ABCDEF");
    FUZZ_CHECK(sum >= 0 && sum <= kMaxSteps);

    // Six turns of 60 degrees bring every direction letter back, in upper case.
    std::string turned(text);
    for (int i = 0; i < 6; ++i) rotate60(turned);
    FUZZ_CHECK(turned.size() == text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char expected = (c >= 'a' && c <= 'f') ? static_cast<char>(c - 'a' + 'A') : c;
        FUZZ_CHECK(turned[i] == expected);
    }
    return 0;
}
