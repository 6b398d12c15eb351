// The work functions behind main-menu items 1 to 10. Each item has one slot;
// an empty slot (a work function still to come) returns to the menu at once.
#pragma once

#include <array>

namespace tonark {

struct MainProgram;

using WorkFunction = void (*)(MainProgram& program);

// Slot k - 1 serves menu item k.
const std::array<WorkFunction, 10>& WorkFunctions();

// For tests: a work function of their own in the slot of menu item 1..10,
// and the program's own table back.
void SetWorkFunction(int item, WorkFunction work);
void ResetWorkFunctions();

}  // namespace tonark
