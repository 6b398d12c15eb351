// The settings through the real main menu, headless: every item changed and
// written with item 9, TONARK.DEF compared byte for byte with a file written
// out by hand here; the program started again shows the new values in every
// dialogue and uses them (the report's speed, a new plot, the hard copy);
// ESC keeps the changes for the run only; a failed write says so.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "datadialog/data_file_io.h"
#include "platform/dos/file_view.h"
#include "platform/ports/hard_copy.h"
#include "platform/ports/printer.h"
#include "platform/ports/printer_device.h"
#include "platform/ports/serial.h"
#include "plot/plot_menu.h"
#include "plotdev/paper_size.h"
#include "plotdev/plot_state.h"
#include "program/program_run.h"
#include "report/report_lines.h"
#include "shell/help_file_bytes.h"
#include "shell/main_program.h"
#include "support/dos_tree.h"
#include "support/file_size_limit.h"

namespace tonark {
namespace {

namespace fs = std::filesystem;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Every item of the settings menu changed, from the main menu ("0" is item
// 10): densities 1.8 and 0.4, speed at 0.5, the folder DATA of the start
// folder, A3, character size 3.5, no legend, ESC/P, and the densitometer on
// channel 1 at 1200 bits per second, 7 data bits, 2 stop bits, even parity.
const std::string kChangeEveryItem =
    "0"
    "11.8{RET}.4{RET}"
    "2.5{RET}"
    "3c:\\data{RET}"
    "4{DOWN}{RET}"
    "53.5{RET}"
    "6{RIGHT}{RET}"
    "72"
    "8{UP*5}{RET}{RET}{DOWN}{RET}{RET}{DOWN}{RET}{DOWN}{RET}{DOWN}{RET}{RET}";
// The serial dialogue ends on " 設定終了  ", which checks the densitometer,
// or with ESC, which keeps what was changed.
constexpr const char* kDensitometerDone = "{DOWN}{RET}";
constexpr const char* kDensitometerEsc = "{ESC}";

// TONARK.DEF as the program must write it after kChangeEveryItem and item 9.
const std::string kExpectedFile =
    " 1.80\r\n"
    " 0.40\r\n"
    " 0.50\r\n"
    "C:\\DATA\\                                \r\n"
    "    2\r\n"
    " 3.50\r\n"
    "    0\r\n"
    "    1\r\n"
    " 0.60\r\n"
    "    1\r\n"
    " 2400\r\n"
    "    8\r\n"
    "    1\r\n"
    "    0\r\n"
    "    1\r\n"
    " 1200\r\n"
    "    7\r\n"
    "    2\r\n"
    "    2\r\n";

const std::string kDefaultFile =
    " 2.00\r\n 0.25\r\n 1.00\r\n" + std::string(40, ' ') +
    "\r\n    1\r\n 2.50\r\n    1\r\n    0\r\n 0.60\r\n"
    "    1\r\n 2400\r\n    8\r\n    1\r\n    0\r\n"
    "    2\r\n  300\r\n    8\r\n    1\r\n    0\r\n";

// A densitometer that is always there.
class ReadyLine : public SerialDevice {
 public:
  bool Configure(const SerialLineSettings&) override { return true; }
  bool Ready() override { return true; }
  bool TrySend(std::uint8_t) override { return true; }
  int TryReceive() override { return -1; }
  bool ByteWaiting() override { return false; }
  int Await(bool, int ms) override { return ms; }
};

const TextAttribute kReverseWhite = TextAttribute::FromCode(7, kAttrReverse);

class SettingsProgram : public testing::DosTree {
 protected:
  void SetUp() override {
    DosTree::SetUp();
    fs::create_directory(Start("data"));
    fs::copy_file(fs::path(TONARK_SOURCE_DIR) / "samples" / "WEDGE21.TNK", Start("data/WEDGE21.TNK"));
    Write(Home("TONARK.HLP"), std::string(BuiltHelpFile()));
    StartAgain();
  }

  // A new start of the program on the same folders: the run state of the
  // last run is gone, the files stay.
  void StartAgain() {
    ResetProgramState();
    ASSERT_EQ(ConfigureDrives(Home().string(), Start().string(), {root_ / "extra"}), "");
    FileView().argumentText = "";
    auto device = std::make_unique<MemoryPrinter>();
    printer = device.get();
    AttachPrinter(std::move(device));
    AttachSerialDevice(1, std::make_unique<ReadyLine>());
  }
  // The program from its start with the keys, until they run out.
  void Program(const std::string& keys) {
    EXPECT_FALSE(RunWithKeys(keys, [] { RunMainProgram(); })) << keys;
  }
  std::string Def() const { return Read(Home("TONARK.DEF")); }

  MemoryPrinter* printer = nullptr;
};

TEST_F(SettingsProgram, EveryItemWrittenAndUsedAfterTheNextStart) {
  Program(kChangeEveryItem + kDensitometerDone + "9Y{RET}");
  EXPECT_EQ(Def(), kExpectedFile);
  // Back in the main menu.
  EXPECT_EQ(Text(12, 63, 17), " 各種設定        ");

  // Started again: the values were read, the paper and printer handed on.
  StartAgain();
  Program("");
  EXPECT_EQ(Plot().plotterArea, PaperArea(kPaperA3));
  EXPECT_EQ(HardCopyStore().printerModel, kPrinterModelEscp);

  struct View {
    const char* keys;
    int row, column;
    const char* text;
  } views[] = {
      {"01", 16, 63, "濃度1[ 1.80]+Dmin"},
      {"01", 17, 63, "濃度2[ 0.40]+Dmin"},
      {"02", 17, 63, "濃度 [ 0.50]+Dmin"},
      {"03", 20, 1, "ﾌｧｨﾙ･ﾃﾞｨﾚｸﾄﾘ [C:\\DATA\\"},
      {"05", 17, 63, "文字ｻｲｽﾞ [ 3.50]"},
      {"08", 12, 63, " ﾁｬﾝﾈﾙ番号 [   1]"},
      {"08", 13, 63, " 転送速度  [1200]"},
      {"08", 14, 63, " ﾃﾞｰﾀ･ﾋﾞｯﾄ [   7]"},
      {"08", 15, 63, " ｽﾄｯﾌﾟﾋﾞｯﾄ [   2]"},
      {"08", 16, 63, " ﾊﾟﾘﾃｨﾁｪｯｸ  偶数 "},
  };
  for (const View& v : views) {
    StartAgain();
    Program(v.keys);
    const int length = static_cast<int>(Sjis(v.text).size());
    EXPECT_EQ(Text(v.row, v.column, length), v.text) << v.keys;
  }
  // The choices open on the stored one: A3, NO, ESC/P.
  StartAgain();
  Program("04");
  EXPECT_EQ(Attr(14, 63), kReverseWhite);
  EXPECT_NE(Attr(13, 63), kReverseWhite);
  StartAgain();
  Program("06");
  EXPECT_EQ(Attr(17, 77), kReverseWhite);  // "NO" of [YES/NO] at column 72
  EXPECT_NE(Attr(17, 73), kReverseWhite);
  StartAgain();
  Program("07");
  EXPECT_EQ(Attr(17, 63), kReverseWhite);

  // The printed report (item 7, printer) of WEDGE21, loaded from the data
  // folder, has the speed at 0.5 above Dmin and the ESC/P reset; COPY on
  // the main menu prints an ESC/P hard copy.
  StartAgain();
  Program("2{DOWN}{RET}7{DOWN}{RET}{COPY}");
  ASSERT_EQ(printer->jobs.size(), 2u);
  DataSet wedge;
  ASSERT_EQ(ReadDataFile(wedge, "C:\\DATA\\WEDGE21.TNK"), 0);
  const auto speedLine = [&](const ReferenceDensities& references) {
    for (const ReportLine& line : BuildReportLines(wedge, references)) {
      const std::string text(line.trimmed());
      if (text.find(Sjis("                 感度 : ")) == 0) return text.substr(24);
    }
    return std::string("(none)");
  };
  const std::string newSpeed = speedLine(ReferenceDensities{0.5, 1.8, 0.4});
  ASSERT_NE(newSpeed, speedLine(ReferenceDensities{1.0, 2.0, 0.25}));
  const std::string& report = printer->jobs[0].bytes;
  EXPECT_THAT(report, HasSubstr(newSpeed));
  EXPECT_THAT(report, StartsWith(std::string("\x1b\x40\x1c\x53\x00\x0c", 6)));
  EXPECT_EQ(printer->jobs[1].kind, PrintJobKind::kHardCopy);
  EXPECT_THAT(printer->jobs[1].bytes, EndsWith(std::string("\x1b\x40\x1c\x53\x00\x0c", 6)));

  // A new characteristic plot: character size 3.5, no legend.
  StartAgain();
  Program("2{DOWN}{RET}81{RET*5}{RET}{RET}");
  EXPECT_EQ(PlotMenu().sheet.curveCount, 1);
  EXPECT_EQ(PlotMenu().sheet.legendOn, 0);
  EXPECT_EQ(PlotMenu().sheet.curves[0].characterSize, 3.5f);
}

TEST_F(SettingsProgram, EscKeepsTheChangesForTheRunOnly) {
  Write(Home("TONARK.DEF"), kDefaultFile);
  StartAgain();
  // A3 chosen, the menu left with ESC, then the scaling dialogue opened and
  // left: the paper stays A3 for the run, and the dialogue shows it.
  Program("04{DOWN}{RET}{ESC}5{ESC}04");
  EXPECT_EQ(Plot().plotterArea, PaperArea(kPaperA3));
  EXPECT_EQ(Attr(14, 63), kReverseWhite);
  EXPECT_EQ(Def(), kDefaultFile);
  // The next start has A4 again.
  StartAgain();
  Program("");
  EXPECT_EQ(Plot().plotterArea, PaperArea(kPaperA4));
}

// Item 9 when the home cannot take the new file: the red message with the
// buzzer, the old file as it was, the new values still in force. A file-size
// limit stops the write for root too; without root a read-only home does.
TEST_F(SettingsProgram, AFailedWriteKeepsTheOldFileAndTheValues) {
  Write(Home("TONARK.DEF"), kDefaultFile);
  const auto failedWrite = [&](const char* how) {
    StartAgain();
    Program("02.5{RET}9Y{RET}02");
    EXPECT_EQ(MessageAtLastBeep(), "ディスク記録エラー発生.") << how;
    EXPECT_EQ(LastBeep_ms(), 1500) << how;
    EXPECT_EQ(Def(), kDefaultFile) << how;
    EXPECT_EQ(Text(17, 63, 17), "濃度 [ 0.50]+Dmin") << how;
  };
  {
    testing::FileSizeLimit limit(64);  // less than the 168 bytes of the file
    failedWrite("file-size limit");
  }
  if (geteuid() != 0) {
    chmod(Home().c_str(), 0555);
    failedWrite("read-only home");
    chmod(Home().c_str(), 0755);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(Home()), fs::directory_iterator()), 2)
      << "nothing is left beside TONARK.HLP and TONARK.DEF";
}

// The program itself, from a key script: the same changes give the same
// file (the densitometer dialogue left with ESC, as no instrument is
// connected).
class SettingsBinary : public testing::ProgramFolder {};

TEST_F(SettingsBinary, TheKeyScriptWritesTheFileByteForByte) {
  fs::create_directory(folder_ / "data");
  std::ofstream(folder_ / "keys.txt", std::ios::binary)
      << kChangeEveryItem + kDensitometerEsc + "9Y{RET}";
  testing::ProgramRun run = Tonark({"--headless", "--keys", (folder_ / "keys.txt").string(),
                                    "--dump", (folder_ / "dump.txt").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(testing::SlurpFile(folder_ / "home" / "TONARK.DEF"), kExpectedFile);
}

// A damaged TONARK.DEF is named on the message row as the program starts,
// and what the settings menu writes next reads back whole.
TEST_F(SettingsProgram, ADamagedFileIsNamedAtTheStart) {
  auto withLine = [](int line, const std::string& text) {
    std::string bytes = kDefaultFile;
    std::size_t start = 0;
    for (int n = 1; n < line; ++n) start = bytes.find('\n', start) + 1;
    return bytes.replace(start, bytes.find('\r', start) - start, text);
  };
  struct Case {
    std::string file;
    const char* message;
  };
  const Case cases[] = {
      {withLine(5, "    9"), "TONARK.DEF 5行目の値は使えません. 既定値にしました."},
      {withLine(6, "99999"), "TONARK.DEF 6行目の値は使えません. 既定値にしました."},
      {withLine(3, "  abc"), "TONARK.DEF 3行目が読めません. 以降の行は既定値です."},
      {kDefaultFile, ""},
  };
  for (const Case& c : cases) {
    Write(Home("TONARK.DEF"), c.file);
    StartAgain();
    Program("09Y{RET}");
    EXPECT_EQ(Messages().empty() ? std::string() : Message(0).substr(0, Message(0).find_last_not_of(' ') + 1),
              c.message);
    EXPECT_EQ(Def(), kDefaultFile) << c.message;
  }
}

}  // namespace
}  // namespace tonark
