// The DOS view of host folders: resolving paths, reading and writing whole
// files.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "format/sjis.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/file_view.h"
#include "platform/dos/whole_file.h"
#include "support/dos_tree.h"

namespace tonark {
namespace {

using testing::DosTree;
using FileViewTest = DosTree;

TEST_F(FileViewTest, DrivesMapOntoTheirFolders) {
  Write(Home("TONARK.DEF"), "home");
  Write(Start("S1.TNK"), "start");
  Write(root_ / "extra" / "X.TNK", "extra");
  EXPECT_EQ(ReadWholeFile("A:\\TONARK.DEF").bytes, "home");
  EXPECT_EQ(ReadWholeFile("c:\\s1.tnk").bytes, "start");
  EXPECT_EQ(ReadWholeFile("S1.TNK").bytes, "start");  // C: is current at start
  EXPECT_EQ(ReadWholeFile("D:\\X.TNK").bytes, "extra");
  EXPECT_EQ(ResolveDosPath("B:\\").hostPath, "/");
  std::string viaRoot = "B:" + Start("S1.TNK").string();
  for (char& c : viaRoot) c = c == '/' ? '\\' : c;
  EXPECT_EQ(ReadWholeFile(viaRoot).bytes, "start");
  EXPECT_EQ(ReadWholeFile("E:\\X.TNK").error, kDosInvalidDrive);
  EXPECT_EQ(ReadWholeFile("1:\\X.TNK").error, kDosInvalidDrive);
}

TEST_F(FileViewTest, NamesAreFoundWithoutRegardToCaseOrThroughTheirAlias) {
  Write(Start("sample.tnk"), "lower");
  Write(Start("Long Name.tnk"), "long");
  Write(Start("data/Old.Series.tnk"), "nested");
  EXPECT_EQ(ReadWholeFile("C:\\SAMPLE.TNK").bytes, "lower");
  EXPECT_EQ(ReadWholeFile("C:\\LONGNA~1.TNK").bytes, "long");
  EXPECT_EQ(ReadWholeFile("C:\\longna~1.tnk").bytes, "long");
  EXPECT_EQ(ReadWholeFile("C:\\LONG NAME.TNK").bytes, "long");  // the full name also works
  EXPECT_EQ(ReadWholeFile("C:\\DATA\\OLDSER~1.TNK").bytes, "nested");
  EXPECT_EQ(ResolveDosPath("c:\\data\\oldser~1.tnk").dosPath, "C:\\DATA\\OLDSER~1.TNK");
}

TEST_F(FileViewTest, KanjiWithABackslashTrailByteIsOneName) {
  // 表 is 0x95 0x5C in Shift-JIS: its trail byte is not a folder separator.
  Write(Start("表.TNK"), "kanji");
  std::string name = ToSjis("表.TNK");
  ASSERT_EQ(name.substr(0, 2), "\x95\x5C");
  EXPECT_EQ(ReadWholeFile("C:\\" + name).bytes, "kanji");
  ASSERT_EQ(WriteWholeFile("C:\\" + ToSjis("新.TNK"), "new"), kDosOk);
  EXPECT_EQ(Read(Start("新.TNK")), "new");
}

TEST_F(FileViewTest, DotDotNeverLeavesTheDriveRoot) {
  Write(root_ / "SECRET.TXT", "outside");
  Write(Start("SECRET.TXT"), "inside");
  EXPECT_EQ(ReadWholeFile("C:\\..\\SECRET.TXT").bytes, "inside");
  EXPECT_EQ(ReadWholeFile("C:..\\..\\..\\SECRET.TXT").bytes, "inside");
  EXPECT_EQ(ResolveDosPath("C:\\..\\..").hostPath, Start().string());
  EXPECT_TRUE(ResolveDosPath("C:\\DATA\\..\\..").isRoot);
  // From A: (<tree>/home) a climb to the sibling folder of C: finds nothing.
  EXPECT_EQ(WriteWholeFile("A:\\..\\START\\SECRET.TXT", "x"), kDosPathNotFound);
  EXPECT_EQ(Read(Start("SECRET.TXT")), "inside");
}

TEST_F(FileViewTest, RelativePathsStartAtTheDrivesCurrentDirectory) {
  Write(Start("DATA/SUB/S1.TNK"), "s1");
  Write(Start("DATA/S2.TNK"), "s2");
  EXPECT_EQ(ChangeDirectory("C:\\data\\sub"), kDosOk);
  EXPECT_EQ(ReadWholeFile("S1.TNK").bytes, "s1");
  EXPECT_EQ(ReadWholeFile("C:..\\S2.TNK").bytes, "s2");
  EXPECT_EQ(ReadWholeFile("C:\\DATA\\S2.TNK").bytes, "s2");
  EXPECT_EQ(ChangeDirectory("C:\\NOWHERE"), kDosPathNotFound);
  EXPECT_EQ(ChangeDirectory("C:\\DATA\\S2.TNK"), kDosPathNotFound);
}

TEST_F(FileViewTest, ReadingRefusesWhatIsNotARegularFile) {
  Write(Start("DATA/S1.TNK"), "x");
  Write(Start("BIG.TNK"), std::string(100, 'b'));
  ASSERT_EQ(mkfifo(Start("PIPE.TNK").c_str(), 0644), 0);
  struct Case {
    const char* path;
    int error;
  } cases[] = {
      {"C:\\MISSING.TNK", kDosFileNotFound}, {"C:\\NOWHERE\\S1.TNK", kDosPathNotFound},
      {"C:\\DATA\\S1.TNK\\X", kDosPathNotFound}, {"C:\\DATA", kDosAccessDenied},
      {"C:\\PIPE.TNK", kDosAccessDenied},  // must not wait for a writer
  };
  for (const auto& c : cases) EXPECT_EQ(ReadWholeFile(c.path).error, c.error) << c.path;
  EXPECT_EQ(ReadWholeFile("C:\\BIG.TNK", 99).error, kDosNotEnoughMemory);
  EXPECT_EQ(ReadWholeFile("C:\\BIG.TNK", 100).bytes.size(), 100u);
}

TEST_F(FileViewTest, HostileNamesGoNowhere) {
  Write(Start("A"), "a");
  using namespace std::string_literals;
  struct Case {
    std::string path;
    int error;
  } cases[] = {
      {"C:\\A\0B"s, kDosPathNotFound},  // a NUL must not shorten the name to A
      {"C:\\\x95", kDosPathNotFound},    // a lead byte without its trail byte
      {"C:\\A\tB", kDosPathNotFound},
      {"C:\\CON?", kDosPathNotFound},
      {"C:\\.TNK", kDosPathNotFound},   // hidden: never listed once written
      {"C:", kDosAccessDenied},           // the drive's folder itself
      {"", kDosAccessDenied},
      {std::string(79, '\\'), kDosAccessDenied},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WriteWholeFile(c.path, "x"), c.error) << c.path;
    EXPECT_EQ(ReadWholeFile(c.path).error == kDosOk, false) << c.path;
  }
  EXPECT_EQ(Read(Start("A")), "a");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Start()), {}), 1);
}

TEST_F(FileViewTest, WritingCreatesNewNamesAsTypedAndReplacesExistingOnes) {
  ASSERT_EQ(WriteWholeFile("C:\\Sample.Tnk", "one"), kDosOk);
  EXPECT_EQ(Read(Start("Sample.Tnk")), "one");
  ASSERT_EQ(WriteWholeFile("C:\\SAMPLE.TNK", "two"), kDosOk);  // the same file, not a twin
  EXPECT_EQ(Read(Start("Sample.Tnk")), "two");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Start()), {}), 1);
  EXPECT_EQ(WriteWholeFile("C:\\NOWHERE\\S.TNK", "x"), kDosPathNotFound);
  EXPECT_EQ(WriteWholeFile("C:\\A*B.TNK", "x"), kDosPathNotFound);
  EXPECT_EQ(WriteWholeFile("Q:\\S.TNK", "x"), kDosInvalidDrive);
  // A name longer than the 79 bytes the system reads is refused, not cut.
  std::string longName = "C:\\" + std::string(80, 'A') + ".TNK";
  EXPECT_EQ(WriteWholeFile(longName, "x"), kDosPathNotFound);
  EXPECT_EQ(ReadWholeFile(longName).error, kDosPathNotFound);
  std::filesystem::create_directory(Start("DIR"));
  EXPECT_EQ(WriteWholeFile("C:\\DIR", "x"), kDosAccessDenied);
}

TEST_F(FileViewTest, WritingKeepsPermissionsAndWritesThroughALink) {
  Write(Start("real.tnk"), "old");
  chmod(Start("real.tnk").c_str(), 0640);
  std::filesystem::create_symlink("real.tnk", Start("LINK.TNK"));
  ASSERT_EQ(WriteWholeFile("C:\\LINK.TNK", "new"), kDosOk);
  EXPECT_TRUE(std::filesystem::is_symlink(Start("LINK.TNK")));
  EXPECT_EQ(Read(Start("real.tnk")), "new");
  struct stat info {};
  stat(Start("real.tnk").c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(FileViewTest, AReadOnlyFileIsNotReplaced) {
  // The owner's write permission stands for the old read-only attribute, so
  // the refusal holds for an administrator as well.
  Write(Start("KEEP.TNK"), "old");
  chmod(Start("KEEP.TNK").c_str(), 0444);
  EXPECT_EQ(WriteWholeFile("C:\\KEEP.TNK", "new"), kDosAccessDenied);
  EXPECT_EQ(Read(Start("KEEP.TNK")), "old");
}

TEST_F(FileViewTest, AFailedWriteLeavesTheOldFileAndNoPartialFile) {
  Write(Start("S1.TNK"), "the old contents");
  // A file size limit makes the write fail part way, for any user.
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = old;
  small.rlim_cur = 4096;
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int error = WriteWholeFile("C:\\S1.TNK", std::string(100000, 'x'));
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_NE(error, kDosOk);
  EXPECT_EQ(Read(Start("S1.TNK")), "the old contents");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Start()), {}), 1);
}

}  // namespace
}  // namespace tonark
