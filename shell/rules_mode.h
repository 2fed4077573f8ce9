// Entering and leaving the rules pages: the grid in play, its unsaved moves, its undo history
// and its chronometer are put aside while the pages are shown and come back exactly as they were.
#pragma once

namespace tamblo {

void showRules();
void returnToGrid();

}  // namespace tamblo
