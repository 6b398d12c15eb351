/*
 * Carries out the old system's service calls on top of the shared file-view state. Each call that
 * takes a name first runs it through ResolveDosPath and applies the refusals the old system made
 * from the directory entry: missing, folder, read-only, another drive, or an existing target. Only
 * then does it touch the host with open, unlink, rename or statvfs. Handles are host descriptors
 * recorded in the state's openHandles list. The text services copy edited text into caller spans,
 * cut to the span's length.
 */
#include "platform/dos/dos_services.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <string>

#include "format/text.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/file_view.h"

namespace tonark {
namespace {

// The drive a number stands for, 0 meaning the current one; 0 if none.
int DriveNumber(int drive) {
  const FileViewState& state = FileView();
  if (drive == 0) drive = state.currentDrive;
  // A number outside 1 to the count of configured drives yields 0; with three drives, 4 gives 0.
  return drive >= 1 && drive <= static_cast<int>(state.drives.size()) ? drive : 0;
}

// Refusals the old system made from the directory entry alone, before
// touching the file: folders, devices and read-only files.
int CheckWritableFile(const std::string& hostPath) {
  struct stat info {};
  if (stat(hostPath.c_str(), &info) != 0) return DosErrorFromErrno(errno);
  // S_ISREG refuses folders and devices, and a missing owner write bit stands for the read-only
  // attribute.
  if (!S_ISREG(info.st_mode) || (info.st_mode & S_IWUSR) == 0) return kDosAccessDenied;
  return kDosOk;
}

int RenameWithoutReplacing(const std::string& from, const std::string& to) {
  // With RENAME_NOREPLACE the host fails with EEXIST instead of overwriting a target that appeared
  // after RenameFile checked it.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // EINVAL or ENOSYS mean the flag or the call is not supported here; any other errno is the real
  // failure and is passed back.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the no-replace rename: the target was checked
  // to be missing just before.
  return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

int CountDrives() {
  // Capped at kListedDrives, so twenty configured drives report 15.
  return std::min(static_cast<int>(FileView().drives.size()), kListedDrives);
}

int GetCurrentDrive() { return FileView().currentDrive; }

DiskFree GetDiskFree(int drive) {
  DiskFree result;
  int number = DriveNumber(drive);
  struct statvfs info {};
  // The number is tested before it is used to index the drives, so drive 0 never indexes the drive
  // table.
  if (number == 0 || statvfs(FileView().drives[number - 1].hostRoot.c_str(), &info) != 0) {
    result.error = -1;
    return result;
  }
  // f_bavail counts the blocks open to unprivileged users, and f_frsize is the size of those
  // blocks.
  result.bytes = FreeBytes(info.f_bavail, info.f_frsize);
  return result;
}

std::int32_t FreeBytes(unsigned long long freeBlocks, unsigned long long blockBytes) {
  constexpr auto kMost = static_cast<unsigned long long>(std::numeric_limits<std::int32_t>::max());
  // Dividing avoids overflowing the product: with 4096-byte blocks the limit is 524287 blocks, so
  // 600000 blocks report 2147483647. A block size of 0 reports 0.
  if (blockBytes != 0 && freeBlocks > kMost / blockBytes) return static_cast<std::int32_t>(kMost);
  return static_cast<std::int32_t>(freeBlocks * blockBytes);
}

OpenedFile OpenFile(std::string_view name) {
  OpenedFile result;
  ResolvedPath resolved = ResolveDosPath(name);
  // The checks run in the old order: missing first, then read-only or not a file, then the handle
  // limit.
  if (resolved.error == 0 && !resolved.exists) resolved.error = kDosFileNotFound;
  if (resolved.error == 0) resolved.error = CheckWritableFile(resolved.hostPath);
  if (resolved.error == 0 && FileView().openHandles.size() >= kMaxOpenHandles) {
    resolved.error = kDosTooManyOpenFiles;
  }
  if (resolved.error != 0) {
    result.error = resolved.error;
    return result;
  }
  // O_NONBLOCK and O_NOCTTY keep the open from waiting on, or adopting, a pipe or terminal should
  // the entry change after the check.
  int fd = open(resolved.hostPath.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    result.error = DosErrorFromErrno(errno);
    return result;
  }
  FileView().openHandles.push_back(fd);
  result.handle = fd;
  return result;
}

int CloseFile(int handle) {
  std::vector<int>& handles = FileView().openHandles;
  auto it = std::find(handles.begin(), handles.end(), handle);
  // Only numbers from the list are closed, so a stray number never closes a descriptor the program
  // uses elsewhere.
  if (it == handles.end()) return kDosInvalidHandle;
  // The handle is forgotten before close, so even a failed close frees its slot.
  handles.erase(it);
  return close(handle) == 0 ? kDosOk : DosErrorFromErrno(errno);
}

int DeleteFile(std::string_view name) {
  ResolvedPath resolved = ResolveDosPath(name);
  if (resolved.error != 0) return resolved.error;
  if (!resolved.exists) return kDosFileNotFound;
  struct stat info {};
  // lstat judges a symbolic link itself, so the link is removed and not the folder or file it
  // points to.
  if (lstat(resolved.hostPath.c_str(), &info) != 0) return DosErrorFromErrno(errno);
  if (S_ISDIR(info.st_mode)) return kDosAccessDenied;
  if (S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0) return kDosAccessDenied;
  return unlink(resolved.hostPath.c_str()) == 0 ? kDosOk : DosErrorFromErrno(errno);
}

int RenameFile(std::string_view oldName, std::string_view newName) {
  ResolvedPath from = ResolveDosPath(oldName);
  if (from.error != 0) return from.error;
  if (!from.exists) return kDosFileNotFound;
  // The root of a drive cannot be renamed.
  if (from.isRoot) return kDosAccessDenied;
  ResolvedPath to = ResolveDosPath(newName);
  if (to.error != 0) return to.error;
  // Different drives are refused even when their host folders share one file system.
  if (to.drive != from.drive) return kDosNotSameDevice;
  if (to.exists) return kDosAccessDenied;  // also a name renamed to itself
  // The new name's folder exists but the name itself may not be created, such as one with a
  // wildcard or a leading dot.
  if (!to.creatable) return kDosPathNotFound;
  int failure = RenameWithoutReplacing(from.hostPath, to.hostPath);
  return failure == 0 ? kDosOk : DosErrorFromErrno(failure);
}

int GetCurrentDirectory(int drive, std::span<char> path) {
  int number = DriveNumber(drive);
  if (number == 0) return kDosInvalidDrive;
  // Drive 3 with current directory "DATA\SUB" gives "C:\DATA\SUB"; at the root it gives "C:\".
  std::string text = std::string(1, static_cast<char>('A' + number - 1)) + ":\\" +
                     FileView().drives[number - 1].currentDirectory;
  std::copy_n(text.begin(), std::min(text.size(), path.size()), path.begin());
  return kDosOk;
}

int EditCommandLine(std::string_view argumentText, std::span<char> text) {
  if (argumentText.empty()) return 0;
  std::string edited;
  for (char c : argumentText) {
    if (c == '/') c = ' ';
    // A "/" turns into a blank first, so it merges with blanks around it: " /A  /B" edits to " A
    // B".
    if (c == ' ' && !edited.empty() && edited.back() == ' ') continue;
    edited.push_back(c);
  }
  std::size_t length = std::min(edited.size(), text.size());
  std::copy_n(edited.begin(), length, text.begin());
  // Argument text " /" edits to a lone blank, which is still written but reported as length 0.
  return length == 1 && edited[0] == ' ' ? 0 : static_cast<int>(length);
}

int GetCommandLine(std::span<char> text) { return EditCommandLine(FileView().argumentText, text); }

int ProgramDirectoryOf(std::string_view programPath, std::span<char> text) {
  // The name is cut at its first dot: "A:\TONARK.EXE" becomes "A:\TONARK".
  std::string_view copy = programPath.substr(0, programPath.find('.'));
  std::size_t lastSeparator = std::string_view::npos;
  for (std::size_t i = 0; i < copy.size(); ++i) {
    // A lead byte's second byte is skipped, so a trail byte equal to '\' is never taken as a
    // separator.
    if (IsLeadByte(copy[i])) {
      ++i;
    } else if (copy[i] == '\\') {
      lastSeparator = i;
    }
  }
  // Everything before the last separator is kept, so "A:\TONARK" gives "A:". With no separator,
  // npos keeps the whole string.
  std::string_view directory = copy.substr(0, lastSeparator);
  std::size_t length = std::min(directory.size(), text.size());
  // The whole span is blanked first, so the bytes after the directory are always blanks.
  std::fill(text.begin(), text.end(), ' ');
  std::copy_n(directory.begin(), length, text.begin());
  return static_cast<int>(length);
}

int GetProgramDirectory(std::span<char> text) {
  return ProgramDirectoryOf(FileView().programPath, text);
}

}  // namespace tonark
