/*
 * Lists one folder for the file browser. SplitPattern breaks the pattern into a folder, a wildcard
 * and a wanted extension, and the folder is resolved to a host path. The folder's short names from
 * dos_names are then sorted, matched against the wildcard, checked with stat and formatted by
 * NameField and DateField. This stops as soon as maxEntries entries are made.
 */
#include "platform/dos/directory_listing.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/file_view.h"

namespace tonark {
namespace {

constexpr std::string_view kDirectoryMark = " <DIR>   ";
constexpr std::size_t kExtensionBytes = 3;
constexpr std::size_t kNameBytes = 8;

// The name part of an entry: up to the first ".", at most 8 bytes,
// blank-filled.
std::string NameField(std::string_view name) {
  // find gives npos when there is no dot, so min caps the whole name at 8 bytes.
  return PadText(name.substr(0, std::min(name.find('.'), kNameBytes)), kNameBytes);
}

std::string DateField(time_t modified) {
  std::tm local{};
  localtime_r(&modified, &local);
  char text[32];
  // tm_year counts from 1900; adding 1900 and taking the rest modulo 100 gives the two-digit year
  // of the entry format.
  std::snprintf(text, sizeof text, " %02d-%02d-%02d", (local.tm_year + 1900) % 100,
                local.tm_mon + 1, local.tm_mday);
  return text;
}

struct SearchPattern {
  std::string folder;     // DOS path of the folder
  std::string wildcard;   // the last part, e.g. "*.*"
  std::string extension;  // the wanted extension, blank-filled to 3 bytes
};

SearchPattern SplitPattern(std::string_view pattern) {
  pattern = pattern.substr(0, std::min(pattern.size(), kDosNameBytes));
  pattern = pattern.substr(0, static_cast<std::size_t>(TrimmedLength(pattern)));
  SearchPattern result;
  std::string search(pattern);
  // "." cannot be the trail byte of a double-byte character.
  if (std::size_t dot = pattern.find('.'); dot != std::string_view::npos) {
    // The extension is padded and then cut to 3 bytes, so "*.TNKX" wants "TNK" and a pattern
    // ending in "." wants three blanks.
    result.extension = PadText(pattern.substr(dot + 1), kExtensionBytes).substr(0, kExtensionBytes);
    search = std::string(pattern.substr(0, dot + 1)) + "*";
  }
  std::vector<std::size_t> separators = SeparatorPositions(search);
  // For example, "A:\DATA\*.TNK" becomes the search "A:\DATA\*.*", split after the last separator
  // into folder "A:\DATA\" and wildcard "*.*". Without a separator the split comes after a drive
  // "X:", or at 0.
  std::size_t split = separators.empty() ? (search.size() >= 2 && search[1] == ':' ? 2 : 0)
                                         : separators.back() + 1;
  result.folder = search.substr(0, split);
  result.wildcard = search.substr(split);
  return result;
}

}  // namespace

DirectoryEntries ListDirectoryEntries(int maxEntries, std::string_view pattern) {
  DirectoryEntries result;
  SearchPattern search = SplitPattern(pattern);
  ResolvedPath folder = ResolveDosPath(search.folder);
  struct stat info {};
  if (folder.error != 0 || stat(folder.hostPath.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    // Any resolve error other than a bad drive, a failed stat or a path that is no folder all give
    // 3.
    result.error = folder.error == kDosInvalidDrive ? kDosInvalidDrive : kDosPathNotFound;
    return result;
  }
  int hostErrno = 0;
  std::vector<DosNameEntry> names = ReadDosNames(folder.hostPath, &hostErrno);
  if (hostErrno != 0) {
    result.error = DosErrorFromErrno(hostErrno, true);
    return result;
  }
  // Hidden host names come back with an empty short name.
  std::erase_if(names, [](const DosNameEntry& entry) { return entry.dosName.empty(); });
  std::sort(names.begin(), names.end(),
            [](const DosNameEntry& a, const DosNameEntry& b) { return a.dosName < b.dosName; });
  if (!folder.isRoot) names.insert(names.begin(), DosNameEntry{"..", ".."});

  // A limit of zero or less gives no entries and error 0.
  if (maxEntries <= 0) return result;
  bool found = false;
  auto full = [&result, maxEntries] {
    return static_cast<int>(result.entries.size()) >= maxEntries;
  };
  for (const auto& name : names) {
    if (!MatchesDosPattern(name.dosName, search.wildcard)) continue;
    // found is set before the folder and extension checks, so a folder whose matching names are
    // all filtered out still ends with 18, not 2.
    found = true;
    if (name.dosName == "..") {
      result.entries.push_back("+" + PadText("..", kNameBytes) + std::string(kDirectoryMark));
      if (full()) return result;
      continue;
    }
    std::string host = folder.hostPath + (folder.hostPath == "/" ? "" : "/") + name.hostName;
    // A link that leads nowhere (or round in a loop) is a file of its own.
    if (stat(host.c_str(), &info) != 0 && lstat(host.c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      result.entries.push_back("+" + NameField(name.dosName) + std::string(kDirectoryMark));
      if (full()) return result;
      continue;
    }
    std::size_t dot = name.dosName.find('.');
    // Files without an extension are never listed.
    if (dot == std::string::npos || dot > kNameBytes) continue;
    std::string extension =
        PadText(std::string_view(name.dosName).substr(dot + 1), kExtensionBytes);
    if (extension != search.extension) continue;
    result.entries.push_back("-" + NameField(name.dosName) + DateField(info.st_mtime));
    if (full()) return result;
  }
  // The end of the names was reached before the limit.
  result.error = found ? kDosNoMoreFiles : kDosFileNotFound;
  return result;
}

}  // namespace tonark
