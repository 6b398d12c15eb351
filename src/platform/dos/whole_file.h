// Reading and writing a whole file by its DOS path ("A:\TONARK.DEF",
// "C:\SAMPLE.TNK"): the way the data file, the settings file and the help
// file reach the disk.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tonark {

// Files larger than this are refused with 8 (not enough memory): a data or
// settings file is a few kilobytes, and a name typed by mistake must not
// fill the memory.
inline constexpr std::size_t kMaxWholeFileBytes = 16 * 1024 * 1024;

struct FileBytes {
  int error = 0;      // 0, or the DOS code: 2, 3, 5 (a folder or a device), 8, 15
  std::string bytes;  // the file's contents when error is 0
};

// Reads an existing regular file. Never creates anything.
FileBytes ReadWholeFile(std::string_view dosPath, std::size_t maxBytes = kMaxWholeFileBytes);

// Replaces or creates the file with `bytes`, all or nothing: the bytes go to
// a new hidden file beside the old one, which is renamed over it only when
// every byte is on the disk. On failure the old file is as it was and the new
// file is removed. An existing file keeps its permissions; a read-only file
// (no write permission for its owner) is refused with 5, as the old system
// refused a file with the read-only attribute. Returns 0 or the DOS code.
// Temporary files that killed saves left in the folder (their process has
// ended, or they are over ten minutes old) are removed first.
int WriteWholeFile(std::string_view dosPath, std::string_view bytes);

// The same all-or-nothing replacement for a file named by a host path (the
// batch command's output file).
int ReplaceHostFile(const std::string& hostPath, std::string_view bytes);

// A new hidden file ".tonark-PID-N.tmp" in the host folder `folder`, opened
// for writing. It is always a file this call made: never one that was there,
// never through a symbolic link planted under its name. Its path goes into
// `name`; -1 (with errno) when none can be made.
int CreateTemporaryFile(const std::string& folder, std::string& name);

// Removes from the host folder the temporary files (".tonark-PID-N.tmp")
// that writes of this program left when they were killed half way: those
// whose process has ended, and any over ten minutes old. Only regular files
// of that pattern are touched.
void RemoveStaleTemporaries(const std::string& folder);

// ReplaceHostFile in two steps, for a set of files that is to change
// together: every new file is staged (written in full to its hidden
// temporary beside the target), and only when all are staged is each renamed
// over its target. Until then the targets are as they were.
struct StagedFile {
  std::string temporary;  // the hidden file that holds the new bytes
  std::string target;     // the file it replaces (a link followed)
};
int StageHostFile(const std::string& hostPath, std::string_view bytes, StagedFile& staged);
// Renames the staged file over its target; on failure removes it.
int CommitStagedFile(const StagedFile& staged);
void DiscardStagedFile(const StagedFile& staged);

}  // namespace tonark
