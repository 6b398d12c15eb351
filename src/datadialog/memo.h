// The experiment memo: intensifying screen, film, processor, development
// temperature and time, developer, fog density and a free comment, shown
// and filled in as a form in the main text window.
#pragma once

#include "dataset/data_set.h"

namespace tonark {

// Results of EditMemoLine.
enum MemoLineResult : int {
  kMemoLineStored = 1,  // RET (every result: the line holds what was typed)
  kMemoLineEscape = 2,
  kMemoLineUp = 3,
  kMemoLineDown = 4,  // DOWN or TAB
};

// Runs the form. Returns the ESC key code when the user left with ESC,
// another key code otherwise (the caller goes on to the table then).
// `modified`, when given, becomes 1 as soon as a field is left with the memo
// or the fog density changed.
int EditMemo(Memo& memo, double& fogDensity, int* modified = nullptr);

// Draws the form with the current values (also part of the data summary).
void ShowMemo(const Memo& memo, double fogDensity);

// Edits one memo line as free text, cursor at the start, `width` columns at
// (row, column). The typed text is stored whichever key leaves the field.
int EditMemoLine(int row, int column, int width, MemoLine& line);

}  // namespace tonark
