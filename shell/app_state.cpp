/*
 * Builds the version text, switches the screen mode and puts the whole shell state back to its
 * start values. app() hands out the one function-local static instance, which is created on its
 * first call. setMode also resets the painting colours. resetAll ends with the mode at none, so
 * isMode is false for every mode until setMode runs again.
 */
#include "shell/app_state.h"

#include "render/canvas.h"

namespace tamblo {

DynString versionText() {
    DynString v;
    // With versionMajor 3 and versionMinor 6 the text is "3.6".
    v.set(intText(versionMajor), ".", intText(versionMinor));
    return v;
}

void ShellState::setMode(ScreenMode m) {
    mode_ = m;
    // Every mode change puts the painting colours back, even when m equals the current mode.
    resetPaintColours();
}

void ShellState::resetAll() {
    // Member-wise back to the initial values; the grid objects and chronometers are emptied in
    // place because they are not copyable.
    selectedNumber = 1;
    selectedCell = 1;
    currentSlot = 0;
    cellSize = 40;
    rulesPage = 1;
    english = false;
    showChrono = true;
    cviz = false;
    windowTop = 60;
    windowLeft = 60;
    redrawRequested = false;
    layoutValid = false;
    placementDepth = 0;
    mainVisible = false;
    controlsAllowed = false;
    ready = false;
    minimised = false;
    bravoPending = false;
    scrollNoticePending = true;
    windowKind = 0;
    creationMarker = 0;
    chronoAllowed = false;
    commandDepth = 0;
    hexagonMarks = {};
    sixCount = 0;
    linkOverlay = false;
    lastMouse = downClient = downCanvas = upClient = upCanvas = {};
    hover = false;
    eraseFeedback = false;
    lastStatusText.clear();
    lastChronoText.clear();
    firstPaint = true;
    mainWindow = statusField = chronoField = {};
    progressBackup.clear();
    historyBackup.clear();
    historyBackupCursor = 0;
    // Each of the gridObjectCount grid objects loses its values, display settings, description id
    // and description text.
    for (PaintedGrid& g : grids) {
        g.clearAll();
        g.resetDisplay();
        g.setDescriptionId("");
        g.description().clear();
    }
    for (Chrono& c : chronos) c = Chrono();
    history.clear();
    title.clear();
    settingsFileName.clear();
    // mode_ is set last and directly, not through setMode, so no painting colours are reset here.
    mode_ = modeNone;
}

ShellState& app() {
    static ShellState state;
    return state;
}

}  // namespace tamblo
