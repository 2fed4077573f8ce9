// The five grid slots: loading a slot's puzzle with its saved progress, the play-time rule of
// the chronometers, saving, and what happens when a grid is completed.
#pragma once

#include "foundation/dyn_string.h"

namespace tamblo {

// Loads slot s (its catalogue id when id is empty), asking first when `ask`; true when loaded.
bool selectSlot(int slot, TextRef id, bool ask);
void setChronometersAllowed(bool allowed);
void setMinimised(bool minimised);
// Starts or stops every slot's chronometer by the one rule: only the current slot's counts, and
// only while shown, allowed, not minimised and not complete.
void runChronometerRule();
void updateChronometerDisplay();
// The save question m and, on Yes, the save; false when the save was refused or failed.
bool askAndSave(int messageNumber);
// Stores the grid in play as the current slot's progress and writes the settings file; tells
// the player when the file could not be written.
bool saveGame();
void completionSequence();

}  // namespace tamblo
