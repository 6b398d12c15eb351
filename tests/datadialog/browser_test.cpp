/*
 * Drives the file browser with key scripts over the fixture's folder tree and checks the list
 * column (rows 3 to 17, columns 63 to 79), the reverse bar and the path field on row 20. Browse
 * sets the starting directory, and Again reruns BrowseFiles with whatever the previous run left in
 * directory_, path_, fileName_ and the browser's remembered state, so chained calls depend on
 * their order. A false result means the keys ran out while the browser still waited; true means it
 * returned a key. ClassifyPath, EntryPath and SortEntries are also checked on their own.
 */
#include "datadialog/browser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dataset/data_file.h"
#include "datadialog/file_dialogue_fixture.h"
#include "platform/dos/file_view.h"
#include "platform/keyboard.h"

namespace tonark {
namespace {

using ::testing::StartsWith;

class BrowserTest : public testing::FileDialogueTest {
 protected:
  // Runs the browser with `script` on `directory`; true when it returned.
  bool Browse(std::string_view script, std::string_view directory) {
    // Only the directory is set here; path_ and fileName_ keep what the last run wrote into them.
    directory_.Assign(directory);
    return Again(script);
  }
  // The next call with what the last one left (the caller keeps the path).
  bool Again(std::string_view script) {
    Keys(script);
    // key_ is written only when BrowseFiles returns; a used-up script throws InputEnded out of the
    // lambda first, leaving key_ as it was.
    return Run([&] { key_ = BrowseFiles(directory_, ".TNK", path_, fileName_); });
  }

  // F01.TNK .. F<n>.TNK in the folder of drive C:.
  void NumberedFiles(int n) {
    for (int i = 1; i <= n; ++i) {
      char name[16];
      // %02d gives F01.TNK for 1 and F20.TNK for 20, so name order equals number order; 16 bytes
      // hold the 7 characters and the null.
      std::snprintf(name, sizeof name, "F%02d.TNK", i);
      Write(Start(name), "x");
    }
  }

  DataDirectory directory_;
  DataPath path_;
  FileName fileName_;
  int key_ = 0;
};

TEST_F(BrowserTest, ListsTheCurrentDirectoryWithParentAndDirectoriesFirst) {
  // Two folders, two .TNK files and a .BAK that the *.TNK pattern must leave out.
  for (const char* folder : {"DATA/SUB", "DATA/OLD"}) std::filesystem::create_directories(Start(folder));
  Write(Start("DATA/B.TNK"), "b");
  Write(Start("DATA/A.TNK"), "a");
  Write(Start("DATA/A.BAK"), "not listed");
  // Only A.TNK gets a fixed date, so its row can be compared whole; B's date is the day it was
  // written.
  SetDate(Start("DATA/A.TNK"), 1995, 3, 7);
  // With C:\DATA current, the empty directory passed below resolves to it.
  ASSERT_EQ(ChangeDirectory("C:\\DATA"), 0);

  // An empty script: the browser draws its first screen and waits, so the call ends by running out
  // of keys.
  EXPECT_FALSE(Browse("", ""));
  EXPECT_EQ(directory_.trimmed(), "C:\\DATA\\");
  EXPECT_EQ(Browser().rememberedPattern.trimmed(), "C:\\DATA\\*.TNK");
  // Five entries are counted: .., OLD, SUB, A and B.
  EXPECT_EQ(Cells(3, 63, 79), " 表示ﾌｧｲﾙ数[   5]");
  // Folders come first, marked <DIR>, with the parent on top; files follow without their extension
  // and with the date as YY-MM-DD.
  EXPECT_EQ(Cells(4, 63, 79), "..       <DIR>   ");
  EXPECT_EQ(Cells(5, 63, 79), "OLD      <DIR>   ");
  EXPECT_EQ(Cells(6, 63, 79), "SUB      <DIR>   ");
  EXPECT_EQ(Cells(7, 63, 79), "A        95-03-07");
  EXPECT_THAT(Cells(8, 63, 79), StartsWith("B        "));
  EXPECT_EQ(Cells(9, 63, 79), std::string(17, ' '));
  // The bar on the top row in white reverse; the other lines in the menu colour.
  EXPECT_EQ(BarRow(), 4);
  // Column 79 is the last of the bar, so the whole 17-column width is white.
  EXPECT_EQ(Cell(4, 79).attribute.colour, kWhite);
  EXPECT_EQ(Cell(5, 63).attribute.colour, kGreen);
  EXPECT_FALSE(Cell(5, 63).attribute.reverse);
  // The field shows the path of the entry under the bar, here the parent, padded to 40 columns
  // inside the brackets.
  EXPECT_EQ(Cells(20, 1, 54), "ﾃﾞｰﾀ･ﾌｧｲﾙ名 [" + PadText("C:\\DATA\\..", 40) + "]");
}

// One scroll script and the window it should leave when 20 files share the 14 list rows 4 to 17.
struct ScrollCase {
  const char* keys;
  const char* topEntry;  // shown on row 4
  const char* bottomEntry;  // shown on row 17
  int barRow;
  const char* field;  // the path under the bar
};

class BrowserScrolling : public BrowserTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(BrowserScrolling, TwentyEntriesInFourteenRows) {
  const ScrollCase& c = GetParam();
  NumberedFiles(20);
  EXPECT_FALSE(Browse(c.keys, "C:\\"));
  EXPECT_EQ(Cells(3, 76, 78), " 20");
  EXPECT_EQ(Cells(4, 63, 65), c.topEntry);
  EXPECT_EQ(Cells(17, 63, 65), c.bottomEntry);
  EXPECT_EQ(BarRow(), c.barRow);
  EXPECT_EQ(Cells(20, 14, 53), PadText(c.field, 40));
}

// Thirteen DOWNs take the bar from row 4 to row 17 without scrolling; the fourteenth scrolls one
// line (F02..F15). Twenty-five stop on F20 with F07..F20, the last 14 entries, shown. ROLLUP moves
// a page, clamped at F07 as top, and keeps the bar's row, so from row 7 (F04) it lands on F10. In
// the last case the final UP, on the top row, scrolls back to F01.
INSTANTIATE_TEST_SUITE_P(
    Browser, BrowserScrolling,
    ::testing::Values(ScrollCase{"", "F01", "F14", 4, "C:\\F01.TNK"},
                      ScrollCase{"{UP}", "F01", "F14", 4, "C:\\F01.TNK"},
                      ScrollCase{"{DOWN*13}", "F01", "F14", 17, "C:\\F14.TNK"},
                      ScrollCase{"{DOWN*14}", "F02", "F15", 17, "C:\\F15.TNK"},
                      ScrollCase{"{DOWN*25}", "F07", "F20", 17, "C:\\F20.TNK"},
                      ScrollCase{"{ROLLUP}", "F07", "F20", 4, "C:\\F07.TNK"},
                      ScrollCase{"{ROLLUP}{ROLLUP}", "F07", "F20", 4, "C:\\F07.TNK"},
                      ScrollCase{"{ROLLUP}{ROLLDOWN}", "F01", "F14", 4, "C:\\F01.TNK"},
                      ScrollCase{"{DOWN*3}{ROLLUP}", "F07", "F20", 7, "C:\\F10.TNK"},
                      ScrollCase{"{S-DOWN}", "F07", "F20", 4, "C:\\F07.TNK"},
                      ScrollCase{"{S-DOWN}{S-UP}", "F01", "F14", 4, "C:\\F01.TNK"},
                      ScrollCase{"{DOWN*14}{UP*13}{UP}", "F01", "F14", 4, "C:\\F01.TNK"}));

TEST_F(BrowserTest, AnEmptiedPathShowsTheDrivesWithTheBarOnTheCurrentOne) {
  Write(Start("S1.TNK"), "x");
  // CLR empties the field, and RET on an empty path lists the drives instead of a folder.
  EXPECT_FALSE(Browse("{CLR}{RET}", "C:\\"));
  EXPECT_EQ(Cells(3, 63, 79), "接続ﾄﾞﾗｲﾌﾞ数[  4]");
  EXPECT_EQ(Cells(4, 63, 66), "A:\\ ");
  EXPECT_EQ(Cells(5, 63, 66), "B:\\ ");
  EXPECT_EQ(Cells(6, 63, 66), "C:\\ ");
  EXPECT_EQ(Cells(7, 63, 79), "D:\\" + std::string(14, ' '));
  EXPECT_EQ(Cells(8, 63, 79), std::string(17, ' '));
  // Row 6 is C:, the current drive of the fixture.
  EXPECT_EQ(BarRow(), 6);
  EXPECT_EQ(directory_.trimmed(), "");

  // RET on C:\ lists it from the top.
  EXPECT_FALSE(Browse("{CLR}{RET}{RET}", "C:\\"));
  EXPECT_EQ(directory_.trimmed(), "C:\\");
  EXPECT_EQ(Cells(4, 63, 65), "S1 ");
  EXPECT_EQ(BarRow(), 4);
}

TEST_F(BrowserTest, AFolderThatDoesNotExistOrHasNoEntriesShowsTheDrives) {
  // C:\ holds nothing: a root has no ".." entry.
  for (const char* folder : {"C:\\NOPE\\", "C:\\"}) {
    // A missing folder and an empty root both fall back to the drive list.
    EXPECT_FALSE(Browse("", folder)) << folder;
    EXPECT_EQ(Cells(3, 63, 75), "接続ﾄﾞﾗｲﾌﾞ数[") << folder;
  }
}

TEST_F(BrowserTest, TheParentEntryListsTheParentFromTheTop) {
  Write(Start("DATA/SUB/Z.TNK"), "z");
  Write(Start("DATA/A.TNK"), "a");
  // The bar starts on .., so RET goes up one level.
  EXPECT_FALSE(Browse("{RET}", "C:\\DATA\\SUB\\"));
  EXPECT_EQ(directory_.trimmed(), "C:\\DATA\\");
  // SUB, the folder just left, is on row 5 under ..; the bar is on the top row again.
  EXPECT_EQ(Cells(5, 63, 65), "SUB");
  EXPECT_EQ(BarRow(), 4);
}

TEST_F(BrowserTest, ATypedPathGetsItsBackslashAndIsLookedForAsTyped) {
  Write(Start("DATA/A.TNK"), "a");
  // Typed in lower case with no backslash after the drive, it is taken as C:\DATA\S1; no such file
  // exists, so the not-found message sounds.
  EXPECT_FALSE(Browse("{CLR}c:data\\s1{RET}", "C:\\"));
  EXPECT_THAT(Message(0), StartsWith("該当ファイル無し"));
  EXPECT_EQ(Machine().buzzer.lastBeep_ms, 1500);
  EXPECT_EQ(Cells(20, 1, 13), "ﾃﾞｰﾀ･ﾌｧｲﾙ名 [");  // the message is gone again
  EXPECT_EQ(directory_.trimmed(), "C:\\DATA\\");
  // The name part is upper-cased and padded to 12 columns even though no file was found.
  EXPECT_EQ(fileName_.view(), "S1          ");
  EXPECT_EQ(Cells(4, 63, 65), ".. ");  // C:\DATA\ listed

  Write(Start("DATA/S1"), "no extension");
  // Once a file S1 without extension exists, the same typing returns, so the .TNK pattern does not
  // block a typed name.
  ASSERT_TRUE(Browse("{CLR}c:data\\s1{RET}", "C:\\"));
  EXPECT_EQ(key_, 1);
  EXPECT_EQ(path_.trimmed(), "C:\\DATA\\S1");
}

TEST_F(BrowserTest, ADotInAFolderNameIsNotTheFilesExtension) {
  Write(Start("DATA.OLD/S1.TNK"), "x");
  // The dot in DATA.OLD is not taken for an extension, and s1.tnk is found inside it.
  ASSERT_TRUE(Browse("{CLR}c:\\data.old\\s1.tnk{RET}", "C:\\"));
  EXPECT_EQ(key_, 1);
  EXPECT_EQ(path_.trimmed(), "C:\\DATA.OLD\\S1.TNK");

  EXPECT_FALSE(Browse("{CLR}c:\\data.old\\s2.tnk{RET}", "C:\\"));
  EXPECT_THAT(Message(0), StartsWith("該当ファイル無し"));
}

TEST_F(BrowserTest, TheDriveListIsShownForATypedNameWithoutFolder) {
  Write(Start("A.TNK"), "a");
  // A bare name typed while the drives are listed is not found, and the drive list stays.
  EXPECT_FALSE(Browse("{CLR}{RET}{CLR}s1.tnk{RET}", "C:\\"));
  EXPECT_THAT(Message(0), StartsWith("該当ファイル無し"));
  EXPECT_EQ(Cells(3, 63, 75), "接続ﾄﾞﾗｲﾌﾞ数[");
}

TEST_F(BrowserTest, ThePositionIsKeptAfterAChosenFileAndResetAfterEsc) {
  NumberedFiles(20);
  ASSERT_TRUE(Browse("{ROLLUP}{DOWN}{RET}", "C:\\"));
  // In these tests the returned number equals the bar's list row counted from 1: row 5 gives 2
  // here and in the deep-folder test, row 17 gives 14, row 4 gives 1.
  EXPECT_EQ(key_, 2);
  EXPECT_EQ(path_.trimmed(), "C:\\F08.TNK");
  EXPECT_EQ(fileName_.view(), "F08.TNK     ");
  EXPECT_TRUE(Cell(5, 63).attribute.blink);

  // With no keys, the window and bar of the chosen file come back: top F07, bar on row 5.
  EXPECT_FALSE(Again(""));
  EXPECT_EQ(Cells(4, 63, 65), "F07");
  EXPECT_EQ(BarRow(), 5);

  // ESC returns the ESC key and drops the position, so the next run starts at F01 on the top row.
  ASSERT_TRUE(Again("{DOWN}{ESC}"));
  EXPECT_EQ(key_, kKeyEsc);
  EXPECT_FALSE(Again(""));
  EXPECT_EQ(Cells(4, 63, 65), "F01");
  EXPECT_EQ(BarRow(), 4);
}

TEST_F(BrowserTest, ADeepFolderListsItsFilesAndGivesTheirWholePath) {
  // 40 bytes of directory: with "*.TNK" the pattern is longer than the 40
  // bytes kept of it, and a listed path longer than the 40-byte field.
  const std::string folder = "C:\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGHI\\";
  ASSERT_EQ(folder.size(), 40u);
  Write(Start("ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEFGHI/F01.TNK"), "x");
  ASSERT_TRUE(Browse("{DOWN}{RET}", folder));
  EXPECT_EQ(key_, 2);
  // path_ keeps all 47 bytes, the 40-byte folder plus F01.TNK.
  EXPECT_EQ(path_.trimmed(), folder + "F01.TNK");
  EXPECT_EQ(fileName_.view(), "F01.TNK     ");
}

TEST_F(BrowserTest, ARememberedWindowIsKeptInsideAShorterList) {
  NumberedFiles(20);
  // The bar ends on F20, bottom row, with F07..F20 shown.
  ASSERT_TRUE(Browse("{DOWN*25}{RET}", "C:\\"));
  EXPECT_EQ(key_, 14);
  for (int i = 11; i <= 20; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%02d.TNK", i);
    // Ten files go, leaving F01..F10.
    std::filesystem::remove(Start(name));
  }
  // The remembered window starting at F07 no longer fits ten entries, so the list is shown from
  // F01 with the bar on top.
  EXPECT_FALSE(Again(""));
  EXPECT_EQ(Cells(4, 63, 65), "F01");
  EXPECT_EQ(Cells(13, 63, 65), "F10");
  EXPECT_EQ(BarRow(), 4);
}

TEST_F(BrowserTest, CtrlDownPreviewsDataFilesOnly) {
  std::filesystem::create_directories(Start("DATA/SUB"));
  Write(Start("DATA/A.TNK"), FormatDataFile(Sample("FILM-A")));
  Write(Start("DATA/B.TNK"), FormatDataFile(Sample("FILM-B")));
  // C.TNK has the extension but not the data-file format.
  Write(Start("DATA/C.TNK"), "not a data file");
  struct Case {
    const char* keys;
    const char* shown;  // nullptr: no summary
  } cases[] = {
      {"{C-DOWN}", nullptr},          // on SUB
      {"{DOWN}{DOWN}", nullptr},      // on A, without CTRL
      {"{C-DOWN}{C-DOWN}", "FILM-A"},
      {"{C-DOWN}{C-DOWN}{C-DOWN}", "FILM-B"},
      {"{C-DOWN}{C-DOWN}{C-DOWN}{C-DOWN}", "FILM-B"},  // C shows nothing new
  };
  // Each case forgets the browser state first, so the bar always starts on .. and one C-DOWN lands
  // on SUB.
  for (const Case& c : cases) {
    ResetBrowserState();
    EXPECT_FALSE(Browse(c.keys, "C:\\DATA\\")) << c.keys;
    if (c.shown == nullptr) {
      EXPECT_FALSE(WorkAreaShows("FILM-")) << c.keys;
    } else {
      EXPECT_TRUE(WorkAreaShows(c.shown)) << c.keys;
    }
    // No case beeps, including the one that reaches C.TNK.
    EXPECT_EQ(Machine().buzzer.beeps, 0) << c.keys;
  }
}

TEST_F(BrowserTest, ClassifyPathNamesWhatAPathIs) {
  Write(Start("DATA/A.TNK"), "a");
  Write(Start("DATA/A.TNKX"), "a");
  Write(Start("DATA.OLD/S1.TNK"), "x");
  Write(Start("DATA.OLD/S1.TNKX"), "x");
  Write(Start("DATA/RO.TNK"), "read-only");
  // Mode 0444 makes RO.TNK readable but not writable by anyone.
  chmod(Start("DATA/RO.TNK").c_str(), 0444);
  struct Case {
    const char* path;
    int status;
    const char* directory;
    const char* name;  // nullptr: unchanged
  } cases[] = {
      {"A:\\DATA\\SUB\\..", kPathParent, "A:\\DATA\\", nullptr},
      {"C:\\..", kPathParent, "", nullptr},
      {"..", kPathParent, "", nullptr},
      {"C:\\DATA\\", kPathDirectory, "C:\\DATA\\", nullptr},
      {"C:\\DATA\\A.TNK", kPathFile, "C:\\DATA\\", "A.TNK"},
      {"C:\\DATA\\RO.TNK", kPathFile, "C:\\DATA\\", "RO.TNK"},  // read-only files read
      {"C:\\DATA\\S1", kPathMissing, "C:\\DATA\\", "S1"},
      {"C:\\DATA", kPathMissing, "C:\\", "DATA"},  // a folder is not a file
      {"C:\\DATA\\A.TNKX", kPathInvalidName, "C:\\DATA\\", "A.TNKX"},
      {"C:\\DATA.OLD\\S1.TNK", kPathFile, "C:\\DATA.OLD\\", "S1.TNK"},
      {"C:\\DATA.OLD\\S1.TNKX", kPathInvalidName, "C:\\DATA.OLD\\", "S1.TNKX"},
      {"C:\\DATA.OLD\\S2.TNK", kPathMissing, "C:\\DATA.OLD\\", "S2.TNK"},
      {"C:\\DATA\\VERYLONGNAME.TNK", kPathMissing, "C:\\DATA\\", "VERYLONGNAME"},
  };
  // A parent resolves one level up, and a root's or bare .. gives the empty directory of the drive
  // list; a path without a trailing backslash splits into folder and name.
  for (const Case& c : cases) {
    DataDirectory directory("X:\\BEFORE\\");
    FileName name;
    name.Assign("BEFORE");
    // Each path is padded with blanks to 50 columns before it is classified.
    EXPECT_EQ(ClassifyPath(PadText(c.path, 50), directory, name), c.status) << c.path;
    EXPECT_EQ(directory.trimmed(), c.directory) << c.path;
    // Names compare padded to 12 columns; VERYLONGNAME.TNK keeps only its first 12 characters and
    // loses the extension.
    EXPECT_EQ(name.view(), PadText(c.name ? c.name : "BEFORE", 12)) << c.path;
  }
}

TEST_F(BrowserTest, EntryPathAndSortEntries) {
  // With an empty directory the entry is a drive and stands alone.
  EXPECT_EQ(EntryPath("", ".TNK", PadText("A:\\", 19)), "A:\\");
  // A .. entry is appended as it is, a folder gets a backslash, and a file gets the .TNK
  // extension.
  EXPECT_EQ(EntryPath("C:\\DATA\\", ".TNK", "..       <DIR>     "), "C:\\DATA\\..");
  EXPECT_EQ(EntryPath("C:\\DATA\\", ".TNK", "SUB      <DIR>     "), "C:\\DATA\\SUB\\");
  EXPECT_EQ(EntryPath("C:\\DATA\\", ".TNK", "A        95-03-07  "), "C:\\DATA\\A.TNK");

  // A leading + marks a folder and - a file: folders sort before files, each group by name, so ..
  // comes first and A, AB, B follow in that order.
  std::vector<std::string> list = {"-B       ", "+SUB     ", "-A       ", "+..      ",
                                   "+OLD     ", "-AB      "};
  SortEntries(list);
  EXPECT_EQ(list, (std::vector<std::string>{"+..      ", "+OLD     ", "+SUB     ", "-A       ",
                                            "-AB      ", "-B       "}));
}

}  // namespace
}  // namespace tonark
