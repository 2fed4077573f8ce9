// The settings and state file: window position, language, cell size, the slot in play, the
// display switches, the saved progress and play time of every slot, and the player's own lines.
// One plain key=value text file in the current directory, named after the window title.
#pragma once

#include <span>

#include "foundation/dyn_string.h"
#include "foundation/text_lines.h"
#include "platform/chrono.h"

namespace tamblo {

// What the file keeps of the shell's variables.
struct StoredSettings {
    bool english = false;
    int currentSlot = 0;
    int cellSize = 40;
    int windowTop = 60;
    int windowLeft = 60;
    bool showChrono = true;
    bool cviz = false;
};

// A slot's progress is kept in 60-character pieces under the keys "gv<s>:A" to "gv<s>:Z".
inline constexpr int progressChunkLength = 60;
inline constexpr int progressChunkCount = 26;
inline constexpr int maxProgressLength = progressChunkLength * progressChunkCount;  // 1560

class SettingsFile {
public:
    // The window title, e.g. "Tamblo 126"; the file name is the title followed by ".TXT".
    void setTitle(TextRef title);
    const DynString& title() const { return title_; }
    const DynString& fileName() const { return fileName_; }
    // The program version written under "ver" (3.6 unless told otherwise).
    void setVersion(int major, int minor);

    // Reads the file when it exists: fills the settings, the user lines, the saved progress and
    // chronometers 1..slotCount (chronos[s] is slot s). Values that are missing or cannot be
    // used leave the settings as they were; the slot always ends in 1..slotCount. Returns
    // whether the file existed.
    bool read(StoredSettings& settings, std::span<Chrono> chronos);
    // Writes the whole file. False when it could not be written; the previous file is then
    // left whole.
    bool write(const StoredSettings& settings, std::span<Chrono> chronos);

    // Slots outside 1..slotCount are ignored. Line ends and NUL bytes are dropped: one progress
    // text is one line of the file.
    void storeProgress(int slot, TextRef text);
    DynString progressOf(int slot) const;
    const TextLines& savedProgress() const { return progress_; }
    const TextLines& userLines() const { return userLines_; }

    void reset();

private:
    DynString title_;
    DynString fileName_;
    int versionMajor_ = 3;
    int versionMinor_ = 6;
    TextLines progress_;   // line s = slot s
    TextLines userLines_;  // "usr=" lines, written back at the end of the file
};

// The program's one settings file.
SettingsFile& settingsFile();

// The cell size among 40, 50, 60 and 70 nearest to d; a tie goes to the smaller.
int snapCellSize(int d);

}  // namespace tamblo
