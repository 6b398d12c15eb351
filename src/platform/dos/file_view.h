// The DOS view of the host's files. The program names files with DOS paths
// ("A:\TONARK.DEF", "C:\DATA\S1.TNK", "..\S2.TNK"); this view maps them onto
// host folders:
//   A:  the program's home (its settings and help file),
//   B:  the host's root "/",
//   C:  the folder the program was started in, the current drive at start,
//   D:, E:, ...  further folders given on the command line, in order.
// Names are matched without regard to case, a host name that is not an
// upper-case 8.3 name is reached through its alias (see dos_names.h), a new
// file gets the name as typed, and ".." never leaves a drive's root.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_names.h"

namespace tonark {

inline constexpr int kMaxDrives = 26;        // A: to Z:
inline constexpr std::size_t kDosNameBytes = 79;  // an operation uses at most this much of a name

struct Drive {
  std::string hostRoot;          // absolute host folder, no trailing "/" (except "/")
  std::string currentDirectory;  // DOS form below the root, no leading "\": "DATA\SUB"
};

// The module's state, set once at start from the command line.
struct FileViewState {
  std::vector<Drive> drives;  // [0] is A:
  int currentDrive = 0;       // 1 = A; 0 until drives are configured
  // The program's own file as the old system reported it; its folder is
  // drive A:'s root.
  std::string programPath = "A:\\TONARK.EXE";
  // The text after the program's name on its command line, as the old system
  // passed it: one blank, then the arguments separated by blanks.
  std::string argumentText;
  std::vector<int> openHandles;  // host descriptors handed out by OpenFile
  unsigned temporaryCount = 0;    // makes the names of files being written unique
  // Aliases handed out so far, per host folder (host name -> alias).
  std::map<std::string, std::map<std::string, std::string>> aliases;
};

FileViewState& FileView();
void ResetFileView();  // no drives, nothing open: for tests

// Sets up A:, B: and C: from the program's home and the start folder, and D:
// onwards from `extraDrives`. Each folder must exist; relative folders are
// taken from the process's working directory. Returns "" or a message
// naming the folder that is not usable.
std::string ConfigureDrives(const std::string& homeFolder, const std::string& startFolder,
                            const std::vector<std::string>& extraDrives);

// A DOS path resolved to the host.
struct ResolvedPath {
  int error = 0;           // 0, 3 (a folder on the way is missing), 15 (no such drive)
  int drive = 0;           // 1 = A
  std::string hostPath;    // the host path of the named file or folder
  bool exists = false;     // whether hostPath exists on the host now
  bool isRoot = false;     // the path names the drive's root folder
  std::string dosPath;     // canonical form: "C:\DATA\S1.TNK" (names as listed)
  // For a new name: whether it may be created (no wildcard or control byte,
  // valid Shift-JIS).
  bool creatable = false;
};

// Resolves `dosPath` (Shift-JIS, trailing blanks ignored, at most 79 bytes
// used). An existing name is found case-insensitively or through its alias;
// a name that does not exist in an existing folder resolves to the host path
// it would be created under.
ResolvedPath ResolveDosPath(std::string_view dosPath);

// The host names of one host folder with their short names (aliases kept in
// the module state). Empty when the folder cannot be read; `hostErrno` gets
// the reason then.
std::vector<DosNameEntry> ReadDosNames(const std::string& hostFolder, int* hostErrno = nullptr);

// Makes `dosPath` (an existing folder) the current directory of its drive.
int ChangeDirectory(std::string_view dosPath);

}  // namespace tonark
