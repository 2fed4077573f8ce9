// The toolbar column at the left edge of the main window: small push buttons (their ids are the
// command ids), the status and chronometer fields, the painted panel with the version, the
// level and the selected number, and the digit selector. The enabling of the buttons follows
// the screen mode, the cell size, the rules page and the move history.
#pragma once

#include "foundation/dyn_string.h"
#include "platform/winsys/draw.h"
#include "platform/winsys/window.h"
#include "shell/digit_selector.h"
#include "shell/tips.h"

namespace tamblo {

namespace toolbar {
// Control ids; each button's id is the command it sends.
inline constexpr int kUndo = 8;
inline constexpr int kRedo = 9;
inline constexpr int kBigger = 10;
inline constexpr int kInformation = 12;
inline constexpr int kErase = 13;
inline constexpr int kPause = 20;
inline constexpr int kSmaller = 21;
inline constexpr int kExit = 22;
inline constexpr int kRulesReturn = 23;
inline constexpr int kRules = 24;
inline constexpr int kRulesPrevious = 25;
inline constexpr int kRulesNext = 26;
inline constexpr int kFixedNumbers = 27;
inline constexpr int kTextField = 28;  // the status and the chronometer field
inline constexpr int kSave = 29;
inline constexpr int kSlot5 = 30;
inline constexpr int kSlot2 = 31;
inline constexpr int kSlot4 = 32;
inline constexpr int kSlot3 = 33;
inline constexpr int kSlot1 = 34;
inline constexpr int kLanguage = 36;

// The button of slot 1..5 ("Gr1".."Gr5"); 0 for any other slot.
int slotButtonId(int slot);

inline constexpr int kColumnCentreX = 55;
}  // namespace toolbar

// Builds the column as children of app().mainWindow (once; later calls only show it), fills
// app().statusField and app().chronoField, lays out the digit selector, shows the column with
// the command and updates the enabling. Does nothing before start-up allows controls.
void createToolbarControls(winsys::ShowCommand show);
// Every column control gets the command (any command but Hide shows); the rules buttons are
// hidden until the next update puts them up in the rules pages.
void showOrHideControls(winsys::ShowCommand show);
// The enabling rules; cheap when nothing they depend on changed. Run by every paint.
void updateToolbarState();
// The next update redoes the enabling (cell size changes are not tracked otherwise).
void markToolbarForRefresh();

void setTipTexts();
void setStatusText(TextRef text);
void setChronoText(TextRef text);

// The running y after "X": 485 with the chronometer, 470 without.
int toolbarBottom();
// The button of a command id; the null handle when there is none (also for the text fields).
winsys::WindowHandle toolbarControl(int id);

// Only while a grid is in play: the panel, its texts, the "*" beside the current slot's button,
// the selected number and the selector.
void drawPanel(winsys::DeviceContext& dc);

// Forgets controls, zones, the tip popup and the selector layout, so that the program can be
// started again in the same process.
void resetToolbar();

}  // namespace tamblo
