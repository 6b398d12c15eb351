// Main-menu items 4 and 2: saving the data set under a typed path, and
// loading a data file picked in the file browser.
#pragma once

#include <string_view>

#include "datadialog/browser.h"
#include "dataset/data_set.h"

namespace tonark {

inline constexpr int kSaveBytesNeeded = 2000;  // a data file is 1837 bytes

// What the load dialogue keeps from one call to the next: the path of the
// last chosen file, with which the browser reopens at the same place.
struct SaveLoadState {
  DataPath loadPath;
};
SaveLoadState& SaveLoad();
void ResetSaveLoadState();

// Asks for the path (the data directory and the file name to start with),
// adds ".TNK" to a path without ".", and writes the stored fields of `data`.
// dataDirectory and data.fileName take the typed path's parts once it is
// valid, also when the save is then abandoned; a finished save clears
// data.modified.
void SaveData(DataSet& data, DataDirectory& dataDirectory);

// Lets the user pick a data file and reads it into `data`; a file that is
// not a data file is refused and the browser comes back. Over unsaved work
// it asks first (ConfirmDiscard); NO keeps the data and ends the dialogue. A finished load
// clears data.modified and shows the summary; ESC changes nothing but
// dataDirectory, which follows the browsing.
void LoadData(DataSet& data, DataDirectory& dataDirectory);

struct OverwriteAnswer {
  int answer = 'Y';  // 'Y': go on and write; anything else: ask for the path again
  int error = 0;     // 1: the existing file cannot be replaced (message shown)
};
// For an existing file at `path`, asks whether it may be overwritten.
OverwriteAnswer ConfirmOverwrite(std::string_view path);

// 0 when the drive of `directory` ("X:..." or the current drive) has at
// least bytesNeeded free; else 1.
int CheckFreeSpace(std::string_view directory, int bytesNeeded);

}  // namespace tonark
