// The directory listing of the file browser: one folder, filtered by an
// extension, in a fixed-width entry format.
//
// Entry bytes (then blanks to the end of the element):
//   parent        "+" ".." and six blanks  " <DIR>   "
//   subdirectory  "+" name up to its first ".", blank-filled to 8, " <DIR>   "
//   file          "-" name without extension, blank-filled to 8, " YY-MM-DD"
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "format/text.h"

namespace tonark {

inline constexpr std::size_t kDirectoryEntryBytes = 18;

struct DirectoryEntries {
  std::vector<std::string> entries;  // kDirectoryEntryBytes each
  // 0 when maxEntries was reached; 18 when the folder had no more names;
  // 2 when the search found no name at all; 3 when the folder does not
  // exist; 5 when it cannot be read.
  int error = 0;
};

// Lists the folder of `pattern` (for example "A:\DATA\*.TNK"). As on the
// old system the wanted extension is the three bytes after the pattern's
// first "." and the search is for every name of the folder up to there, so
// a "." in a folder name spoils the search. ".." comes first (the root has
// none), "." never; subdirectories are all listed, files only with the wanted
// extension (compared byte for byte); the rest follow in name order. Hidden
// host names (beginning with ".") are not listed.
DirectoryEntries ListDirectoryEntries(int maxEntries, std::string_view pattern);

struct DirectoryListing {
  int count = 0;
  int error = 0;
};

// `ListDirectory` into the program's fixed-length entry texts: at most
// maxEntries, and never more than `entries` holds.
template <std::size_t N>
DirectoryListing ListDirectory(int maxEntries, std::string_view pattern,
                               std::span<FixedText<N>> entries) {
  int limit = std::min(maxEntries, static_cast<int>(entries.size()));
  DirectoryEntries found = ListDirectoryEntries(limit, pattern);
  for (std::size_t i = 0; i < found.entries.size(); ++i) entries[i].Assign(found.entries[i]);
  return {static_cast<int>(found.entries.size()), found.error};
}

}  // namespace tonark
