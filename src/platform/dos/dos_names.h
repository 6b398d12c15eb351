// How host file names appear to the program: upper-case 8.3 names in
// Shift-JIS. A host name that is such a name already (after turning its
// ASCII letters to upper case) keeps it; any other name gets an alias of the
// form NAME~N.EXT, handed out in the sorted order of the host names and kept
// for the rest of the run. Host names beginning with "." are hidden, as
// hidden files were: they get no short name and are never listed.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tonark {

// `name` with its single-byte ASCII letters in upper case; the trail byte of
// a double-byte character is never touched (it may look like a letter).
std::string UpperDosName(std::string_view sjisName);

// True for a valid upper-case 8.3 name: 1 to 8 bytes, optionally "." and 1
// to 3 bytes, of A-Z 0-9 ! # $ % & ' ( ) - @ ^ _ ` { } ~, half-width
// katakana and whole double-byte characters.
bool IsUpperDosName(std::string_view sjisName);

// The positions in `path` of its "\" and "/" separators, skipping trail
// bytes (0x5C is the trail byte of many kanji).
std::vector<std::size_t> SeparatorPositions(std::string_view sjisPath);

// Whether `name` matches the DOS wildcard `pattern` ("*.*", "DATA.*", "*"),
// compared in the 8 + 3 blank-padded form the old system used, where "*"
// fills the rest of its part with "?" and "?" matches any byte or a blank.
bool MatchesDosPattern(std::string_view name, std::string_view pattern);

struct DosNameEntry {
  std::string hostName;  // UTF-8, as on the host
  std::string dosName;   // Shift-JIS upper-case 8.3 name; empty when hidden
};

// The short names of one host folder, sorted by host name. `aliases` holds
// the aliases handed out earlier for this folder (host name -> alias); it is
// read to keep them and extended with the new ones.
std::vector<DosNameEntry> AssignDosNames(std::vector<std::string> hostNames,
                                         std::map<std::string, std::string>& aliases);

}  // namespace tonark
