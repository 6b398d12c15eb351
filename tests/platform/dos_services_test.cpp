// The drive, existence, delete, rename, current directory and command-line
// services, on a temporary folder tree.
#include "platform/dos/dos_services.h"

#include <sys/wait.h>

#include <array>

#include "format/text.h"
#include "platform/dos/dos_errors.h"
#include "support/dos_tree.h"

namespace tonark {
namespace {

using testing::DosTree;
using DosServicesTest = DosTree;

// Drives are numbered from 1 here, so current drive 3 is C:.
TEST_F(DosServicesTest, DrivesAndTheCurrentDrive) {
  EXPECT_EQ(CountDrives(), 4);  // A: home, B: root, C: start, D: extra
  EXPECT_EQ(GetCurrentDrive(), 3);
  std::vector<std::string> many(20, Start().string());
  // Twenty extra folders are accepted, but the count is capped at kListedDrives.
  ASSERT_EQ(ConfigureDrives(Home().string(), Start().string(), many), "");
  EXPECT_EQ(CountDrives(), kListedDrives);  // only A: to O: are asked for
  EXPECT_NE(ConfigureDrives(Home().string(), Start().string(), {"/no/such/folder"}), "");
  many.resize(24);
  // Twenty-four extras plus A:, B: and C: make 27 letters, one more than A: to Z:.
  EXPECT_NE(ConfigureDrives(Home().string(), Start().string(), many), "");  // beyond Z:
}

TEST_F(DosServicesTest, FreeSpaceIsASaturatedSignedNumber) {
  // Drive 0 means the current drive, which is why it matches drive 3.
  DiskFree current = GetDiskFree(0);
  EXPECT_EQ(current.error, 0);
  EXPECT_GT(current.bytes, 0);
  EXPECT_EQ(GetDiskFree(3).bytes, current.bytes);
  // With four drives configured, 5 is out of range, as are 27 and -1. Each of these gives 0 bytes
  // and error -1.
  for (int invalid : {5, 27, -1}) {
    DiskFree none = GetDiskFree(invalid);
    EXPECT_EQ(none.bytes, 0);
    EXPECT_EQ(none.error, -1);
  }
  // 70000 × 512 = 35,840,000. 2^21 × 1024 = 2^31, which saturates to 2,147,483,647.
  EXPECT_EQ(FreeBytes(70000, 512), 35840000);  // more than 65535 sectors: the full count
  EXPECT_EQ(FreeBytes(1u << 21, 1024), 2147483647);  // 2 GiB: one byte short of it
  EXPECT_EQ(FreeBytes(1ull << 40, 4096), 2147483647);
  EXPECT_EQ(FreeBytes(0, 4096), 0);
}

TEST_F(DosServicesTest, OpenIsAnExistenceTestThatNeverCreates) {
  Write(Start("S1.TNK"), "x");
  Write(Start("ro.tnk"), "x");
  chmod(Start("ro.tnk").c_str(), 0444);
  std::filesystem::create_directory(Start("DATA"));
  ASSERT_EQ(mkfifo(Start("PIPE").c_str(), 0644), 0);
  // Names match without regard to case. A handle is positive, 0 is never valid, and a second close
  // of the same handle fails.
  OpenedFile opened = OpenFile("C:\\s1.tnk");
  ASSERT_EQ(opened.error, 0);
  EXPECT_GT(opened.handle, 0);
  EXPECT_EQ(CloseFile(opened.handle), 0);
  EXPECT_EQ(CloseFile(opened.handle), kDosInvalidHandle);
  EXPECT_EQ(CloseFile(0), kDosInvalidHandle);
  struct Case {
    const char* name;
    int error;
  } cases[] = {
      {"C:\\MISSING.TNK", kDosFileNotFound}, {"C:\\NOWHERE\\S1.TNK", kDosPathNotFound},
      {"C:\\RO.TNK", kDosAccessDenied},  // read-only, for an administrator too
      {"C:\\DATA", kDosAccessDenied},        {"C:\\PIPE", kDosAccessDenied},
      {"Q:\\S1.TNK", kDosInvalidDrive},
  };
  for (const auto& c : cases) {
    OpenedFile failed = OpenFile(c.name);
    EXPECT_EQ(failed.error, c.error) << c.name;
    EXPECT_EQ(failed.handle, 0) << c.name;
  }
  EXPECT_FALSE(std::filesystem::exists(Start("MISSING.TNK")));
}

TEST_F(DosServicesTest, OpenHandlesAreLimited) {
  Write(Start("S1.TNK"), "x");
  std::vector<int> handles;
  for (int i = 0; i < kMaxOpenHandles; ++i) {
    OpenedFile opened = OpenFile("C:\\S1.TNK");
    ASSERT_EQ(opened.error, 0);
    handles.push_back(opened.handle);
  }
  // Once kMaxOpenHandles are held, one more open fails. Closing them frees the slots again.
  EXPECT_EQ(OpenFile("C:\\S1.TNK").error, kDosTooManyOpenFiles);
  for (int handle : handles) EXPECT_EQ(CloseFile(handle), 0);
  EXPECT_EQ(OpenFile("C:\\S1.TNK").error, 0);  // the fixture closes it
}

TEST_F(DosServicesTest, DeleteRefusesFoldersAndReadOnlyFiles) {
  Write(Start("DATA/S1.TNK"), "x");
  Write(Start("KEEP.TNK"), "x");
  chmod(Start("KEEP.TNK").c_str(), 0444);
  // Delete matches names without regard to case, so the second attempt finds nothing.
  EXPECT_EQ(DeleteFile("C:\\DATA\\s1.tnk"), 0);
  EXPECT_FALSE(std::filesystem::exists(Start("DATA/S1.TNK")));
  EXPECT_EQ(DeleteFile("C:\\DATA\\S1.TNK"), kDosFileNotFound);
  EXPECT_EQ(DeleteFile("C:\\NOWHERE\\S1.TNK"), kDosPathNotFound);
  EXPECT_EQ(DeleteFile("C:\\DATA"), kDosAccessDenied);
  EXPECT_EQ(DeleteFile("C:\\KEEP.TNK"), kDosAccessDenied);
  EXPECT_TRUE(std::filesystem::exists(Start("KEEP.TNK")));
}

TEST_F(DosServicesTest, RenameToItselfTellsWhetherTheFileExists) {
  // The save dialogue's existence test: 5 means "exists".
  Write(Start("sample.tnk"), "x");
  Write(Start("Long Name.tnk"), "x");
  // The same name in another case, or the alias, still counts as existing. The target is never
  // touched.
  EXPECT_EQ(RenameFile("C:\\SAMPLE.TNK", "C:\\SAMPLE.TNK"), kDosAccessDenied);
  EXPECT_EQ(RenameFile("C:\\sample.tnk", "C:\\Sample.Tnk"), kDosAccessDenied);
  EXPECT_EQ(RenameFile("C:\\LONGNA~1.TNK", "C:\\LONGNA~1.TNK"), kDosAccessDenied);
  EXPECT_EQ(RenameFile("C:\\NEW.TNK", "C:\\NEW.TNK"), kDosFileNotFound);
  EXPECT_EQ(RenameFile("C:\\NOWHERE\\NEW.TNK", "C:\\NOWHERE\\NEW.TNK"), kDosPathNotFound);
  EXPECT_TRUE(std::filesystem::exists(Start("sample.tnk")));
  EXPECT_FALSE(std::filesystem::exists(Start("NEW.TNK")));
}

TEST_F(DosServicesTest, RenameMovesWithinADriveAndNeverReplaces) {
  Write(Start("A.TNK"), "a");
  Write(Start("B.TNK"), "b");
  std::filesystem::create_directory(Start("DATA"));
  // An existing target is refused and left unchanged.
  EXPECT_EQ(RenameFile("C:\\A.TNK", "C:\\B.TNK"), kDosAccessDenied);
  EXPECT_EQ(Read(Start("B.TNK")), "b");
  EXPECT_EQ(RenameFile("C:\\A.TNK", "C:\\DATA\\Moved.tnk"), 0);
  EXPECT_EQ(Read(Start("DATA/Moved.tnk")), "a");  // the new name as typed
  // Moving to another drive gives not-same-device, and a wildcard in the target gives
  // path-not-found. A folder may be renamed, even to a name with a dot.
  EXPECT_EQ(RenameFile("C:\\B.TNK", "A:\\B.TNK"), kDosNotSameDevice);
  EXPECT_EQ(RenameFile("C:\\B.TNK", "C:\\NOWHERE\\B.TNK"), kDosPathNotFound);
  EXPECT_EQ(RenameFile("C:\\B.TNK", "C:\\B?.TNK"), kDosPathNotFound);
  EXPECT_EQ(RenameFile("C:\\DATA", "C:\\OLD.V1"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(Start("OLD.V1")));
}

TEST_F(DosServicesTest, CurrentDirectoryOfEachDrive) {
  std::filesystem::create_directories(Start("DATA/SUB"));
  std::array<char, 20> path;
  path.fill('#');
  ASSERT_EQ(GetCurrentDirectory(0, path), 0);
  // Only the path's bytes are written, with no terminator, so the rest of the buffer stays '#'.
  EXPECT_EQ(std::string(path.data(), 5), "C:\\##");  // the rest is left as it was
  // The lower-case path is stored in upper case. Each drive keeps its own current directory, so A:
  // still reads "A:\".
  ASSERT_EQ(ChangeDirectory("C:\\data\\sub"), 0);
  path.fill('#');
  ASSERT_EQ(GetCurrentDirectory(3, path), 0);
  EXPECT_EQ(std::string(path.data(), 13), "C:\\DATA\\SUB##");
  path.fill('#');
  ASSERT_EQ(GetCurrentDirectory(1, path), 0);
  EXPECT_EQ(std::string(path.data(), 4), "A:\\#");
  std::array<char, 6> shortText;
  shortText.fill('#');
  ASSERT_EQ(GetCurrentDirectory(3, shortText), 0);
  // A buffer too short for the path gets as many bytes as fit, here six of "C:\DATA\SUB".
  EXPECT_EQ(std::string(shortText.data(), 6), "C:\\DAT");
  path.fill('#');
  EXPECT_EQ(GetCurrentDirectory(9, path), kDosInvalidDrive);
  // An invalid drive leaves the buffer untouched.
  EXPECT_EQ(path[0], '#');
}

// Slashes become blanks and runs of blanks collapse to one, but tabs are kept. A text of blanks
// alone returns 0. Output is cut at the ten bytes of the field, and empty input writes nothing.
TEST(DosCommandLineTest, ArgumentTextIsEdited) {
  struct Case {
    std::string argumentText;
    std::string edited;
    int length;
  } cases[] = {
      {" /3/1", " 3 1", 4},  {" 3 1", " 3 1", 4},       {"  ", " ", 0},
      {" ", " ", 0},         {" 12   1", " 12 1", 5},   {" //4//", " 4 ", 3},
      {" \t3", " \t3", 3},   {" 3/1 x y z w", " 3 1 x y z", 10},  // cut to the text
  };
  for (const auto& c : cases) {
    FixedText<10> text;
    text.Fill('#');
    EXPECT_EQ(EditCommandLine(c.argumentText, text.span()), c.length) << c.argumentText;
    EXPECT_EQ(text.view().substr(0, c.edited.size()), c.edited) << c.argumentText;
  }
  FixedText<10> untouched;
  untouched.Fill('#');
  EXPECT_EQ(EditCommandLine("", untouched.span()), 0);
  EXPECT_EQ(untouched.view(), "##########");
}

// The path is cut at its first '.', then at the last backslash before that. "A:\PROGS\CURVES.EXE"
// gives "A:\PROGS" (8), while "A:\PROG.V2\..." gives "A:\PROG" and then "A:" (2). The rest is
// blank-padded.
TEST(DosCommandLineTest, ProgramDirectory) {
  struct Case {
    const char* programPath;
    const char* directory;
    int length;
  } cases[] = {
      {"A:\\PROGS\\CURVES.EXE", "A:\\PROGS", 8},
      {"A:\\TONARK.EXE", "A:", 2},
      {"A:\\PROG.V2\\CURVES.EXE", "A:", 2},  // copied only up to the first "."
  };
  for (const auto& c : cases) {
    FixedText<52> text;
    text.Fill('#');
    EXPECT_EQ(ProgramDirectoryOf(c.programPath, text.span()), c.length) << c.programPath;
    EXPECT_EQ(text.view(), PadText(c.directory, 52)) << c.programPath;
  }
  FixedText<52> text;
  EXPECT_EQ(GetProgramDirectory(text.span()), 2);
  EXPECT_EQ(text.trimmed(), "A:");
}

}  // namespace
}  // namespace tonark
