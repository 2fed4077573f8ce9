/*
 * Loads a slot's puzzle into the grid with its saved progress, runs the chronometers by one rule,
 * saves progress through the settings file and plays the completion sequence. Every function works
 * on the shared app() state. currentSlot decides which chronometer may count and whose progress is
 * stored. showChrono, chronoAllowed and minimised feed runChronometerRule, and each setter here
 * reruns that rule. selectSlot disallows the chronometers while its question is up and allows them
 * again at its end, whatever the answer.
 */
#include "shell/slots.h"

#include <span>

#include "foundation/dyn_string.h"
#include "foundation/environment.h"
#include "foundation/text.h"
#include "library/settings_file.h"
#include "platform/winsys/services.h"
#include "render/back_buffer.h"
#include "render/cursors.h"
#include "shell/app_state.h"
#include "shell/main_window.h"
#include "shell/messages.h"
#include "shell/toolbar.h"
#include "shell/window_layout.h"

namespace tamblo {

bool selectSlot(int slot, TextRef id, bool ask) {
    ShellState& s = app();
    cursors().enterBusy();
    DynString puzzleId(id);
    if (puzzleId.isEmpty()) puzzleId = s.catalogue.slotId(slot);
    bool loaded = true;
    if (ask) {
        setChronometersAllowed(false);
        // Message 5 is used when the slot asked for is already the current one, and 4 for any
        // other slot. A No skips the loading but still resets the mark layout and allows the
        // chronometers again.
        loaded = askMessage(slot == s.currentSlot ? 5 : 4, intText(slot));
    }
    if (loaded) {
        s.setMode(modePlaying);
        showSplashForLoad();
        backBuffer().dropWorking();
        backBuffer().dropBackground();
        backBuffer().dropBase();
        // An id the catalogue does not know leaves the grid as it was; the slot must not change
        // then either, or the grid would take another slot's progress and be saved under it.
        loaded = s.catalogue.loadIntoGrid(0, puzzleId);
        if (loaded) {
            // The slot, the chronometer display, the marks, the progress and the history change
            // only after a successful load. Clearing the history keeps undo from reaching the
            // previous grid's moves.
            s.currentSlot = static_cast<std::int16_t>(slot);
            updateChronometerDisplay();
            s.layoutValid = false;
            s.hexagonMarks = {};
            s.gridInPlay().applyProgress(settingsFile().progressOf(slot));
            s.history.clear();
        }
    }
    // Runs on every path, loaded or not, as does the busy cursor's release below.
    s.currentGrid().setMarkLayout(PaintedGrid::kMarkLayout);
    setChronometersAllowed(true);
    cursors().leaveBusy();
    return loaded;
}

void setChronometersAllowed(bool allowed) {
    app().chronoAllowed = allowed;
    runChronometerRule();
}

void setMinimised(bool minimised) {
    app().minimised = minimised;
    runChronometerRule();
}

void runChronometerRule() {
    ShellState& s = app();
    const bool running = s.showChrono && s.chronoAllowed && !s.minimised;
    // chronos is indexed by slot number directly. Example: current slot 3 with all flags true
    // pauses slots 1, 2, 4 and 5, and resumes 3 unless its grid is complete. A complete current
    // grid's chronometer is neither paused nor resumed here.
    for (int slot = 1; slot <= slotCount; ++slot) {
        Chrono& chrono = s.chronos[static_cast<size_t>(slot)];
        if (!running || slot != s.currentSlot) {
            chrono.pause();
        } else if (!s.gridInPlay().isComplete()) {
            chrono.resume();
        }
    }
}

void updateChronometerDisplay() {
    ShellState& s = app();
    if (!s.ready) {
        // Emptying the cache means the first update after start-up always writes the field.
        s.lastChronoText.clear();
        return;
    }
    if (!s.showChrono || s.currentSlot < 1 || s.currentSlot > slotCount) return;
    DynString text;
    s.chronos[static_cast<size_t>(s.currentSlot)].format(text);
    // Integer halving of the length gives a rough centring. A 5-character text gets 4 - 2 = 2
    // leading spaces; 8 or more characters get none.
    const int pad = 4 - text.length() / 2;
    if (pad > 0) text.set(spaces(pad), text);
    // The field is rewritten only when the text differs from the last one written.
    if (!(text == s.lastChronoText)) {
        setChronoText(text);
        s.lastChronoText = text;
    }
}

bool saveGame() {
    ShellState& s = app();
    // With no slot loaded, nothing is stored or written.
    if (s.currentSlot < 1) return false;
    SettingsFile& file = settingsFile();
    // The progress goes into the file's contents first; write then stores it with the settings and
    // every slot's chronometer.
    file.storeProgress(s.currentSlot, s.gridInPlay().progressText());
    if (file.write(storedSettingsOfApp(), std::span<Chrono>(s.chronos))) return true;
    informSaveFailed();
    return false;
}

bool askAndSave(int messageNumber) {
    // A No returns false without saving.
    if (!askMessage(messageNumber)) return false;
    return saveGame();
}

void completionSequence() {
    winsys::beep(800, 80);
    winsys::beep(1200, 35);
    winsys::beep(1600, 35);
    // Disallowing pauses every chronometer before the completion message is shown.
    setChronometersAllowed(false);
    informMessage(6, intText(app().currentSlot));
    askAndSave(12);
    // Cleared once the save question is over, whatever its answer.
    app().bravoPending = false;
}

}  // namespace tamblo
