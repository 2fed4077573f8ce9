/*
 * Builds the toolbar column from one layout description and keeps its controls' enabled and shown
 * states in step with the application state. buildColumn computes each control's rectangle with a
 * running y, along with the points the panel draws at. createToolbarControls turns that layout
 * into child windows once, keeping button handles by id and adding their tip zones. drawPanel and
 * toolbarBottom rebuild the same layout to find their positions. updateToolbarState keeps the
 * mode, rules page and a refresh flag in the single ToolbarState, so the full enabling pass runs
 * only when one of these changes.
 */
#include "shell/toolbar.h"

#include <array>
#include <vector>

#include "platform/drawing_objects.h"
#include "shell/app_state.h"

namespace tamblo {

namespace {

using winsys::Point;
using winsys::Rect;
using winsys::WindowHandle;

constexpr Colour kPanelBackground = 0xFFFF00;
constexpr Colour kPanelText = 0xFF0000;
// The digit selector's height; layOutSelector centres it 30 pixels below selectorTop.
constexpr int kSelectorHeight = 60;

// Buttons of both kinds become push buttons and the two fields become static controls. Rules
// buttons are kept out of the column's show and hide list.
enum class Kind { Button, RulesButton, StatusField, ChronoField };

struct ControlSpec {
    int id;
    const char* label;
    Kind kind;
    Rect rect;
};

// The column, top-down with a running y, and the points the panel draws at.
struct Column {
    std::vector<ControlSpec> controls;
    Point version;
    Point level;
    Point number;
    // The "*" of slot n is drawn at markerBase + 20n - 8. With markerBase 40, slot 1 gets y 52,
    // inside its button's 40..60.
    int markerBase = 0;  // y of the first slot button
    int selectorTop = 0;
    int bottom = 0;
};

// Turns a width and height into a rectangle with exclusive right and bottom edges.
Rect box(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

Column buildColumn(bool withChrono) {
    using namespace toolbar;
    Column c;
    auto add = [&](int id, const char* label, Kind kind, Rect r) { c.controls.push_back({id, label, kind, r}); };
    const int cx = kColumnCentreX;

    int y = 20;
    add(kLanguage, "FR/EN", Kind::Button, box(30, y, 50, 20));
    // The version is drawn 10 above the language button, at y 10.
    c.version = {cx, y - 10};
    y += 20;
    c.markerBase = y;
    // kSlotLabels holds five labels, so slotCount must not exceed 5. A single slot gets no buttons
    // and no height.
    if (slotCount > 1) {
        static constexpr const char* kSlotLabels[] = {"Gr1", "Gr2", "Gr3", "Gr4", "Gr5"};
        for (int slot = 1; slot <= slotCount; ++slot) {
            add(slotButtonId(slot), kSlotLabels[slot - 1], Kind::Button, box(40, y, 30, 20));
            y += 20;
        }
    }
    c.level = {cx, y + 10};
    y += 20;
    add(kSmaller, "-", Kind::Button, box(40, y, 15, 20));
    add(kBigger, "+", Kind::Button, box(55, y, 15, 20));
    y += 20;
    add(kRules, "?", Kind::Button, box(45, y, 20, 20));
    y += 20;
    add(kInformation, "I", Kind::Button, box(45, y, 20, 20));
    y += 20;
    y += 5;
    // The status field sits 5 below the running y, with 5 pixels of margin above and below it.
    add(kTextField, "", Kind::StatusField, box(30, y + 5, 50, 15));
    y += 5 + 15 + 5;
    add(kUndo, "<", Kind::Button, box(40, y, 15, 20));
    add(kRedo, ">", Kind::Button, box(55, y, 15, 20));
    y += 20;
    c.number = {cx, y + 12};
    c.selectorTop = y + 20;
    y = c.selectorTop + kSelectorHeight;
    add(kErase, "0", Kind::Button, box(40, y, 30, 20));
    y += 20;
    y += 5;
    // Without the chronometer, every control below moves up 15 pixels.
    if (withChrono) {
        add(kTextField, "", Kind::ChronoField, box(30, y, 50, 15));
        y += 15;
    }
    y += 5;
    add(kFixedNumbers, "F", Kind::Button, box(45, y, 20, 20));
    y += 20;
    add(kPause, "P", Kind::Button, box(45, y, 20, 20));
    y += 20;
    add(kSave, "S", Kind::Button, box(45, y, 20, 20));
    y += 20;
    y += 10;
    add(kExit, "X", Kind::Button, box(45, y, 20, 20));
    y += 20;
    c.bottom = y;

    // The rules pages' own buttons sit below the column and at the page's far corner.
    add(kRulesPrevious, "<", Kind::RulesButton, box(30, 530, 30, 30));
    add(kRulesNext, ">", Kind::RulesButton, box(730, 530, 30, 30));
    add(kRulesReturn, "R", Kind::RulesButton, box(30, 490, 30, 30));
    return c;
}

// Button ids must be below 40 to get a slot in the handle table; button() returns the null handle
// for any other id.
constexpr int kMaxId = 40;

struct ToolbarState {
    bool created = false;
    std::array<WindowHandle, kMaxId> buttons{};
    // Also holds the two fields' handles, so they are shown and hidden with the column.
    std::vector<WindowHandle> columnControls;  // all but the rules buttons, in column order
    // Values of the last full update; -1 forces the first one.
    int notRules = -1;
    int playing = -1;
    int rulesPage = -1;
    bool refresh = true;
};

ToolbarState& state() {
    static ToolbarState s;
    return s;
}

// Ids without a button here, such as kTextField, hold the null handle.
WindowHandle button(int id) { return (id >= 0 && id < kMaxId) ? state().buttons[static_cast<size_t>(id)] : WindowHandle{}; }

void enable(int id, bool on) {
    // A null handle is skipped, so ids never created are harmless.
    if (WindowHandle h = button(id)) winsys::enableWindow(h, on);
}

void show(int id, bool on) {
    if (WindowHandle h = button(id)) winsys::showWindow(h, on ? winsys::ShowCommand::Show : winsys::ShowCommand::Hide);
}

void layOutSelector(const Column& column) {
    digitSelector().layout(toolbar::kColumnCentreX, column.selectorTop + kSelectorHeight / 2);
}

}  // namespace

int toolbar::slotButtonId(int slot) {
    switch (slot) {
    case 1: return kSlot1;
    case 2: return kSlot2;
    case 3: return kSlot3;
    case 4: return kSlot4;
    case 5: return kSlot5;
    default: return 0;
    }
}

void createToolbarControls(winsys::ShowCommand showCommand) {
    ToolbarState& s = state();
    ShellState& a = app();
    // When the main window is not there yet, created stays false and a later call builds the
    // column.
    if (!a.controlsAllowed) return;
    if (!s.created) {
        if (!winsys::isWindow(a.mainWindow)) return;
        Column column = buildColumn(a.showChrono);
        for (const ControlSpec& spec : column.controls) {
            const bool isField = spec.kind == Kind::StatusField || spec.kind == Kind::ChronoField;
            WindowHandle h = winsys::createWindow(isField ? winsys::kStaticClass : winsys::kButtonClass, spec.label,
                                                  winsys::style::Child | winsys::style::Border, 0, spec.rect,
                                                  a.mainWindow, spec.id);
            // A control that fails to be created is skipped; the others are still made.
            if (!h) continue;
            if (isField) {
                winsys::setWindowFont(h, winsys::stockGuiFont());
                (spec.kind == Kind::StatusField ? a.statusField : a.chronoField) = h;
            } else {
                s.buttons[static_cast<size_t>(spec.id)] = h;
                // Tip zones exist only for buttons, the rules buttons included.
                tipControl().addZone(spec.id, spec.rect);
            }
            if (spec.kind != Kind::RulesButton) s.columnControls.push_back(h);
        }
        // Laid out now as well as at the first panel paint, so a click on the selector before
        // that paint is not lost.
        layOutSelector(column);
        s.created = true;
    }
    showOrHideControls(showCommand);
    updateToolbarState();
}

void showOrHideControls(winsys::ShowCommand showCommand) {
    ToolbarState& s = state();
    // Children know no minimised state: every command but Hide shows them.
    const winsys::ShowCommand childCommand =
        showCommand == winsys::ShowCommand::Hide ? winsys::ShowCommand::Hide : winsys::ShowCommand::Show;
    // The command is applied to every column control, the fields included.
    for (WindowHandle h : s.columnControls) winsys::showWindow(h, childCommand);
    show(toolbar::kRulesPrevious, false);
    show(toolbar::kRulesNext, false);
    show(toolbar::kRulesReturn, false);
    // The rules buttons come back with the next update when the rules pages are up.
    s.refresh = true;
}

void updateToolbarState() {
    using namespace toolbar;
    ToolbarState& s = state();
    if (!s.created) return;
    ShellState& a = app();
    const bool notRules = !a.isMode(modeRules);
    const bool playing = a.isMode(modePlaying);
    // Casting the bools to int lets them be compared with the -1 start values.
    if (s.refresh || s.notRules != static_cast<int>(notRules) || s.playing != static_cast<int>(playing) ||
        s.rulesPage != a.rulesPage) {
        s.refresh = false;
        s.notRules = notRules;
        s.playing = playing;
        s.rulesPage = a.rulesPage;
        winsys::enableWindow(a.statusField, notRules);
        winsys::enableWindow(a.chronoField, notRules);
        enable(kLanguage, notRules);
        for (int slot = 1; slot <= slotCount; ++slot) enable(slotButtonId(slot), notRules);
        // Rules and Return are always enabled; their visibility follows the mode.
        enable(kRules, true);
        enable(kRulesReturn, true);
        enable(kBigger, notRules && a.cellSize < maxCellSize);
        enable(kSmaller, notRules && a.cellSize > minCellSize);
        for (int id : {kErase, kInformation, kFixedNumbers, kPause, kSave}) enable(id, playing);
        const bool rules = !notRules;
        // In the rules pages, Next shows before the last page, Previous after the first, and
        // Return on every page. Outside the rules pages all three are hidden.
        show(kRulesNext, rules && a.rulesPage < lastRulesPage);
        show(kRulesPrevious, rules && a.rulesPage > firstRulesPage);
        show(kRulesReturn, rules);
    }
    // Kept outside the cached pass because the history changes without any of its keys changing.
    enable(kUndo, a.history.canUndo() && playing);
    enable(kRedo, a.history.canRedo() && playing);
}

void markToolbarForRefresh() { state().refresh = true; }

void setTipTexts() { tipControl().setTexts(); }

void setStatusText(TextRef text) {
    if (winsys::isWindow(app().statusField)) winsys::setWindowText(app().statusField, text.view());
}

void setChronoText(TextRef text) {
    if (winsys::isWindow(app().chronoField)) winsys::setWindowText(app().chronoField, text.view());
}

// Rebuilds the whole layout just to read its bottom, which depends on showChrono.
int toolbarBottom() { return buildColumn(app().showChrono).bottom; }

WindowHandle toolbarControl(int id) { return button(id); }

void drawPanel(winsys::DeviceContext& dc) {
    ShellState& a = app();
    // Nothing is painted outside play.
    if (!a.isMode(modePlaying)) return;
    const Column column = buildColumn(a.showChrono);
    // Covers the case where the selector has not been laid out since a reset.
    if (!digitSelector().isLaidOut()) layOutSelector(column);

    // The device context's text state is saved here and restored after the selector draws.
    const winsys::TextAlign oldAlign = dc.textAlign();
    const Colour oldColour = dc.textColour();
    const winsys::BackgroundMode oldMode = dc.backgroundMode();
    {
        PenHolder pen;
        BrushHolder brush;
        pen.adoptAndSelect(dc, winsys::Pen::solid(1, 0x000000));
        brush.adoptAndSelect(dc, winsys::Brush::solid(kPanelBackground));
        // The panel spans x 30..80, from the top down to 10 below the column's bottom (495 with
        // the chronometer).
        dc.rectangle(30, 0, 80, column.bottom + 10);

        FontHolder font;
        font.createRotated(16, 5, 0, false, 600, "Arial");
        font.setTextColour(kPanelText);
        font.selectInto(dc);
        font.setCentred(true);
        DynString text;
        text.set("V.", versionText());
        font.drawTextAligned(column.version.x, column.version.y, text);
        if (a.currentSlot >= 1 && a.currentSlot <= slotCount)
            font.drawTextAligned(75, column.markerBase + 20 * a.currentSlot - 8, "*");
        text.set("Niv.", a.gridInPlay().levelLabel(11, false).text);
        font.drawTextAligned(column.level.x, column.level.y, text);

        font.createRotated(24, 8, 0, false, 600, "Arial");
        font.selectInto(dc);
        font.setCentred(true);
        // The selected number is drawn in the larger font, below the undo and redo buttons.
        font.drawTextAligned(column.number.x, column.number.y, intText(a.selectedNumber));
    }
    digitSelector().draw(dc, a.selectedNumber);
    dc.setTextAlign(oldAlign);
    dc.setTextColour(oldColour);
    dc.setBackgroundMode(oldMode);
}

void resetToolbar() {
    // Handles are dropped without destroying windows. created is false again, so the next
    // createToolbarControls rebuilds the column.
    state() = ToolbarState{};
    tipControl().reset();
    digitSelector().reset();
    // The fields' handles live in the application state, so they are cleared there.
    app().statusField = app().chronoField = {};
}

}  // namespace tamblo
