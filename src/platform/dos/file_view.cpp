/*
 * Maps DOS paths onto host folders through one process-wide FileViewState. ConfigureDrives fills
 * the drive table. ResolveDosPath then walks a path one component at a time from the drive's host
 * root. For each host folder it reads the entries with their short names through ReadDosNames,
 * which keeps handed-out aliases in the state. It matches the typed name by short name, then by
 * host name without regard to ASCII case. A missing last component resolves to the path it would
 * be created under; a missing middle component gives error 3. ChangeDirectory stores the canonical
 * form, which PathComponents later puts in front of relative paths.
 */
#include "platform/dos/file_view.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "format/sjis.h"
#include "format/text.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_names.h"

namespace tonark {
namespace {

FileViewState& State() {
  // A function-local static, built on first use and shared by every caller.
  static FileViewState state;
  return state;
}

std::string JoinHost(const std::string& folder, const std::string& name) {
  // Avoids a doubled slash at the host root: "/" and "x" join as "/x".
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

bool IsFolder(const std::string& hostPath) {
  struct stat info {};
  return stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The entry that `typed` names: its short name first (case-insensitive, so
// an alias opens its file), then its full host name without regard to
// ASCII case.
const DosNameEntry* FindEntry(const std::vector<DosNameEntry>& entries, std::string_view typed) {
  // The typed name is upper-cased once; entries without a short name are skipped in this pass.
  std::string upper = UpperDosName(typed);
  for (const auto& entry : entries) {
    if (!entry.dosName.empty() && entry.dosName == upper) return &entry;
  }
  // Host names are UTF-8, so the typed Shift-JIS name is converted before comparing.
  std::string typedHost = UpperAscii(ToUtf8(typed));
  for (const auto& entry : entries) {
    if (UpperAscii(entry.hostName) == typedHost) return &entry;
  }
  return nullptr;
}

// A NUL would end the host's name early, so no such name reaches the host.
bool HasControlByte(std::string_view name) {
  return std::any_of(name.begin(), name.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// A new name may be created when it has no wildcard, control byte or
// character the old system refused, and is valid Shift-JIS. A name beginning
// with "." would be hidden: the browser could never list what was saved
// under it (typing "C:" or "\" in the save dialogue gives ".TNK").
bool IsCreatableName(std::string_view name) {
  // A leading dot is refused before any other test.
  if (!name.empty() && name.front() == '.') return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    auto c = static_cast<unsigned char>(name[i]);
    // The second byte of a double-byte character is skipped, so it is never mistaken for a refused
    // ASCII character.
    if (IsLeadByte(c)) {
      ++i;
      continue;
    }
    if (c < 0x20 || c == 0x7F || std::string_view("*?\"<>|:").find(static_cast<char>(c)) !=
                                     std::string_view::npos) {
      return false;
    }
  }
  // A name that does not convert to UTF-8 and back unchanged is not valid Shift-JIS and is
  // refused.
  return ToSjis(ToUtf8(name)) == name;
}

// The typed components of a path below its drive's root, with "." and ".."
// applied; ".." at the root stays at the root.
std::vector<std::string> PathComponents(std::string_view rest, const Drive& drive) {
  std::vector<std::string> components;
  std::vector<std::string> pieces;
  // Either separator at the start makes the path absolute.
  bool absolute = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
  // A relative path starts from the drive's current directory, split into its pieces.
  if (!absolute && !drive.currentDirectory.empty()) {
    std::string_view current = drive.currentDirectory;
    std::size_t start = 0;
    for (std::size_t at : SeparatorPositions(current)) {
      pieces.emplace_back(current.substr(start, at - start));
      start = at + 1;
    }
    pieces.emplace_back(current.substr(start));
  }
  std::size_t start = 0;
  for (std::size_t at : SeparatorPositions(rest)) {
    pieces.emplace_back(rest.substr(start, at - start));
    start = at + 1;
  }
  pieces.emplace_back(rest.substr(start));
  for (auto& piece : pieces) {
    // Empty pieces come from doubled or trailing separators. With current "DATA\SUB", "..\..\..\X"
    // leaves only X.
    if (piece.empty() || piece == ".") continue;
    if (piece == "..") {
      if (!components.empty()) components.pop_back();
      continue;
    }
    components.push_back(std::move(piece));
  }
  return components;
}

}  // namespace

FileViewState& FileView() { return State(); }

void ResetFileView() {
  // Descriptors are closed before the state is replaced, so nothing stays open across tests.
  for (int handle : State().openHandles) close(handle);
  State() = FileViewState{};
}

std::string ConfigureDrives(const std::string& homeFolder, const std::string& startFolder,
                            const std::vector<std::string>& extraDrives) {
  // This order makes A: the home, B: the host root and C: the start folder.
  std::vector<std::string> folders{homeFolder, "/", startFolder};
  folders.insert(folders.end(), extraDrives.begin(), extraDrives.end());
  // Two extra folders would already need 5 letters; 24 extra folders make 27 and are refused.
  if (folders.size() > static_cast<std::size_t>(kMaxDrives)) {
    return "too many drives: the last drive is Z:";
  }
  std::vector<Drive> drives;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    std::string letter(1, static_cast<char>('A' + i));
    // realpath makes relative folders absolute and follows links; the unique_ptr frees its
    // malloc'd result.
    std::unique_ptr<char, decltype(&std::free)> real(realpath(folders[i].c_str(), nullptr),
                                                     &std::free);
    if (!real || !IsFolder(real.get())) {
      // The state is assigned only after every folder passes, so a failure leaves the earlier
      // drive table as it was.
      return "drive " + letter + ": folder " + folders[i] + " does not exist";
    }
    drives.push_back({real.get(), ""});
  }
  FileViewState& state = State();
  state.drives = std::move(drives);
  // The start folder, C:, is the current drive.
  state.currentDrive = 3;
  return "";
}

std::vector<DosNameEntry> ReadDosNames(const std::string& hostFolder, int* hostErrno) {
  struct CloseFolder {
    void operator()(DIR* folder) const { closedir(folder); }
  };
  std::unique_ptr<DIR, CloseFolder> folder(opendir(hostFolder.c_str()));
  if (!folder) {
    // errno is read straight after opendir, before anything can change it.
    if (hostErrno) *hostErrno = errno;
    return {};
  }
  std::vector<std::string> names;
  while (const dirent* entry = readdir(folder.get())) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  if (hostErrno) *hostErrno = 0;
  // aliases[hostFolder] creates the folder's map on first read. Because it lives in the state, a
  // host name keeps the same alias on every later read.
  return AssignDosNames(std::move(names), State().aliases[hostFolder]);
}

ResolvedPath ResolveDosPath(std::string_view dosPath) {
  ResolvedPath result;
  // At most 79 bytes are used, then trailing blanks are dropped.
  std::string_view path = dosPath.substr(0, std::min(dosPath.size(), kDosNameBytes));
  path = path.substr(0, static_cast<std::size_t>(TrimmedLength(path)));
  const FileViewState& state = State();
  int drive = state.currentDrive;
  if (path.size() >= 2 && path[1] == ':') {
    char letter = static_cast<char>(UpperAscii(std::string(1, path[0]))[0]);
    // A non-letter before ':' becomes drive 0, which the next check refuses with 15.
    drive = (letter >= 'A' && letter <= 'Z') ? letter - 'A' + 1 : 0;
    path.remove_prefix(2);
  }
  if (drive < 1 || drive > static_cast<int>(state.drives.size())) {
    result.error = kDosInvalidDrive;
    return result;
  }
  result.drive = drive;
  std::vector<std::string> components = PathComponents(path, state.drives[drive - 1]);
  std::string host = state.drives[drive - 1].hostRoot;
  result.dosPath = std::string(1, static_cast<char>('A' + drive - 1)) + ":\\";
  for (std::size_t i = 0; i < components.size(); ++i) {
    const std::string& typed = components[i];
    bool last = i + 1 == components.size();
    // Each component reads its folder anew, so the match reflects the host as it is now.
    std::vector<DosNameEntry> entries = ReadDosNames(host);
    const DosNameEntry* found = FindEntry(entries, typed);
    std::string hostName;
    struct stat info {};
    if (found) {
      hostName = found->hostName;
    } else if (entries.empty() && !HasControlByte(typed) &&
               lstat(JoinHost(host, ToUtf8(typed)).c_str(), &info) == 0) {
      hostName = ToUtf8(typed);  // a folder we may pass through but not list
    }
    if (i > 0) result.dosPath += '\\';
    // The canonical form uses the listed short name when there is one, otherwise the typed name
    // upper-cased.
    result.dosPath += found && !found->dosName.empty() ? found->dosName : UpperDosName(typed);
    if (hostName.empty()) {
      if (!last) {
        result.error = kDosPathNotFound;
        return result;
      }
      // The path a new name would be created under; exists stays false.
      result.hostPath = JoinHost(host, ToUtf8(typed));
      result.creatable = IsCreatableName(typed);
      return result;
    }
    host = JoinHost(host, hostName);
    // A file in the middle of a path gives 3, like a missing folder.
    if (!last && !IsFolder(host)) {
      result.error = kDosPathNotFound;
      return result;
    }
  }
  struct stat info {};
  result.hostPath = host;
  // lstat counts a dangling symbolic link as existing.
  result.exists = lstat(host.c_str(), &info) == 0;
  // True when "." and ".." leave no components, as for "C:\" or "C:..".
  result.isRoot = components.empty();
  return result;
}

int ChangeDirectory(std::string_view dosPath) {
  ResolvedPath resolved = ResolveDosPath(dosPath);
  if (resolved.error != 0) return resolved.error;
  if (!resolved.exists || !IsFolder(resolved.hostPath)) return kDosPathNotFound;
  // substr(3) drops the "X:\" prefix: "C:\DATA" stores "DATA", and the root stores "".
  State().drives[resolved.drive - 1].currentDirectory = resolved.dosPath.substr(3);
  return kDosOk;
}

}  // namespace tonark
