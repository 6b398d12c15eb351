// The settings menu and its dialogues on the headless screen, over a
// temporary home (drive A:) that holds TONARK.DEF and the help file.
#include "settings/settings_menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <string>

#include "dataset/settings_file.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/ports/hard_copy.h"
#include "platform/ports/serial.h"
#include "platform/text_screen.h"
#include "plotdev/paper_size.h"
#include "plotdev/plot_state.h"
#include "shell/help_file_bytes.h"
#include "support/dos_tree.h"
#include "support/file_size_limit.h"
#include "ui/help_viewer.h"
#include "ui/ui_state.h"

namespace tonark {
namespace {

namespace fs = std::filesystem;
using ::testing::StartsWith;

const TextAttribute kReverseWhite = TextAttribute::FromCode(7, kAttrReverse);

class SettingsMenuTest : public testing::DosTree {
 protected:
  void SetUp() override {
    DosTree::SetUp();
    Write(Home("TONARK.HLP"), std::string(BuiltHelpFile()));
    LoadHelpIndex("A:\\TONARK.HLP");
    Keys("");
  }

  // The settings menu with `keys`; true when it was left before they ran out.
  bool Menu(std::string_view keys) {
    return RunWithKeys(keys, [&] { EditSettings("A:\\TONARK.HLP", "A:", settings); });
  }
  static int HighlightedRow(int first, int last) {
    int found = 0;
    for (int row = first; row <= last; ++row) {
      if (Attr(row, 63) == kReverseWhite) found = found == 0 ? row : -1;
    }
    return found;
  }

  SettingsRecord settings;
};

TEST_F(SettingsMenuTest, MenuShowsNineItemsAndLeavesWithEscWithoutWriting) {
  EXPECT_FALSE(Menu(""));
  const auto& items = SettingsMenuItems();
  const char* const labels[] = {" 平均G計算基準   ", " 感度計算基準    ", " ﾌｧｲﾙ･ﾃﾞｨﾚｸﾄﾘ    ",
                                " 用紙ｻｲｽﾞ        ", " 文字ｻｲｽﾞ        ", " 線種説明ﾗﾍﾞﾙ    ",
                                " ﾌﾟﾘﾝﾀ機種指定   ", " 濃度計ｲﾝﾀｰﾌｪｲｽ  ", " 設定終了(記録)  "};
  for (int item = 1; item <= kSettingsMenuItems; ++item) {
    EXPECT_EQ(items[static_cast<std::size_t>(item - 1)].size(), 17u) << item;
    EXPECT_EQ(Text(2 + item, 63, 17), labels[item - 1]) << item;
  }
  EXPECT_EQ(HighlightedRow(3, 11), 3);
  EXPECT_EQ(Text(20, 1, 9), "[ESC]戻る");
  EXPECT_EQ(Text(20, 74, 6), "[HELP]");
  EXPECT_EQ(Attr(20, 74), TextAttribute::FromCode(kGreen, 0));

  settings.sensitivityDensity = 1.5;
  EXPECT_TRUE(Menu("{ESC}"));
  EXPECT_EQ(settings.sensitivityDensity, 1.5);
  EXPECT_FALSE(fs::exists(Home("TONARK.DEF")));
  EXPECT_EQ(Text(3, 63, 17), std::string(17, ' '));
  EXPECT_EQ(Row(20), std::string(80, ' '));
}

TEST_F(SettingsMenuTest, HelpShowsTheSectionOfTheHighlightedItemAndComesBackToIt) {
  // HELP on item 3 (file directory): section 21 of the help text.
  EXPECT_FALSE(Menu("{DOWN}{DOWN}{HELP}"));
  EXPECT_THAT(Row(2), StartsWith("  【ファイル・ディレクトリ】"));
  EXPECT_FALSE(Menu("{DOWN}{DOWN}{HELP}{ESC}"));
  EXPECT_EQ(HighlightedRow(3, 11), 5);
}

TEST_F(SettingsMenuTest, ItemNineWritesTheFileAndLeaves) {
  settings.averageGradientDensity2 = 0.3;
  settings.paperSize = 2;
  // It asks first, NO preset: RET and ESC go back to the menu unwritten.
  EXPECT_FALSE(Menu("9{RET}9{ESC}9"));
  EXPECT_THAT(Row(20), StartsWith("設定値をA:\\TONARK.DEFに記録します [YES/NO]"));
  EXPECT_FALSE(fs::exists(Home("TONARK.DEF")));
  EXPECT_TRUE(Menu("9Y{RET}"));
  EXPECT_EQ(Read(Home("TONARK.DEF")), FormatSettingsFile(settings));
  EXPECT_EQ(Read(Home("TONARK.DEF")).substr(0, 14), " 2.00\r\n 0.30\r\n");
  EXPECT_EQ(Beeps(), 0);
  EXPECT_EQ(Text(11, 63, 17), std::string(17, ' '));
  EXPECT_THAT(Row(20), StartsWith("設定値をA:\\TONARK.DEFに記録しました."));
}

// Keys typed before the menu appeared (a 9 meant for a density, a Y) are
// dropped: they choose no item, least of all the one that writes.
TEST_F(SettingsMenuTest, TypeAheadChoosesNoItem) {
  const bool left = RunWithKeys("{ESC}", [&] {
    for (int code : {'9', 'Y'}) Machine().keyboard.typeAhead.push_back({code, 0});
    EditSettings("A:\\TONARK.HLP", "A:", settings);
  });
  EXPECT_TRUE(left);
  EXPECT_FALSE(fs::exists(Home("TONARK.DEF")));
}

// A write that fails keeps the old file and the values in memory, and says
// so. Two ways that fail for root as well: a file-size limit (the new file
// cannot be written in full) and a folder in the file's place.
TEST_F(SettingsMenuTest, AFailedWriteSaysSoAndKeepsTheOldFile) {
  const std::string old = FormatSettingsFile(SettingsRecord{});
  Write(Home("TONARK.DEF"), old);
  settings.sensitivityDensity = 0.5;

  {
    testing::FileSizeLimit limit(64);  // less than the 168 bytes of the file
    EXPECT_TRUE(Menu("9Y{RET}"));
  }
  EXPECT_EQ(MessageAtLastBeep(), "ディスク記録エラー発生.");
  EXPECT_EQ(LastBeep_ms(), 1500);
  EXPECT_EQ(Read(Home("TONARK.DEF")), old);
  EXPECT_EQ(settings.sensitivityDensity, 0.5);
  EXPECT_EQ(std::distance(fs::directory_iterator(Home()), fs::directory_iterator()), 2)
      << "no new file is left beside the old one";

  fs::remove(Home("TONARK.DEF"));
  fs::create_directory(Home("TONARK.DEF"));
  EXPECT_TRUE(Menu("9Y{RET}"));
  EXPECT_EQ(MessageAtLastBeep(), "ディスク記録エラー発生.");
  EXPECT_TRUE(fs::is_directory(Home("TONARK.DEF")));
}

TEST_F(SettingsMenuTest, AverageGradientDensities) {
  settings.averageGradientDensity2 = 0.25;
  // The dialogue as it opens: both fields, the first label reversed.
  EXPECT_FALSE(Menu("1"));
  EXPECT_EQ(Text(16, 63, 17), "濃度1[ 2.00]+Dmin");
  EXPECT_EQ(Text(17, 63, 17), "濃度2[ 0.25]+Dmin");
  EXPECT_EQ(Text(20, 1, 13), "[ESC]設定中止");
  EXPECT_EQ(Attr(16, 63), kReverseWhite);
  EXPECT_EQ(Attr(16, 67), kReverseWhite);
  EXPECT_NE(Attr(17, 63), kReverseWhite);

  struct Case {
    const char* keys;
    double density1, density2;
  } cases[] = {
      {"11.5{RET}.3{RET}{ESC}", 1.5, 0.3},         // both typed, RET each
      {"11.5{RET}{UP}1.8{RET}{RET}{ESC}", 1.8, 0.25},  // UP goes back to the first
      {"11.5{RET}.3{ESC}{ESC}", 1.5, 0.25},       // ESC drops the field being typed
      {"11.5{ESC}{ESC}", 2.0, 0.25},
      {"1{DOWN}.4{RET}{ESC}", 2.0, 0.4},          // DOWN leaves the first unchanged
  };
  for (const Case& c : cases) {
    settings = SettingsRecord{};
    EXPECT_TRUE(Menu(c.keys)) << c.keys;
    EXPECT_EQ(settings.averageGradientDensity1, c.density1) << c.keys;
    EXPECT_EQ(settings.averageGradientDensity2, c.density2) << c.keys;
  }
  // The panel rows and the message row are cleared; the menu is back.
  EXPECT_EQ(Text(16, 63, 17), std::string(17, ' '));
  EXPECT_FALSE(Menu("1{ESC}"));
  EXPECT_EQ(HighlightedRow(3, 11), 3);
}

TEST_F(SettingsMenuTest, SensitivityDensityAndCharacterSize) {
  EXPECT_FALSE(Menu("2"));
  EXPECT_EQ(Text(17, 63, 17), "濃度 [ 1.00]+Dmin");
  EXPECT_EQ(Attr(17, 67), kReverseWhite);
  EXPECT_TRUE(Menu("2.75{RET}{ESC}"));
  EXPECT_EQ(settings.sensitivityDensity, 0.75);
  EXPECT_TRUE(Menu("2{UP}1.2{ESC}{ESC}"));
  EXPECT_EQ(settings.sensitivityDensity, 0.75);

  EXPECT_FALSE(Menu("5"));
  EXPECT_EQ(Text(17, 63, 16), "文字ｻｲｽﾞ [ 2.50]");
  EXPECT_EQ(Attr(17, 70), kReverseWhite);
  EXPECT_NE(Attr(17, 71), kReverseWhite);
  EXPECT_TRUE(Menu("53.25{RET}{ESC}"));
  EXPECT_EQ(settings.characterSize, 3.25f);
  // 100 does not fit the field; 0 draws no text: both refused, the size
  // stays.
  EXPECT_TRUE(Menu("5100{RET}{ESC}50{RET}{ESC}{ESC}"));
  EXPECT_EQ(settings.characterSize, 3.25f);
  std::vector<std::string> messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_THAT(messages[0], StartsWith("この欄に入らない値です."));
  EXPECT_THAT(messages[1], StartsWith("定義不可能な値です."));
}

class DataDirectoryTest : public SettingsMenuTest {};

TEST_F(DataDirectoryTest, EntriesAreCheckedAgainstTheDrives) {
  fs::create_directories(Home("data/sub"));
  fs::create_directories(Start("Long Folder Name"));
  struct Case {
    const char* typed;
    int status;
    const char* stored;
  } cases[] = {
      {"a:\\data", kDirectoryOk, "A:\\DATA\\"},
      {"A:\\DATA\\", kDirectoryOk, "A:\\DATA\\"},
      {"a:\\data\\sub\\..", kDirectoryOk, "A:\\DATA\\"},
      {"A:\\", kDirectoryOk, "A:\\"},
      {"DATA", kDirectoryMissing, ""},  // C: is the current drive
      {"C:\\LONGFO~1", kDirectoryOk, "C:\\LONGFO~1\\"},
      {"c:\\long folder name", kDirectoryOk, "C:\\LONGFO~1\\"},
      {"A:\\NODATA", kDirectoryMissing, ""},
      {"A:\\TONARK.HLP", kDirectoryMissing, ""},  // a file, not a folder
      {"Q:\\", kDirectoryMissing, ""},
      {"   ", kDirectoryOk, ""},
  };
  for (const Case& c : cases) {
    DirectoryEntry entry = CheckDataDirectory(c.typed);
    EXPECT_EQ(entry.status, c.status) << c.typed;
    EXPECT_EQ(entry.directory, c.stored) << c.typed;
  }
  // What the settings file cannot hold is refused: 39 bytes fit, 41 not.
  const std::string deep = "A:\\D1234567\\D1234567\\D1234567\\D1234567";
  fs::create_directories(Home("D1234567/D1234567/D1234567/D1234567/X"));
  EXPECT_EQ(CheckDataDirectory(deep).directory, deep + "\\");
  EXPECT_EQ(CheckDataDirectory(deep + "\\X").status, kDirectoryTooLong);
}

TEST_F(DataDirectoryTest, TheDialogueStoresRefusesAndCancels) {
  fs::create_directories(Home("data"));
  EXPECT_FALSE(Menu("3"));
  EXPECT_EQ(Text(20, 1, 14), "ﾌｧｨﾙ･ﾃﾞｨﾚｸﾄﾘ [");
  EXPECT_EQ(Text(20, 53, 1), "]");

  EXPECT_TRUE(Menu("3a:\\data{RET}{ESC}"));
  EXPECT_EQ(settings.dataDirectory.trimmed(), "A:\\DATA\\");
  EXPECT_TRUE(Menu("3{RET}{ESC}"));  // RET on the entry as it stands
  EXPECT_EQ(settings.dataDirectory.trimmed(), "A:\\DATA\\");

  // A missing folder is refused with a message; the entry stays for mending.
  EXPECT_FALSE(Menu("3{CLR}A:\\NONE{RET}"));
  EXPECT_EQ(MessageAtLastBeep(), "ﾃﾞｨﾚｸﾄﾘが見つかりません.");
  EXPECT_EQ(Text(20, 15, 7), "A:\\NONE");
  EXPECT_EQ(settings.dataDirectory.trimmed(), "A:\\DATA\\");
  EXPECT_TRUE(Menu("3{CLR}A:\\NONE{RET}{ESC}{ESC}"));
  EXPECT_EQ(settings.dataDirectory.trimmed(), "A:\\DATA\\");

  // An emptied entry is the current folder.
  EXPECT_TRUE(Menu("3{CLR}{RET}{ESC}"));
  EXPECT_EQ(settings.dataDirectory.trimmed(), "");

  // A folder reached by browsing may be longer than the field; passing
  // through the dialogue keeps it whole.
  const std::string deep = "C:\\" + std::string(40, 'X') + "\\";
  settings.dataDirectory.Assign(deep);
  EXPECT_TRUE(Menu("3{RET}{ESC}"));
  EXPECT_EQ(settings.dataDirectory.trimmed(), deep);
}

TEST_F(SettingsMenuTest, PaperSizeOpensOnTheStoredPaperAndSetsThePlotter) {
  settings.paperSize = 3;
  EXPECT_FALSE(Menu("4"));
  EXPECT_EQ(Text(12, 63, 15), " 用紙ｻｲｽﾞ設定  ");
  EXPECT_EQ(Text(13, 63, 17), " A4版用紙        ");
  EXPECT_EQ(Text(17, 63, 17), " B3版用紙        ");
  EXPECT_EQ(HighlightedRow(13, 17), 15);  // B5
  EXPECT_EQ(Text(20, 1, 13), "[ESC]設定中止");

  // HELP shows nothing here; ESC keeps the paper and the plotter's area.
  EXPECT_TRUE(Menu("4{HELP}{ESC}{ESC}"));
  EXPECT_EQ(settings.paperSize, 3);
  EXPECT_EQ(Plot().plotterArea, PaperArea(kPaperA4));

  EXPECT_TRUE(Menu("4{UP}{UP}{RET}{ESC}"));
  EXPECT_EQ(settings.paperSize, 1);
  EXPECT_EQ(Plot().plotterArea, PaperArea(kPaperA4));
  EXPECT_TRUE(Menu("4{DOWN}{RET}{ESC}"));
  EXPECT_EQ(settings.paperSize, kPaperA3);
  EXPECT_EQ(Plot().plotterArea, PaperArea(kPaperA3));
  EXPECT_EQ(Text(13, 63, 17), std::string(17, ' '));

  // A size the menu does not know opens on the paper chosen last.
  settings.paperSize = 9;
  EXPECT_FALSE(Menu("4"));
  EXPECT_EQ(HighlightedRow(13, 17), 14);
}

TEST_F(SettingsMenuTest, LineTypeLabel) {
  EXPECT_FALSE(Menu("6"));
  EXPECT_EQ(Text(17, 63, 17), " 線種説明[YES/NO]");
  EXPECT_EQ(Attr(17, 63), kReverseWhite);
  EXPECT_EQ(Attr(17, 73), kReverseWhite);  // YES offered: the flag is 1
  EXPECT_EQ(Row(20), std::string(80, ' '));
  struct Case {
    int before;
    const char* keys;
    int after;
  } cases[] = {
      {1, "6N{ESC}{ESC}", 1},  // N moves to NO, ESC on NO leaves ...
      {1, "6NN{ESC}", 0},     // ... and N on NO answers it
      {1, "6{RIGHT}{RET}{ESC}", 0},
      {0, "6{RET}{ESC}", 0},  // NO offered for 0
      {0, "6y{RET}{ESC}", 1},
      {1, "6nn{ESC}", 0},     // "n" on NO means NO too
      {0, "6{ESC}{ESC}", 0},
  };
  for (const Case& c : cases) {
    settings.lineTypeLabel = c.before;
    EXPECT_TRUE(Menu(c.keys)) << c.keys;
    EXPECT_EQ(settings.lineTypeLabel, c.after) << c.keys;
  }
  EXPECT_EQ(Text(17, 63, 17), std::string(17, ' '));
}

TEST_F(SettingsMenuTest, PrinterModelGoesToTheHardCopyAtOnce) {
  EXPECT_FALSE(Menu("7"));
  EXPECT_EQ(Text(16, 63, 17), " NEC PC-PR系     ");
  EXPECT_EQ(Text(17, 63, 17), " ｴﾌﾟｿﾝ ESC/P系   ");
  EXPECT_EQ(HighlightedRow(16, 17), 16);
  EXPECT_TRUE(Menu("72{ESC}"));
  EXPECT_EQ(settings.printerModel, kPrinterModelEscp);
  EXPECT_EQ(HardCopyStore().printerModel, kPrinterModelEscp);
  EXPECT_FALSE(Menu("7"));
  EXPECT_EQ(HighlightedRow(16, 17), 17);
  EXPECT_TRUE(Menu("7{HELP}{ESC}{ESC}"));
  EXPECT_EQ(settings.printerModel, kPrinterModelEscp);
  EXPECT_TRUE(Menu("7{UP}{RET}{ESC}"));
  EXPECT_EQ(settings.printerModel, kPrinterModelPcpr);
  EXPECT_EQ(HardCopyStore().printerModel, kPrinterModelPcpr);
}

}  // namespace
}  // namespace tonark

namespace tonark {
namespace {

// A densitometer on a serial channel whose power can be switched; it notes
// how the line was set up.
class TestDensitometer : public SerialDevice {
 public:
  explicit TestDensitometer(bool* powered, SerialLineSettings* configured)
      : powered_(powered), configured_(configured) {}
  bool Configure(const SerialLineSettings& settings) override {
    *configured_ = settings;
    return true;
  }
  bool Ready() override { return *powered_; }
  bool TrySend(std::uint8_t) override { return true; }
  int TryReceive() override { return -1; }
  bool ByteWaiting() override { return false; }
  int Await(bool, int ms) override { return ms; }

 private:
  bool* powered_;
  SerialLineSettings* configured_;
};

TEST_F(SettingsMenuTest, DensitometerLineIsCheckedBeforeTheDialogueEnds) {
  bool powered = false;
  SerialLineSettings configured;
  AttachSerialDevice(2, std::make_unique<TestDensitometer>(&powered, &configured));

  EXPECT_FALSE(Menu("8"));
  EXPECT_EQ(Text(20, 1, 13), "[ESC]設定中止");
  EXPECT_EQ(Text(12, 63, 17), " ﾁｬﾝﾈﾙ番号 [   2]");
  EXPECT_EQ(Text(13, 63, 17), " 転送速度  [----]");

  // Switched off: the message, and the dialogue again. Data bits 7 and
  // odd parity, chosen before, stay chosen after ESC.
  EXPECT_TRUE(Menu("8{UP*3}{RET}{DOWN*2}{RET}{DOWN}{RET}{ESC}{ESC}"));
  EXPECT_EQ(MessageAtLastBeep(), "[ESC]設定中止" + std::string(48, ' ') + "電源OFFまたは未接続");
  EXPECT_EQ(LastBeep_ms(), 1500);
  EXPECT_EQ(settings.densitometerPort, (SerialPortSettings{2, 300, 7, 1, 1}));
  EXPECT_EQ(configured.parity, SerialParity::kOdd);
  EXPECT_EQ(configured.stopBits, 1);
  EXPECT_EQ(Text(12, 63, 17), std::string(17, ' '));
  EXPECT_EQ(Row(20), std::string(80, ' '));

  // Switched on: the check passes with the values chosen (stop bits 2).
  powered = true;
  const int beeps = Beeps();
  EXPECT_TRUE(Menu("8{UP*2}{RET}{DOWN*2}{RET}{ESC}"));
  EXPECT_EQ(Beeps(), beeps);
  EXPECT_EQ(settings.densitometerPort, (SerialPortSettings{2, 300, 7, 2, 1}));
  EXPECT_EQ(configured.stopBits, 2);
  EXPECT_EQ(configured.dataBits, 7);

  // Channel 3 has nothing connected: not ready.
  EXPECT_TRUE(Menu("8{UP*5}{RET}{DOWN*5}{RET}{ESC}{ESC}"));
  EXPECT_EQ(settings.densitometerPort.channel, 3);
  EXPECT_EQ(Beeps(), beeps + 1);
}

}  // namespace
}  // namespace tonark
