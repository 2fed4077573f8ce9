/*
 * Turns main-window input into game actions. The handlers record mouse positions in the shared app
 * state and convert them to canvas pixels with toCanvas. They then place or erase the selected
 * number at a cell, toggle pencil marks, mark a hexagon, drag the view or pick a number on the
 * digit selector. Toolbar commands reach onCommand, which refuses a command while another is
 * running and dispatches the rest in runCommand. Most actions only set redrawRequested, which the
 * main window's common tail later turns into an invalidation.
 */
#include "shell/commands.h"

#include <cstdlib>

#include "foundation/environment.h"
#include "foundation/text.h"
#include "platform/winsys/cursor.h"
#include "platform/winsys/services.h"
#include "render/back_buffer.h"
#include "render/canvas.h"
#include "render/cursors.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "shell/rules_mode.h"
#include "shell/slots.h"
#include "shell/toolbar.h"
#include "shell/window_layout.h"

namespace tamblo {

namespace {

// Two short rising tones mark a refused action: a command while another runs, a number the cell
// does not allow, another number over a filled cell, or 0 with nothing to erase.
void refuseBeep() {
    winsys::beep(800, 5);
    winsys::beep(1200, 5);
}

// Sets the erase flag only for the length of the falling three-tone beep. The cursor is re-chosen
// on both sides, so the cursor chosen under eraseFeedback shows only while the beep sounds.
void eraseFeedback() {
    ShellState& s = app();
    s.eraseFeedback = true;
    reevaluateCursor(false);
    winsys::beep(250, 80);
    winsys::beep(200, 80);
    winsys::beep(150, 80);
    s.eraseFeedback = false;
    reevaluateCursor(false);
}

// Counts consecutive selections of 6, capped at 6; the sixth turns the link overlay on, and any
// other number resets both. Example: selecting 6 five times leaves sixCount 5 and no overlay. The
// sixth makes it 6 and requests one redraw. A seventh keeps 6 and requests nothing, since the
// overlay did not change.
void updateSixCount(int number) {
    ShellState& s = app();
    const bool before = s.linkOverlay;
    if (number == 6) {
        s.sixCount = static_cast<std::uint8_t>(clamp(s.sixCount + 1, 1, 6));
        if (s.sixCount == 6) s.linkOverlay = true;
    } else {
        s.sixCount = 0;
        s.linkOverlay = false;
    }
    if (s.linkOverlay != before) s.requestRedraw();
}

void pauseChronometers() { setChronometersAllowed(false); }
void resumeChronometers() { setChronometersAllowed(true); }

// Clicking the newest mark again clears all three; otherwise the marks shift one place older and
// the oldest is dropped. Example: marks {4, 2, 0} and p = 7 give {7, 4, 2}; a second p = 7 then
// gives {0, 0, 0}.
void markHexagon(int p) {
    ShellState& s = app();
    if (p == s.hexagonMarks[0]) {
        s.hexagonMarks = {};
    } else {
        s.hexagonMarks[2] = s.hexagonMarks[1];
        s.hexagonMarks[1] = s.hexagonMarks[0];
        s.hexagonMarks[0] = static_cast<std::int16_t>(p);
    }
    s.requestRedraw();
}

void runCommand(int id) {
    ShellState& s = app();
    switch (id) {
        case command::Undo:
            s.history.undoOn(s.gridInPlay());
            s.requestRedraw();
            break;
        case command::Redo:
            s.history.redoOn(s.gridInPlay());
            s.requestRedraw();
            break;
        // Bigger and Smaller step by 10 pixels within 40..70; at 70, Bigger still calls
        // resizeCells with 70 and rebuilds everything.
        case command::Bigger: resizeCells(std::min(s.cellSize + 10, maxCellSize)); break;
        case command::Smaller: resizeCells(std::max(s.cellSize - 10, minCellSize)); break;
        case command::Information: runInformationSequence(); break;
        case command::Erase: selectNumber(0, SelectForm::Click); break;
        case command::Pause:
            // The chronometers stand still while the question is open and run again whether or not
            // the window was minimised.
            pauseChronometers();
            if (askMessage(8)) {
                tipControl().hide();
                winsys::showWindow(s.mainWindow, winsys::ShowCommand::Minimise);
                s.minimised = true;
            }
            resumeChronometers();
            break;
        // Quit goes through Close, so it meets the same confirmation as closing the window.
        case command::Quit: winsys::sendMessage(s.mainWindow, winsys::Message(winsys::MessageId::Close)); break;
        case command::ReturnToGrid: returnToGrid(); break;
        case command::Rules: showRules(); break;
        case command::PreviousPage:
            // Page steps clamp to 1..9, so PreviousPage on page 1 only requests a redraw.
            s.rulesPage = static_cast<std::int16_t>(clamp(s.rulesPage - 1, firstRulesPage, lastRulesPage));
            s.requestRedraw();
            break;
        case command::NextPage:
            s.rulesPage = static_cast<std::int16_t>(clamp(s.rulesPage + 1, firstRulesPage, lastRulesPage));
            s.requestRedraw();
            break;
        case command::FixedNumbers:
            pauseChronometers();
            if (askMessage(10)) {
                s.gridInPlay().returnToGivens();
                s.requestRedraw();
                // Returning to the givens also empties the undo history and resets the current
                // slot's chronometer; slot 0 has no chronometer to reset.
                s.history.clear();
                if (s.currentSlot >= 1 && s.currentSlot <= slotCount) s.chronos[static_cast<size_t>(s.currentSlot)].reset();
            }
            resumeChronometers();
            break;
        case command::Save:
            pauseChronometers();
            askAndSave(11);
            resumeChronometers();
            break;
        case command::Slot1:
        case command::Slot2:
        case command::Slot3:
        case command::Slot4:
        // The redraw flag takes selectSlot's result, so a false result also drops a request that
        // was already pending.
        case command::Slot5: s.redrawRequested = selectSlot(slotOfCommand(id), "", true); break;
        case command::Language:
            s.english = !s.english;
            // The tip texts are set again in the new language before the language is announced.
            setTipTexts();
            pauseChronometers();
            inform(languageName(s.english), 0x1040);
            resumeChronometers();
            break;
        default: break;
    }
}

}  // namespace

// Slot ids do not run in slot order (Slot1 is 34, Slot5 is 30), so each id is mapped explicitly.
int slotOfCommand(int id) {
    switch (id) {
        case command::Slot1: return 1;
        case command::Slot2: return 2;
        case command::Slot3: return 3;
        case command::Slot4: return 4;
        case command::Slot5: return 5;
        default: return 0;
    }
}

// Flips y, because client y grows downward and canvas y grows upward. Example: origin (100, 300)
// and client (130, 250) give canvas (30, 50).
winsys::Point toCanvas(winsys::Point client) {
    const Canvas& canvas = drawingCanvas();
    return {client.x - canvas.originX(), canvas.originY() - client.y};
}

void reevaluateCursor(bool force) {
    ShellState& s = app();
    CursorConditions& c = cursors().conditions;
    c.rulesMode = s.isMode(modeRules);
    c.hover = s.hover;
    c.eraseFeedback = s.eraseFeedback;
    c.selectedNumber = s.selectedNumber;
    cursors().choose(force);
}

std::intptr_t onSetCursor() {
    ShellState& s = app();
    // Reads the pointer position itself rather than from the message and passes it, in client
    // pixels, to the tooltip control.
    s.lastMouse = winsys::screenToClient(s.mainWindow, winsys::cursorPosition());
    tipControl().mouseAt(s.lastMouse.x, s.lastMouse.y);
    return 1;
}

// Only notification 0 runs a command. commandDepth guards re-entry: a command arriving while
// runCommand is still busy, for example waiting in one of its message boxes, gets the refusal beep
// instead of running. The max keeps the depth from going negative.
std::intptr_t onCommand(int id, int notification) {
    ShellState& s = app();
    if (notification == 0) {
        if (s.commandDepth >= 1) {
            refuseBeep();
        } else {
            ++s.commandDepth;
            runCommand(id);
            s.commandDepth = static_cast<std::int16_t>(std::max(0, s.commandDepth - 1));
        }
    }
    // Buttons never keep the focus: the number keys are polled for the main window.
    if (s.mainWindow && winsys::isWindow(s.mainWindow) && !(winsys::focusWindow() == s.mainWindow))
        winsys::setFocus(s.mainWindow);
    return 0;
}

std::intptr_t onTimer(int id) {
    // Timer 1 is the 200 ms chronometer timer started when the main window is created; other ids
    // are ignored.
    if (id == 1) updateChronometerDisplay();
    return 0;
}

std::intptr_t onMouseMove(winsys::Point client) {
    ShellState& s = app();
    // The cursor is re-chosen on every move, before hover is updated, so it uses the hover value
    // of the previous move.
    reevaluateCursor(true);
    if (!s.isMode(modeRules)) {
        s.lastMouse = client;
        const winsys::Point p = toCanvas(client);
        PaintedGrid& grid = s.gridInPlay();
        const int c = grid.cellCount() > 0 ? grid.cellAt(p.x, p.y) : 0;
        DynString status;
        if (c > 0) status = grid.cellLabel(c, true, " ");
        // The status field is rewritten only when the text changes; off any cell the text is
        // empty.
        if (!(status == s.lastStatusText)) {
            s.lastStatusText = status;
            setStatusText(status);
        }
        // hover is true only over a hexagon or partial hexagon, never over a cell.
        s.hover = c == 0 && grid.cellCount() > 0 && grid.hexagonOrPartialAt(p.x, p.y) > 0;
    }
    return 0;
}

// Only records where the press happened. The action is decided on release from downCanvas, so
// pressing on a cell and releasing elsewhere still acts on that cell.
std::intptr_t onLeftButtonDown(winsys::Point client) {
    ShellState& s = app();
    tipControl().hide();
    s.lastMouse = client;
    s.downClient = client;
    s.downCanvas = toCanvas(client);
    return 1;
}

std::intptr_t onLeftButtonUp(winsys::Point client) {
    ShellState& s = app();
    s.upClient = client;
    s.upCanvas = toCanvas(client);
    const WindowLayout& w = windowLayout();
    const ScrollArrows& arrows = scrollArrows();
    bool arrowHit = false;
    struct ArrowCase {
        bool on;
        const ArrowBox& box;
        ScrollDirection direction;
    };
    const ArrowCase cases[] = {{arrows.right.on, w.rightBox, ScrollDirection::Right},
                               {arrows.left.on, w.leftBox, ScrollDirection::Left},
                               {arrows.up.on, w.upBox, ScrollDirection::Up},
                               {arrows.down.on, w.downBox, ScrollDirection::Down}};
    // The loop does not stop at the first hit, so every shown arrow whose box contains the release
    // point scrolls one step.
    for (const ArrowCase& a : cases) {
        if (a.on && a.box.contains(client)) {
            scrollStep(a.direction);
            arrowHit = true;
        }
    }
    // An arrow hit, or any mode other than playing, ends the click here.
    if (arrowHit || !s.isMode(modePlaying)) return 1;

    PaintedGrid& grid = s.gridInPlay();
    const winsys::Point down = s.downCanvas;
    // Cells take priority, judged at the press point: the cell becomes selected, and the selected
    // number is placed or erased there.
    const int c = grid.cellAt(down.x, down.y);
    if (c > 0) {
        s.selectedCell = static_cast<std::int16_t>(c);
        s.requestRedraw();
        grid.recomputeCandidates();
        placeAtSelectedCell();
        return 1;
    }
    const int p = grid.touchingHexagonAt(down.x, down.y);
    if (p > 0) {
        const winsys::Point up = s.upCanvas;
        // The press-to-release Manhattan distance decides. Above 24 pixels the view is dragged by
        // the canvas offset, up to 5 pixels the hexagon is marked, and 6..24 does nothing.
        // Example: down (10, 10) and up (30, 20) give 30, a drag of (20, 10).
        const long d = manhattan(down.x, down.y, up.x, up.y);
        if (d > 24) {
            dragView(up.x - down.x, up.y - down.y);
        } else if (d <= 5) {
            markHexagon(p);
        }
        return 1;
    }
    // The selector is tested in client pixels, not canvas ones.
    const int number = selectorHitTest(client.x, client.y);
    if (number >= 1 && number <= 6) selectNumber(number, SelectForm::Click);
    return 1;
}

std::intptr_t onRightButtonDown(winsys::Point client) {
    app().lastMouse = client;
    return 1;
}

std::intptr_t onRightButtonUp(winsys::Point /*client*/) {
    ShellState& s = app();
    if (!s.isMode(modePlaying)) return 0;
    PaintedGrid& grid = s.gridInPlay();
    // Uses lastMouse, set at the press and by mouse moves, rather than the release point.
    const winsys::Point p = toCanvas(s.lastMouse);
    const int c = grid.cellAt(p.x, p.y);
    if (c == 0) return 0;
    s.selectedCell = static_cast<std::int16_t>(c);
    s.requestRedraw();
    // With cviz on, a right click on a cell that has no marks sets its marks to 63 and stops.
    // Otherwise the mark under the pointer, if any, is toggled.
    if (s.cviz && grid.marks(c) == 0) {
        grid.setMarks(c, 63);
        return 0;
    }
    const int d = grid.markAt(c, p.x, p.y);
    if (d == 0) return 0;
    grid.toggleMark(c, d);
    s.requestRedraw();
    return 0;
}

// Within each row (top digits, then keypad) only the lowest held key counts, but a held top digit
// and keypad digit both apply, keypad last. Key 0 selects erasing. Tab moves to the next number
// through wrapInto over 1..6. Since the main window's common tail calls this on every handled
// message, a held key is applied again each time.
void pollKeyboard() {
    for (int k = 0; k <= 6; ++k) {
        if (winsys::asyncKeyState(winsys::key::Digit0 + k) != 0) {
            selectNumber(k, SelectForm::Keyboard);
            break;
        }
    }
    for (int k = 0; k <= 6; ++k) {
        if (winsys::asyncKeyState(winsys::key::Numpad0 + k) != 0) {
            selectNumber(k, SelectForm::Keyboard);
            break;
        }
    }
    if (winsys::asyncKeyState(winsys::key::Tab) != 0)
        selectNumber(static_cast<int>(wrapInto(app().selectedNumber + 1, 1, 6)), SelectForm::Keyboard);
}

// Values outside 0..6 are ignored. A click always requests a redraw, but a key press does so only
// when the number changed, because polling repeats a held key.
void selectNumber(int number, SelectForm form) {
    if (number < 0 || number > 6) return;
    ShellState& s = app();
    const bool changed = s.selectedNumber != number;
    s.selectedNumber = static_cast<std::int16_t>(number);
    if (form == SelectForm::Click) s.requestRedraw();
    updateSixCount(number);
    reevaluateCursor(false);
    if (form == SelectForm::Keyboard && changed) s.requestRedraw();
}

// On an empty cell, a permitted nonzero number is placed and recorded, and completing the grid
// sets bravoPending for the next paint. On an empty cell, 0 clears that cell's marks only if the
// grid has any marks anywhere. On a given cell the click selects the given's number instead. On a
// filled cell, the same number or 0 erases the cell and records the old value; a different number
// is refused.
void placeAtSelectedCell() {
    ShellState& s = app();
    PaintedGrid& grid = s.gridInPlay();
    const int c = s.selectedCell;
    const int n = s.selectedNumber;
    if (grid.isEmpty(c)) {
        if (n != 0 && grid.allows(c, n)) {
            grid.setValue(c, n);
            s.history.record(MoveHistory::kPlacement, n, c);
            if (grid.isComplete()) {
                s.bravoPending = true;
                s.requestRedraw();
            }
        } else if (n == 0 && grid.hasAnyMarks()) {
            grid.clearMarks(c);
            winsys::beep(200, 50);
            s.requestRedraw();
        } else {
            refuseBeep();
        }
        return;
    }
    const int v = grid.value(c);
    if (grid.isGiven(c)) {
        selectNumber(v, SelectForm::Click);
    } else if (v == n || n == 0) {
        grid.setValue(c, 0);
        s.history.record(MoveHistory::kErasure, v, c);
        eraseFeedback();
    } else {
        refuseBeep();
    }
}

void resizeCells(int newSize) {
    ShellState& s = app();
    s.cellSize = static_cast<std::int16_t>(newSize);
    s.requestRedraw();
    markToolbarForRefresh();
    applyCellSize(s.cellSize);
    // All three back-buffer layers are dropped so they are rebuilt at the new size, and the mark
    // offsets are recomputed for it.
    backBuffer().dropWorking();
    backBuffer().dropBackground();
    backBuffer().dropBase();
    PaintedGrid& grid = s.gridInPlay();
    grid.computeMarkOffsets(grid.markLayout());
}

void runInformationSequence() {
    ShellState& s = app();
    setChronometersAllowed(false);
    PaintedGrid& grid = s.gridInPlay();
    // The && chain stops at the first message the player declines, so later messages are not
    // shown. The last message appears only when all five were confirmed, and the chronometers are
    // held throughout.
    const bool goOn = confirmMessage(7, grid.idText(), intText(grid.cellCount())) && confirmMessage(15) &&
                      confirmMessage(14) && confirmMessage(3) && confirmMessage(13);
    if (goOn) informMessage(2);
    setChronometersAllowed(true);
}

}  // namespace tamblo
