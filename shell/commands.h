// The input half of the main window: clicks on cells, hexagon centres and the digit selector,
// right clicks for pencil marks, drags that move the view, the number keys, and the commands of
// the toolbar buttons.
#pragma once

#include <cstdint>

#include "platform/winsys/window.h"

namespace tamblo {

// Command ids of the toolbar controls.
namespace command {
inline constexpr int Undo = 8;
inline constexpr int Redo = 9;
inline constexpr int Bigger = 10;
inline constexpr int Information = 12;
inline constexpr int Erase = 13;
inline constexpr int Pause = 20;
inline constexpr int Smaller = 21;
inline constexpr int Quit = 22;
inline constexpr int ReturnToGrid = 23;
inline constexpr int Rules = 24;
inline constexpr int PreviousPage = 25;
inline constexpr int NextPage = 26;
inline constexpr int FixedNumbers = 27;
inline constexpr int Save = 29;
inline constexpr int Slot5 = 30;
inline constexpr int Slot2 = 31;
inline constexpr int Slot4 = 32;
inline constexpr int Slot3 = 33;
inline constexpr int Slot1 = 34;
inline constexpr int Language = 36;
}  // namespace command

// The slot a slot button loads, 0 for any other id.
int slotOfCommand(int id);

std::intptr_t onSetCursor();
std::intptr_t onCommand(int id, int notification);
std::intptr_t onTimer(int id);
std::intptr_t onMouseMove(winsys::Point client);
std::intptr_t onLeftButtonDown(winsys::Point client);
std::intptr_t onLeftButtonUp(winsys::Point client);
std::intptr_t onRightButtonDown(winsys::Point client);
std::intptr_t onRightButtonUp(winsys::Point client);
void pollKeyboard();

enum class SelectForm { Click, Keyboard };
void selectNumber(int number, SelectForm form);
void placeAtSelectedCell();
void resizeCells(int newSize);
void runInformationSequence();

// Client pixels to the drawing canvas's pixels (y up from its origin).
winsys::Point toCanvas(winsys::Point client);
// Brings the cursor conditions up to date and lets the cursor set choose.
void reevaluateCursor(bool force);

}  // namespace tamblo
