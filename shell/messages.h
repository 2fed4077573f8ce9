// The shell's numbered message texts (2..15) and the boxes that show them, and the few texts of
// its own: the title, the splash address, the language names and the failed-save notice.
#pragma once

#include "foundation/dyn_string.h"

namespace tamblo {

// Message texts 2..15 in the chosen language; "" for any other number. `data` and `extra` fill
// the texts that name a grid, a slot or a cell count.
DynString messageText(int number, TextRef data, TextRef extra, bool english);
// The same in the language in use.
DynString messageText(int number, TextRef data = {}, TextRef extra = {});

// All boxes are system modal; their caption is the window title.
// Information box (OK, information icon).
void informMessage(int number, TextRef data = {}, TextRef extra = {});
// Yes/No question with the icon and default button the message calls for; true on Yes.
bool askMessage(int number, TextRef data = {});
// OK/Cancel with the information icon (the pages of the information sequence); true on OK.
bool confirmMessage(int number, TextRef data = {}, TextRef extra = {});

// The window title starts with this text; the release number follows it directly.
DynString titleText();
// The maker's web address shown on the splash.
DynString splashAddressText();
// The language just chosen, as the box after the language switch names it.
DynString languageName(bool english);
// What the player is told when the game could not be written to disk.
DynString saveFailedText(bool english);
void informSaveFailed();

}  // namespace tamblo
