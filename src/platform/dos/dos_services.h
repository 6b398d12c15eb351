// The operating-system services the program asks for beside reading and
// writing files: drives and free space, existence tests by opening and
// closing, deleting and renaming, the current directory, the program's
// argument text and its own directory. Results and error codes are those of
// the old system (dos_errors.h); names are DOS paths (file_view.h), of which
// at most the first 79 bytes count and trailing blanks are ignored.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tonark {

inline constexpr int kListedDrives = 15;  // A: to O:, the drives the old system asked for
inline constexpr int kMaxOpenHandles = 15;

// How many of the drives A: to O: exist.
int CountDrives();

// The current drive, 1 = A.
int GetCurrentDrive();

struct DiskFree {
  std::int32_t bytes = 0;  // free bytes, at most 2^31 - 1 (see below)
  int error = 0;           // 0, or -1 for a drive that does not exist
};
// Free bytes on `drive` (0 = the current drive) for an ordinary user. The
// old result is a signed 32-bit number; larger disks report 2^31 - 1 rather
// than a wrapped, perhaps negative, count, so "enough space" stays true.
DiskFree GetDiskFree(int drive);
// The free bytes of `freeBlocks` blocks of `blockBytes` each, saturated so.
std::int32_t FreeBytes(unsigned long long freeBlocks, unsigned long long blockBytes);

struct OpenedFile {
  int handle = 0;  // 0 on failure
  int error = 0;
};
// Opens an existing regular file for reading and writing; never creates
// one. A file without write permission for its owner (the old read-only
// attribute) fails with 5, a folder or device with 5, a missing file with 2
// (3 when its folder is missing), more than 15 open handles with 4.
OpenedFile OpenFile(std::string_view name);

// Closes a handle from OpenFile: 0, or 6 for a handle it did not give.
int CloseFile(int handle);

// Deletes a file: 0, 2 or 3 when missing, 5 for a folder or a read-only file.
int DeleteFile(std::string_view name);

// Renames a file or folder within its drive. A name that exists already
// (the file's own name included) gives 5, a missing old name 2 or 3, another
// drive 17. The new name is created as typed.
int RenameFile(std::string_view oldName, std::string_view newName);

// Writes "X:\" and the current directory of `drive` (0 = current) into the
// front of `path`, at most its length; the bytes after it stay as they were.
// 0, or 15 for a drive that does not exist (then `path` is untouched).
int GetCurrentDirectory(int drive, std::span<char> path);

// The program's argument text, edited: every "/" a blank, runs of blanks one
// blank. Returns the length written into `text` (0 for no arguments or a
// lone blank; `text` is not touched when there are no arguments).
int GetCommandLine(std::span<char> text);
int EditCommandLine(std::string_view argumentText, std::span<char> text);

// The drive and directory of the program's own file ("A:" here, as the
// program lives in the root of A:), blank-filled to the end of `text`;
// returns its length.
int GetProgramDirectory(std::span<char> text);
int ProgramDirectoryOf(std::string_view programPath, std::span<char> text);

}  // namespace tonark
