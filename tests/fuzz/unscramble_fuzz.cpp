// Scrambled texts of any bytes and length: unscrambling gives a text of the same length, moves
// printable characters only among themselves, lets every other byte through, and undoes the
// scrambling the compiler applies (done here at run time, step by step as the header states).
#include <algorithm>
#include <array>
#include <string>

#include "fuzz_check.h"
#include "platform/unscramble.h"

using namespace tamblo;

namespace {

bool printable(unsigned char c) { return c >= scrambling::kFirst && c < scrambling::kFirst + scrambling::kSpan; }

// Gather the odd positions then the even ones, reverse both halves, undo the substitution.
std::string scrambleAtRunTime(const std::string& readable) {
    const size_t L = readable.size();
    std::string gathered;
    if (L >= 2) {
        for (size_t p = 1; p < L; p += 2) gathered.push_back(readable[p]);
        for (size_t p = 0; p < L; p += 2) gathered.push_back(readable[p]);
    } else {
        gathered = readable;
    }
    if (L >= 3) {
        std::reverse(gathered.begin(), gathered.begin() + static_cast<std::ptrdiff_t>(L / 2));
        std::reverse(gathered.begin() + static_cast<std::ptrdiff_t>(L / 2), gathered.end());
    }
    for (char& c : gathered) c = static_cast<char>(scrambling::restore(static_cast<unsigned char>(c)));
    return gathered;
}

std::array<int, 256> histogramOfOthers(const std::string& s, int& printables) {
    std::array<int, 256> h{};
    printables = 0;
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (printable(c)) ++printables;
        else ++h[c];
    }
    return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The stored texts are C strings: the text ends at the first NUL.
    const std::string_view bytes = fuzz::textOf(data, size);
    const std::string scrambledText(bytes.substr(0, bytes.find('\0')));

    const std::string readable = unscramble(scrambledText.c_str());
    FUZZ_CHECK(readable.size() == scrambledText.size());
    FUZZ_CHECK(readable.find('\0') == std::string::npos);
    int printablesIn = 0, printablesOut = 0;
    FUZZ_CHECK(histogramOfOthers(scrambledText, printablesIn) == histogramOfOthers(readable, printablesOut));
    FUZZ_CHECK(printablesIn == printablesOut);
    FUZZ_CHECK(scrambleAtRunTime(readable) == scrambledText);
    // The compiler's scrambling of a known text comes back too.
    static const std::string known = unscramble(scrambled("Tamblo: \xC3\xA9t\xC3\xA9, 1-6 ~"));
    FUZZ_CHECK(known == "Tamblo: \xC3\xA9t\xC3\xA9, 1-6 ~");
    FUZZ_CHECK(unscramble(nullptr).empty());
    return 0;
}
