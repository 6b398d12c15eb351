// The browser's pure steps: the path of an entry, what a path names, the
// drive list, the order of the entries, and the preview of a data file.
#include <sys/stat.h>

#include <algorithm>

#include "datadialog/browser.h"
#include "datadialog/data_file_io.h"
#include "datadialog/fit_dialogue.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_services.h"
#include "platform/dos/file_view.h"

namespace tonark {
namespace {

constexpr std::string_view kDirMark = "<DIR>";
constexpr std::size_t kEntryNameBytes = 9;  // name (8) and the blank after it
constexpr std::size_t kEntryMarkColumn = 9;  // 0-based start of "<DIR>"
constexpr std::size_t kMaxExtensionBytes = 3;

std::string_view Trimmed(std::string_view text) {
  return text.substr(0, static_cast<std::size_t>(TrimmedLength(text)));
}

// 0-based positions of the single-byte '\' characters of `path` below
// `limit`: the trail byte of a kanji may be 0x5C and divides nothing.
std::size_t LastBackslash(std::string_view path, std::size_t limit) {
  std::size_t found = std::string_view::npos;
  for (std::size_t i = 0; i < path.size() && i < limit; ++i) {
    if (IsLeadByte(path[i])) {
      ++i;
    } else if (path[i] == '\\') {
      found = i;
    }
  }
  return found;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The existence test of a chosen file: it opens. A file that refuses to open
// only because it is read-only exists as well, and reads.
bool FileExists(std::string_view path) {
  OpenedFile opened = OpenFile(path);
  if (opened.error == 0) {
    CloseFile(opened.handle);
    return true;
  }
  if (opened.error != kDosAccessDenied) return false;
  ResolvedPath resolved = ResolveDosPath(path);
  struct stat info {};
  return resolved.error == 0 && resolved.exists && stat(resolved.hostPath.c_str(), &info) == 0 &&
         S_ISREG(info.st_mode);
}

}  // namespace

std::string EntryPath(std::string_view dataDirectory, std::string_view extension,
                      std::string_view entry) {
  std::string_view directory = Trimmed(dataDirectory);
  std::string_view name = Trimmed(entry.substr(0, std::min(entry.size(), kEntryNameBytes)));
  if (directory.empty()) return std::string(name);  // a drive: "A:\"
  std::string path(directory);
  if (entry.substr(0, 2) == "..") return path + "..";
  path += name;
  if (entry.size() >= kEntryMarkColumn + kDirMark.size() &&
      entry.substr(kEntryMarkColumn, kDirMark.size()) == kDirMark) {
    return path + "\\";
  }
  return path + std::string(Trimmed(extension));
}

int ClassifyPath(std::string_view path, DataDirectory& dataDirectory, FileName& fileName) {
  path = Trimmed(path);
  const std::size_t n = path.size();
  if (EndsWith(path, "..")) {
    // The parent of the directory before the "..": A:\DATA\SUB\.. is A:\DATA\.
    std::size_t i = n >= 3 ? LastBackslash(path, n - 3) : std::string_view::npos;
    dataDirectory.Assign(i == std::string_view::npos ? std::string_view() : path.substr(0, i + 1));
    return kPathParent;
  }
  if (LastBackslash(path, n) + 1 == n && n > 0) {
    dataDirectory.Assign(path);
    return kPathDirectory;
  }
  std::size_t i = LastBackslash(path, n);
  std::size_t nameStart = i == std::string_view::npos ? 0 : i + 1;
  dataDirectory.Assign(path.substr(0, nameStart));
  fileName.Assign(path.substr(nameStart));
  int status = kPathFile;
  // The first "." of the file's own name starts its extension; a "." in a
  // directory name (C:\DATA.V2\) belongs to that directory.
  std::size_t dot = path.find('.', nameStart);
  if (dot != std::string_view::npos && n - dot - 1 > kMaxExtensionBytes) status = kPathInvalidName;
  if (!FileExists(path)) status = kPathMissing;
  return status;
}

std::vector<std::string> ListDrives() {
  std::vector<std::string> drives;
  for (int i = 1; i <= CountDrives(); ++i) {
    std::string entry = std::string(1, static_cast<char>('A' + i - 1)) + ":\\";
    drives.push_back(PadText(entry, kBrowserEntryBytes));
  }
  return drives;
}

void SortEntries(std::span<std::string> list) {
  // std::string compares its bytes as unsigned values, as the entries are
  // ordered: "+" (directories) before "-" (files), then the names.
  std::sort(list.begin(), list.end());
}

void PreviewDataFile(std::string_view path) {
  DataSet scratch;
  if (ReadDataFile(scratch, path) != 0) return;
  ShowDataSummary(scratch.exposures, scratch.densities, scratch.pointCount, scratch.parameters,
                  scratch.fogDensity, scratch.memo, scratch.fitStatus);
}

}  // namespace tonark
