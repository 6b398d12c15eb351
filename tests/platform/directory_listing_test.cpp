// The browser's directory listing on a temporary folder tree.
#include "platform/dos/directory_listing.h"

#include <sys/wait.h>

#include <array>

#include "platform/dos/dos_errors.h"
#include "support/dos_tree.h"

namespace tonark {
namespace {

using Entry = FixedText<19>;

// Fixture over the DosTree folder tree. It keeps the last DirectoryListing in listing_, so a test
// can check the error code after List has returned the lines.
class DirectoryListingTest : public testing::DosTree {
 protected:
  // Lists into 300 entries filled with "#" first, so that every byte an
  // entry leaves alone shows.
  std::vector<std::string> List(std::string_view pattern, int maxEntries = 300) {
    std::array<Entry, 300> entries;
    for (auto& entry : entries) entry.Fill('#');
    // maxEntries is passed apart from the span's size, so tests can check the two limits
    // separately.
    listing_ = ListDirectory(maxEntries, pattern, std::span<Entry>(entries));
    std::vector<std::string> lines;
    for (int i = 0; i < listing_.count; ++i) lines.push_back(entries[i].str());
    // The entry just past the last one counted must still be all '#'. This proves the listing
    // writes no more than listing_.count entries.
    EXPECT_EQ(entries[listing_.count].str(), std::string(19, '#'));
    return lines;
  }
  DirectoryListing listing_;
};

using Lines = std::vector<std::string>;

// Each entry is 19 bytes: '+' for a folder or '-' for a file, the name padded to eight, then
// "<DIR>" or the date as YY-MM-DD. Folders are listed whatever the extension, and S1.BAK drops out
// because its extension differs.
TEST_F(DirectoryListingTest, ParentFoldersAndFilesWithTheWantedExtension) {
  std::filesystem::create_directories(Start("DATA/OLD"));
  Write(Start("DATA/S1.TNK"), "x");
  Write(Start("DATA/S1.BAK"), "x");
  SetDate(Start("DATA/S1.TNK"), 1995, 3, 7);
  EXPECT_EQ(List("C:\\DATA\\*.TNK"),
            (Lines{"+..       <DIR>    ", "+OLD      <DIR>    ", "-S1       95-03-07 "}));
  // A listing that runs out of matches ends with the no-more-files code.
  EXPECT_EQ(listing_.error, kDosNoMoreFiles);
}

// Entries sort by their short name, folders and files mixed. LONGNAME comes before LONGNA~1
// because 'M' sorts below '~'. The hidden .hidden.tnk and X.TN are left out, and OLD.V1 shows as
// OLD.
TEST_F(DirectoryListingTest, FolderNamesStopAtTheirDotAndEntriesAreWrittenWhole) {
  std::filesystem::create_directories(Start("DATA/LONGNAME"));
  std::filesystem::create_directories(Start("DATA/OLD.V1"));
  std::filesystem::create_directories(Start("DATA/Z"));
  Write(Start("DATA/ABCDEFGH.TNK"), "x");
  Write(Start("DATA/sample.tnk"), "x");
  Write(Start("DATA/Long Name.tnk"), "x");
  Write(Start("DATA/.hidden.tnk"), "x");
  Write(Start("DATA/X.TN"), "x");
  SetDate(Start("DATA/ABCDEFGH.TNK"), 2004, 12, 31);
  SetDate(Start("DATA/sample.tnk"), 2026, 1, 2);
  SetDate(Start("DATA/Long Name.tnk"), 1999, 10, 9);
  EXPECT_EQ(List("C:\\DATA\\*.TNK"),
            (Lines{"+..       <DIR>    ", "-ABCDEFGH 04-12-31 ", "+LONGNAME <DIR>    ",
                   "-LONGNA~1 99-10-09 ", "+OLD      <DIR>    ", "-SAMPLE   26-01-02 ",
                   "+Z        <DIR>    "}));
  // A pattern's extension shorter than three bytes is blank-filled.
  EXPECT_EQ(List("C:\\DATA\\*.TN").size(), 5u);
}

TEST_F(DirectoryListingTest, ADotInTheFolderNameSpoilsTheSearch) {
  Write(Start("DATA.V2/S1.TNK"), "x");
  // The search becomes C:\DATA.* in the root: it finds the folder itself,
  // under the part of its name before the dot, and none of its files.
  EXPECT_EQ(List("C:\\DATA.V2\\*.TNK"), (Lines{"+DATA     <DIR>    "}));
}

// Whichever of maxEntries and the span's size is smaller caps the count. A listing cut short ends
// with error 0, not no-more-files. This holds even at exactly five, because it stops on reaching
// the cap before asking for another match.
TEST_F(DirectoryListingTest, AtMostMaxEntries) {
  for (const char* name : {"A.TNK", "B.TNK", "C.TNK", "D.TNK", "E.TNK"}) Write(Start(name), "x");
  EXPECT_EQ(List("C:\\*.TNK", 3).size(), 3u);
  EXPECT_EQ(listing_.error, 0);
  EXPECT_EQ(List("C:\\*.TNK", 5).size(), 5u);
  EXPECT_EQ(listing_.error, 0);
  EXPECT_EQ(List("C:\\*.TNK", 0).size(), 0u);
  std::array<Entry, 2> small;
  EXPECT_EQ(ListDirectory(300, "C:\\*.TNK", std::span<Entry>(small)).count, 2);
}

// A search that yields no entry at all gives file-not-found, while a folder that yields only ".."
// still ends with no-more-files.
TEST_F(DirectoryListingTest, EmptyMissingAndRootFolders) {
  std::filesystem::create_directory(Start("EMPTY"));
  EXPECT_EQ(List("C:\\*.TNK"), (Lines{"+EMPTY    <DIR>    "}));  // the root has no ".."
  EXPECT_EQ(List("C:\\EMPTY\\*.TNK"), (Lines{"+..       <DIR>    "}));
  EXPECT_EQ(listing_.error, kDosNoMoreFiles);
  EXPECT_EQ(List("A:\\*.TNK"), Lines{});
  EXPECT_EQ(listing_.error, kDosFileNotFound);
  EXPECT_EQ(List("C:\\NOWHERE\\*.TNK"), Lines{});
  EXPECT_EQ(listing_.error, kDosPathNotFound);
}

// Without a dot in the pattern, files are left out entirely, even NOEXT, which the bare "*"
// wildcard would match by name.
TEST_F(DirectoryListingTest, APatternWithoutDotFindsNoFiles) {
  std::filesystem::create_directories(Start("DATA/SUB"));
  Write(Start("DATA/S1.TNK"), "x");
  Write(Start("DATA/NOEXT"), "x");
  EXPECT_EQ(List("C:\\DATA\\*"), (Lines{"+..       <DIR>    ", "+SUB      <DIR>    "}));
}

// A self-pointing link and a dangling link are listed as files and a link to "." as a folder,
// giving four entries with "..". Only the first ten bytes are compared, so the date column goes
// unchecked for links that cannot be followed. SELF\SELF\SELF resolves back into DATA and lists
// the same four.
TEST_F(DirectoryListingTest, LinkLoopsDoNotHangTheListing) {
  std::filesystem::create_directory(Start("DATA"));
  std::filesystem::create_symlink("LOOP.TNK", Start("DATA/LOOP.TNK"));
  std::filesystem::create_symlink(".", Start("DATA/SELF"));
  std::filesystem::create_symlink("/no/such/file", Start("DATA/GONE.TNK"));
  Lines lines = List("C:\\DATA\\*.TNK");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1].substr(0, 10), "-GONE     ");
  EXPECT_EQ(lines[2].substr(0, 10), "-LOOP     ");
  EXPECT_EQ(lines[3], "+SELF     <DIR>    ");
  EXPECT_EQ(List("C:\\DATA\\SELF\\SELF\\SELF\\*.TNK").size(), 4u);
}

TEST_F(DirectoryListingTest, AFolderThatCannotBeRead) {
  std::filesystem::create_directory(Start("LOCKED"));
  Write(Start("LOCKED/S1.TNK"), "x");
  chmod(Start("LOCKED").c_str(), 0);
  auto listLocked = [] { return ListDirectoryEntries(300, "C:\\LOCKED\\*.TNK"); };
  // Permission bits do not stop an administrator, so the denial can be checked directly only for
  // an ordinary user.
  if (geteuid() != 0) {
    DirectoryEntries locked = listLocked();
    EXPECT_TRUE(locked.entries.empty());
    EXPECT_EQ(locked.error, kDosAccessDenied);
    return;
  }
  // An administrator reads every folder: the listing runs as the user
  // "nobody" in a child process instead.
  chmod(root_.c_str(), 0755);
  chmod(Start().c_str(), 0755);
  constexpr int kCannotReachTree = 77;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child takes gid and uid 65534. Exit status 100 means dropping privileges failed, and 101
    // means entries were listed. Otherwise the exit status carries the DOS error code.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
    if (access(Start().c_str(), X_OK) != 0) _exit(kCannotReachTree);
    DirectoryEntries locked = listLocked();
    _exit(locked.entries.empty() ? locked.error : 101);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // Some folder above the tree may be closed to that user, in which case the test cannot run and
  // is skipped.
  if (WEXITSTATUS(status) == kCannotReachTree) {
    GTEST_SKIP() << "the user nobody cannot reach the temporary folder " << root_;
  }
  EXPECT_EQ(WEXITSTATUS(status), kDosAccessDenied);
}

}  // namespace
}  // namespace tonark
