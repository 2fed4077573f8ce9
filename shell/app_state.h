// The shell's long-lived state: the screen mode, the grid objects, the chronometers, the move
// history and the variables every part of the shell reads and writes. All of it is made before
// the program entry does any work and lives until the entry has returned.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/dyn_string.h"
#include "foundation/text_lines.h"
#include "library/catalogue.h"
#include "platform/chrono.h"
#include "platform/winsys/types.h"
#include "platform/winsys/window.h"
#include "render/painted_grid.h"
#include "shell/move_history.h"

namespace tamblo {

enum ScreenMode : std::int16_t {
    modeNone = 0,  // before start-up has reset the game state
    modeStart = 1,
    modePlaying = 4,
    modeRules = 5,
};

inline constexpr int versionMajor = 3;
inline constexpr int versionMinor = 6;
inline constexpr int gridObjectCount = 16;
inline constexpr int firstRulesPage = 1;
inline constexpr int lastRulesPage = 9;
inline constexpr int minCellSize = 40;
inline constexpr int maxCellSize = 70;

// "3.6"
DynString versionText();

struct ShellState {
    // --- Shell variables ---
    std::int16_t selectedNumber = 1;  // 0 erases, 1..6 places
    std::int16_t selectedCell = 1;
    std::int16_t currentSlot = 0;
    std::int16_t cellSize = 40;
    std::int16_t rulesPage = 1;
    bool english = false;
    bool showChrono = true;
    bool cviz = false;
    int windowTop = 60;
    int windowLeft = 60;
    bool redrawRequested = false;
    bool layoutValid = false;
    std::int16_t placementDepth = 0;
    bool mainVisible = false;
    bool controlsAllowed = false;
    bool ready = false;
    bool minimised = false;
    bool bravoPending = false;
    bool scrollNoticePending = true;
    int windowKind = 0;       // 2 while the message is for the main window
    int creationMarker = 0;   // 2 while the main window is being created
    bool chronoAllowed = false;

    // --- Input state ---
    std::int16_t commandDepth = 0;
    // Positions in the touching hexagon list: newest, previous, oldest; 0 = none.
    std::array<std::int16_t, 3> hexagonMarks{};
    std::uint8_t sixCount = 0;
    bool linkOverlay = false;
    winsys::Point lastMouse;        // client pixels
    winsys::Point downClient, downCanvas, upClient, upCanvas;
    bool hover = false;
    bool eraseFeedback = false;
    DynString lastStatusText;
    DynString lastChronoText;
    bool firstPaint = true;         // the next paint is the first of the run

    // --- Windows ---
    winsys::WindowHandle mainWindow;
    winsys::WindowHandle statusField;
    winsys::WindowHandle chronoField;

    // --- Saved while the rules pages are shown ---
    DynString progressBackup;
    TextLines historyBackup;
    std::int16_t historyBackupCursor = 0;

    // --- Objects ---
    std::array<PaintedGrid, gridObjectCount> grids;
    std::array<Chrono, slotCount + 1> chronos;  // index s = slot s; 0 belongs to no slot
    MoveHistory history;
    BuiltInCatalogue catalogue;
    DynString title;             // title text + releaseNumber
    DynString settingsFileName;  // title + ".TXT"

    // --- Screen mode ---
    ScreenMode mode() const { return mode_; }
    // Also makes grid object 1 the current grid in the rules pages, grid object 0 otherwise,
    // and puts the painting colours back.
    void setMode(ScreenMode m);
    // True only when the mode is set (above 0) and equal to m.
    bool isMode(ScreenMode m) const { return mode_ > 0 && mode_ == m; }
    bool isMode(ScreenMode a, ScreenMode b) const { return isMode(a) || isMode(b); }

    // The grid object the model works on in the current mode.
    PaintedGrid& currentGrid() { return grids[isMode(modeRules) ? 1 : 0]; }
    PaintedGrid& gridInPlay() { return grids[0]; }

    void requestRedraw() { redrawRequested = true; }

    // Back to the values the program starts with (objects emptied, mode 0).
    void resetAll();

private:
    ScreenMode mode_ = modeNone;
};

// The program's one application state.
ShellState& app();

}  // namespace tamblo
