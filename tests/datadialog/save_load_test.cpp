/*
 * Tests for SaveData, LoadData and CheckFreeSpace on a real folder tree, where drive C: is the
 * current start folder. Save runs the file name prompt and may ask about overwriting. A save
 * writes FormatDataFile's text, updates the stored file name and directory, and clears modified.
 * Failures show a message and ask again. Load goes through the browser, may ask before replacing
 * unsaved data, and remembers its list position and path. Each helper queues keys first and then
 * reports whether the dialogue returned.
 */
#include "datadialog/save_load.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "dataset/data_file.h"
#include "datadialog/file_dialogue_fixture.h"
#include "platform/keyboard.h"

namespace tonark {
namespace {

using ::testing::StartsWith;

class SaveLoadTest : public testing::FileDialogueTest {
 protected:
  // The base SetUp has to build the tree before any test writes into Start().
  void SetUp() override {
    FileDialogueTest::SetUp();
    data_ = Sample("FILM-S");
  }
  bool Save(std::string_view script) {
    Keys(script);
    return Run([&] { SaveData(data_, directory_); });
  }
  // Loads over data that were saved (unsaved data bring a question first,
  // tested on its own).
  bool Load(std::string_view script) {
    // Zero so that the question about unsaved data is not asked here.
    data_.modified = 0;
    Keys(script);
    return Run([&] { LoadData(data_, directory_); });
  }
  // The names in the folder of drive C:, hidden ones included.
  std::set<std::string> StartNames() const {
    std::set<std::string> names;
    // directory_iterator also lists names starting with a dot, so any file left beside a saved one
    // would show up.
    for (const auto& entry : std::filesystem::directory_iterator(Start())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  DataSet data_;
  DataDirectory directory_;
};

TEST_F(SaveLoadTest, ThePromptStartsWithTheDirectoryAndTheName) {
  EXPECT_FALSE(Save(""));
  // With no directory or name yet, the prompt's 50-column field is empty.
  EXPECT_EQ(Row(20), "ﾌｧｲﾙ名 [" + std::string(50, ' ') + "]  [ESC]記録中止" + std::string(6, ' '));
  directory_.Assign("C:\\DATA\\");
  data_.fileName.Assign("S1.TNK");
  EXPECT_FALSE(Save(""));
  EXPECT_EQ(Cells(20, 9, 58), PadText("C:\\DATA\\S1.TNK", 50));
}

TEST_F(SaveLoadTest, SampleIsSavedAsSampleTnkInTheCurrentFolder) {
  // The typed name is upper-cased and given .TNK. It is stored padded to 12 columns, and the
  // directory stays blank for the current folder.
  ASSERT_TRUE(Save("sample{RET}"));
  EXPECT_EQ(Read(Start("SAMPLE.TNK")), FormatDataFile(data_));
  EXPECT_THAT(Read(Start("SAMPLE.TNK")), StartsWith("   0   3  1.50000E-01\r\n"));
  EXPECT_EQ(data_.fileName.view(), "SAMPLE.TNK  ");
  EXPECT_EQ(directory_.trimmed(), "");
  EXPECT_EQ(data_.modified, 0);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Row(20), std::string(80, ' '));
}

// An existing file brings the overwrite question with YES preselected, and the dialogue waits
// there.
TEST_F(SaveLoadTest, OverwriteAnsweredNoKeepsTheOldFileAndYesReplacesIt) {
  Write(Start("SAMPLE.TNK"), "old bytes");
  EXPECT_FALSE(Save("sample{RET}"));
  EXPECT_EQ(Cells(20, 1, 31), "オーバライト[YES/NO]  [ESC]戻る");
  EXPECT_TRUE(Cell(20, 14).attribute.reverse);  // YES first

  // Answering N keeps the old bytes and leaves the data marked unsaved, and ESC then ends the
  // prompt.
  ASSERT_TRUE(Save("{CLR}sample{RET}n{RET}{ESC}"));
  EXPECT_EQ(Read(Start("SAMPLE.TNK")), "old bytes");
  EXPECT_EQ(data_.modified, 1);
  EXPECT_EQ(data_.fileName.view(), "SAMPLE.TNK  ");  // taken from the typed path all the same

  // The second RET takes the preset YES.
  ASSERT_TRUE(Save("{CLR}sample{RET}{RET}"));
  EXPECT_EQ(Read(Start("SAMPLE.TNK")), FormatDataFile(data_));
  EXPECT_EQ(data_.modified, 0);
  EXPECT_EQ(StartNames(), (std::set<std::string>{"SAMPLE.TNK"}));  // no file left beside it
}

// Only the last path component is checked for a dot, so SAMPLE still gets .TNK inside DATA.V2.
TEST_F(SaveLoadTest, ADotInADirectoryNameStillAddsTheExtension) {
  std::filesystem::create_directories(Start("DATA.V2"));
  ASSERT_TRUE(Save("c:\\data.v2\\sample{RET}"));
  EXPECT_EQ(Read(Start("DATA.V2/SAMPLE.TNK")), FormatDataFile(data_));
  EXPECT_FALSE(std::filesystem::exists(Start("DATA.V2/SAMPLE")));
  EXPECT_EQ(directory_.trimmed(), "C:\\DATA.V2\\");
  EXPECT_EQ(data_.fileName.view(), "SAMPLE.TNK  ");
}

TEST_F(SaveLoadTest, FailuresShowTheirMessageAndAskAgain) {
  std::filesystem::create_directories(Start("DATA.V2"));
  std::filesystem::create_directories(Start("FOLDER.TNK"));
  Write(Start("RO.TNK"), "read-only");
  chmod(Start("RO.TNK").c_str(), 0444);
  struct Case {
    const char* keys;
    const char* message;
  } cases[] = {
      {"c:\\data.v2\\{RET}{ESC}", "ファイル名が無効です."},
      {"ro{RET}{RET}{ESC}", "ディスク記録エラー発生."},          // read-only
      {"folder{RET}{RET}{ESC}", "ディスク記録エラー発生."},      // a folder of that name
      {"c:\\nope\\x{RET}{ESC}", "ディスク記録エラー発生."},     // no such folder
      {"q:\\x{RET}{ESC}", "ディスク空容量不足です."},            // no such drive
      {"c:{RET}{ESC}", "ファイル名が無効です."},                   // no file name
      {"wedge-test-2026{RET}{ESC}", "ファイル名は8文字､拡張子は3文字までです."},
      {"c:\\film.backup{RET}{ESC}", "ファイル名は8文字､拡張子は3文字までです."},
  };
  // Every case starts marked unsaved and must end with exactly one message, a 1500 ms beep and the
  // mark unchanged.
  for (const Case& c : cases) {
    data_.modified = 1;
    ASSERT_TRUE(Save(std::string("{CLR}") + c.keys)) << c.keys;
    ASSERT_EQ(Messages().size(), 1u) << c.keys;
    EXPECT_THAT(Message(0), StartsWith(c.message)) << c.keys;
    EXPECT_EQ(Machine().buzzer.lastBeep_ms, 1500);
    EXPECT_EQ(data_.modified, 1) << c.keys;
  }
  EXPECT_EQ(Read(Start("RO.TNK")), "read-only");
  EXPECT_FALSE(std::filesystem::exists(Start("NOPE")));
  // None of the failed saves created a file or folder.
  EXPECT_EQ(StartNames(), (std::set<std::string>{"DATA.V2", "FOLDER.TNK", "RO.TNK"}));
}

TEST_F(SaveLoadTest, EscChangesNothing) {
  directory_.Assign("C:\\DATA\\");
  data_.fileName.Assign("S1.TNK");
  const DataSet before = data_;
  ASSERT_TRUE(Save("{CLR}other{ESC}"));
  EXPECT_EQ(data_, before);
  EXPECT_EQ(directory_.trimmed(), "C:\\DATA\\");
}

// Returns 0 when the drive is usable: a blank directory means the current drive, and c: is mapped.
// It returns 1 for an unmapped or invalid drive letter.
TEST_F(SaveLoadTest, CheckFreeSpaceTakesTheDriveOfTheDirectory) {
  EXPECT_EQ(CheckFreeSpace("", 2000), 0);
  EXPECT_EQ(CheckFreeSpace("c:\\DATA\\", 2000), 0);
  EXPECT_EQ(CheckFreeSpace("Q:\\", 2000), 1);
  EXPECT_EQ(CheckFreeSpace("?:", 2000), 1);
}

TEST_F(SaveLoadTest, APickedFileIsLoadedAndItsSummaryShown) {
  const DataSet stored = Sample("FILM-L");
  Write(Start("SAMPLE.TNK"), FormatDataFile(stored));
  ASSERT_TRUE(Load("{RET}"));
  EXPECT_EQ(Beeps(), 0);
  DataSet expected = stored;
  expected.modified = 0;
  expected.fileName.Assign("SAMPLE.TNK");
  EXPECT_EQ(data_, expected);
  EXPECT_EQ(directory_.trimmed(), "C:\\");
  EXPECT_EQ(SaveLoad().loadPath.trimmed(), "C:\\SAMPLE.TNK");
  EXPECT_TRUE(WorkAreaShows("FILM-L"));
}

// A pair that the table would refuse is loaded, so that it can be mended,
// with a warning that names it.
TEST_F(SaveLoadTest, AnUnusablePairIsLoadedWithAWarning) {
  // Density 6.5 on the third pair is more than the table accepts.
  DataSet stored = Sample("FILM-L");
  stored.densities[2] = 6.5;
  Write(Start("SAMPLE.TNK"), FormatDataFile(stored));
  ASSERT_TRUE(Load("{RET}"));
  EXPECT_EQ(data_.densities[2], 6.5);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_THAT(Message(0), StartsWith("注意: 第3組の濃度は使えない値です."));
}

// BAD.TNK sorts before GOOD.TNK, so RET picks the bad one first.
TEST_F(SaveLoadTest, AFileThatIsNotDataIsRefusedAndTheBrowserComesBack) {
  Write(Start("BAD.TNK"), "not a data file");
  Write(Start("GOOD.TNK"), FormatDataFile(Sample("FILM-G")));
  data_.fileName.Assign("OLD.TNK");
  data_.modified = 0;
  const DataSet before = data_;
  ASSERT_TRUE(Load("{RET}{ESC}"));
  EXPECT_THAT(Message(0), StartsWith("TONARKのデータではありません."));
  EXPECT_EQ(data_, before);  // the name too: it still names the data in memory
  EXPECT_EQ(Cells(5, 63, 79), std::string(17, ' '));  // ESC cleared the panel

  // The browser reopens on the refused file.
  ASSERT_TRUE(Load("{RET}{DOWN}{RET}"));
  EXPECT_EQ(data_.memo[1].trimmed(), "FILM-G");
  EXPECT_EQ(data_.fileName.view(), "GOOD.TNK    ");
}

// Unsaved data are not replaced without a question, NO preset: NO keeps
// them and ends the dialogue, YES loads.
TEST_F(SaveLoadTest, LoadOverUnsavedDataAsksFirst) {
  Write(Start("SAMPLE.TNK"), FormatDataFile(Sample("FILM-L")));
  // RET takes the preset NO, and N and ESC refuse too. Only YY, answering YES, loads the file's
  // data.
  for (const char* answer : {"{RET}", "N", "{ESC}{ESC}", "YY"}) {
    data_ = Sample("FILM-S");
    data_.modified = 1;
    Keys(std::string("{RET}") + answer);
    ASSERT_TRUE(Run([&] { LoadData(data_, directory_); })) << answer;
    EXPECT_THAT(Row(20), StartsWith(" ")) << answer;  // the question is gone again
    EXPECT_EQ(data_.memo[1].trimmed(), std::string(answer) == "YY" ? "FILM-L" : "FILM-S")
        << answer;
  }
}

// Twenty files are more than the fourteen list rows (4 to 17), so the list scrolls. After ROLLUP
// and DOWN pick F08, the next browse opens with F07 on top and the bar on row 5. ESC resets it to
// F01 on row 4.
TEST_F(SaveLoadTest, TheListPositionIsKeptAfterALoadAndResetAfterEsc) {
  for (int i = 1; i <= 20; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%02d.TNK", i);
    Write(Start(name), FormatDataFile(Sample(name)));
  }
  ASSERT_TRUE(Load("{ROLLUP}{DOWN}{RET}"));
  EXPECT_EQ(data_.memo[1].trimmed(), "F08.TNK");
  EXPECT_FALSE(Load(""));
  EXPECT_EQ(Cells(4, 63, 65), "F07");
  EXPECT_EQ(BarRow(), 5);
  ASSERT_TRUE(Load("{ESC}"));
  EXPECT_FALSE(Load(""));
  EXPECT_EQ(Cells(4, 63, 65), "F01");
  EXPECT_EQ(BarRow(), 4);
}

}  // namespace
}  // namespace tonark
