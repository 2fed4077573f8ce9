/*
 * Moves the shell between the grid and the rules pages. showRules keeps the grid's progress text
 * and an exported undo history with its cursor in the shell state. returnToGrid selects the same
 * slot again and lays those back over it; with no slot in play it goes back to the start mode.
 */
#include "shell/rules_mode.h"

#include "render/painted_grid.h"
#include "shell/app_state.h"
#include "shell/slots.h"
#include "shell/toolbar.h"
#include "shell/window_layout.h"

namespace tamblo {

void showRules() {
    ShellState& s = app();
    tipControl().hide();
    s.linkOverlay = false;
    // Only a slot in play has progress and history worth keeping; slot numbers below 1 mean none.
    if (s.currentSlot > 0) {
        setChronometersAllowed(false);
        s.progressBackup = s.gridInPlay().progressText();
        s.historyBackupCursor = static_cast<std::int16_t>(s.history.exportTo(s.historyBackup));
    }
    s.rulesPage = firstRulesPage;
    s.setMode(modeRules);
    ScrollArrows& arrows = scrollArrows();
    arrows.left.on = arrows.right.on = arrows.up.on = arrows.down.on = false;
    setTipTexts();
    showOrHideControls(winsys::ShowCommand::Hide);
    removeWindowShape();
    s.requestRedraw();
}

void returnToGrid() {
    ShellState& s = app();
    tipControl().hide();
    if (s.currentSlot < 1) {
        s.setMode(modeStart);
        s.history.clear();
    } else {
        s.redrawRequested = selectSlot(s.currentSlot, "", false);
        s.gridInPlay().applyProgress(s.progressBackup);
        s.setMode(modePlaying);
        s.history.importFrom(s.historyBackupCursor, s.historyBackup);
        setTipTexts();
        showOrHideControls(winsys::ShowCommand::Show);
    }
    s.requestRedraw();
}

}  // namespace tamblo
