// The settings file as the game finds it on disk, whatever it holds: the line reader gives clean
// lines, the settings reader keeps every value in its range (and the defaults when the file holds
// no key at all), and what the game then writes reads back to the same settings.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/environment.h"
#include "foundation/text_lines.h"
#include "fuzz_check.h"
#include "library/catalogue.h"
#include "library/settings_file.h"
#include "platform/winsys/backend.h"
#include "platform/winsys/headless/headless_backend.h"

using namespace tamblo;

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
const char* const kTitle = "Fuzz 126";
const char* const kFile = "Fuzz 126.TXT";

using Chronos = std::array<Chrono, slotCount + 1>;

// The run's own folder, the headless backend and a screen, once.
void prepareRun() {
    static bool entered = false;
    if (entered) return;
    entered = true;
    fuzz::enterOwnFolder("tamblo-settings-fuzz");
    static winsys::headless::HeadlessBackend backend;
    winsys::useBackend(&backend);
    environment().screenWidth = kScreenWidth;
    environment().screenHeight = kScreenHeight;
}

bool sameSettings(const StoredSettings& a, const StoredSettings& b) {
    return a.english == b.english && a.currentSlot == b.currentSlot && a.cellSize == b.cellSize &&
           a.windowTop == b.windowTop && a.windowLeft == b.windowLeft && a.showChrono == b.showChrono &&
           a.cviz == b.cviz;
}

void checkSettings(const StoredSettings& s, const SettingsFile& file) {
    FUZZ_CHECK(s.currentSlot >= 1 && s.currentSlot <= slotCount);
    FUZZ_CHECK(s.cellSize == 40 || s.cellSize == 50 || s.cellSize == 60 || s.cellSize == 70);
    FUZZ_CHECK(s.windowTop == StoredSettings{}.windowTop || (s.windowTop > 0 && s.windowTop < kScreenHeight));
    FUZZ_CHECK(s.windowLeft == StoredSettings{}.windowLeft || (s.windowLeft > 0 && s.windowLeft < kScreenWidth));
    FUZZ_CHECK(file.savedProgress().count() <= slotCount);
    for (int slot = 1; slot <= slotCount; ++slot) {
        const std::string progress = file.progressOf(slot).str();
        FUZZ_CHECK(progress.size() <= static_cast<size_t>(maxProgressLength));
        FUZZ_CHECK(progress.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
    }
    for (const std::string& line : file.userLines().lines()) FUZZ_CHECK(line.size() >= 4);
}

// Reads the file as a start of the game does, and checks what it found.
void readAsAtStart(SettingsFile& file, StoredSettings& settings, Chronos& chronos) {
    file.setTitle(kTitle);
    for (Chrono& c : chronos) c.reset();
    FUZZ_CHECK(file.read(settings, chronos));
    checkSettings(settings, file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    prepareRun();
    const std::string_view bytes = fuzz::textOf(data, size);
    {
        std::FILE* f = std::fopen(kFile, "wb");
        FUZZ_CHECK(f != nullptr);
        FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
        std::fclose(f);
    }

    // The line reader: no line ends, no blank lines, no trailing blanks.
    TextLines lines;
    lines.load(kFile);
    for (const std::string& line : lines.lines()) {
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
        FUZZ_CHECK(line.find_first_not_of(' ') != std::string::npos);
        FUZZ_CHECK(line.back() != ' ');
    }

    SettingsFile file;
    StoredSettings settings;
    Chronos chronos;
    readAsAtStart(file, settings, chronos);

    // Without a single "=" there is no value: everything keeps its default.
    if (bytes.find('=') == std::string_view::npos) {
        StoredSettings defaults;
        defaults.currentSlot = 1;
        FUZZ_CHECK(sameSettings(settings, defaults));
        for (int slot = 1; slot <= slotCount; ++slot) FUZZ_CHECK(file.progressOf(slot).isEmpty());
        for (Chrono& c : chronos) FUZZ_CHECK(c.elapsedSeconds() == 0);
    }

    // What the game writes now reads back the same.
    FUZZ_CHECK(file.write(settings, chronos));
    SettingsFile again;
    StoredSettings reread;
    Chronos chronosAgain;
    readAsAtStart(again, reread, chronosAgain);
    FUZZ_CHECK(sameSettings(reread, settings));
    FUZZ_CHECK(again.userLines().lines() == file.userLines().lines());
    for (int slot = 1; slot <= slotCount; ++slot) {
        // A value's leading blanks are not part of it; the game's own texts have none.
        const std::string progress = file.progressOf(slot).str();
        if (progress.find(' ') == std::string::npos) FUZZ_CHECK(again.progressOf(slot).str() == progress);
        if (settings.showChrono)
            FUZZ_CHECK(chronosAgain[static_cast<size_t>(slot)].elapsedSeconds() ==
                       chronos[static_cast<size_t>(slot)].elapsedSeconds());
    }
    return 0;
}
