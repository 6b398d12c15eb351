// The file browser of the load dialogue: one folder in the side panel ("..",
// the subdirectories, the data files of one extension), moved through with
// the cursor keys, entered with RET, a list of drives, a path typed on the
// message row, and the summary of a data file seen while moving over it
// with CTRL held.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "format/text.h"
#include "dataset/data_set.h"
#include "dataset/settings_record.h"

namespace tonark {

inline constexpr int kBrowserMaxEntries = 300;
inline constexpr std::size_t kBrowserEntryBytes = 19;
inline constexpr int kBrowserRows = 14;        // list window: rows 4..17
inline constexpr int kBrowserFieldBytes = 40;  // the typed path on the message row

using DataDirectory = FixedText<kDataDirectoryBytes>;
using DataPath = FixedText<50>;

// Results of ClassifyPath.
enum PathClass : int {
  kPathFile = 0,
  kPathParent = 1,
  kPathDirectory = 2,
  kPathInvalidName = 3,
  kPathMissing = 4,
};

// What the browser keeps from one call to the next.
struct BrowserState {
  int firstVisibleEntry = 1;
  // Row of the bar in the list window, 1 = top; 0 or a value beyond the
  // rows in use puts it on the top row (the ESC key code after ESC).
  int cursorPosition = 0;
  // The last search pattern, or the first 40 bytes of the last chosen path:
  // a caller that hands that path back reopens the list where it was.
  FixedText<40> rememberedPattern;
  int lastShift = 0;  // shift state of the last key of the path field
  std::vector<std::string> list;  // kBrowserEntryBytes each
};
BrowserState& Browser();
void ResetBrowserState();

// Lets the user pick an existing file. dataDirectory follows the navigation;
// path gets the chosen file and fileName its name. Returns the ESC key code
// when the user cancelled, otherwise the list row of the chosen entry
// (1 = top, 1 for a typed path).
int BrowseFiles(DataDirectory& dataDirectory, std::string_view extension, DataPath& path,
                FileName& fileName);

// The list step: the bar, the keys, the path field. Leaves in
// Browser().cursorPosition the ESC key code, 0 (path field emptied), or the
// row of the chosen entry with `path` set.
void ChooseEntry(int count, const DataDirectory& dataDirectory, std::string_view extension,
                 DataPath& path);

// The path an entry (marker byte already removed) stands for.
std::string EntryPath(std::string_view dataDirectory, std::string_view extension,
                      std::string_view entry);

// What a typed or chosen path names; sets dataDirectory (and, for a file,
// fileName) from it.
int ClassifyPath(std::string_view path, DataDirectory& dataDirectory, FileName& fileName);

// "A:\", "B:\", ... for every drive, blank-filled to the entry length.
std::vector<std::string> ListDrives();

// Byte order of the whole entries: with the "+" and "-" markers, ".." and
// the directories come before the files.
void SortEntries(std::span<std::string> list);

// Shows the summary of the data file at `path` without touching the current
// data set; shows nothing for a file that does not read as a data file.
void PreviewDataFile(std::string_view path);

}  // namespace tonark
