/*
 * Tests result output on the headless screen, with a MemoryPrinter attached in SetUp so that
 * printed bytes can be inspected instead of sent. Run drives PrintResults through a scripted key
 * sequence. ReportUtf8 and PrintedReport build the expected screen text and printer bytes from
 * BuildReportLines itself, so these tests check where the report goes (the viewer and its paging,
 * the printer stream, the destination menu, refusals) rather than what the report says. SetUp and
 * TearDown are also called by hand inside tests that need a fresh fixture for each case.
 */
#include "report/print_results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "format/sjis.h"
#include "model/characteristic_model.h"
#include "platform/keyboard.h"
#include "platform/ports/printer.h"
#include "platform/ports/printer_stream.h"
#include "platform/text_screen.h"
#include "plotdev/plot_setup.h"
#include "report/report_lines.h"
#include "shell/main_program.h"
#include "support/temp_home.h"
#include "support/program_fixture.h"
#include "shell/work_functions.h"

namespace tonark {
namespace {


const ModelParameters kEqualTerms{1.0, 1.0, 2.0, 1.0, 2.0, 1.0, 2.0, 0.0};

// Needs at least two pairs, since the exponent divides by pairs - 1.
DataSet Measured(int pairs) {
  DataSet data;
  data.pointCount = pairs;
  data.parameters = kEqualTerms;
  data.fogDensity = 0.05;
  for (int i = 0; i < pairs; ++i) {
    // Exposures are evenly spaced in log10 from 0.01 to 100; with 21 pairs, i = 10 gives 10^0 = 1.
    double exposure = std::pow(10.0, -2.0 + 4.0 * i / (pairs - 1));
    data.exposures[static_cast<std::size_t>(i)] = exposure;
    // Each measured density sits 0.01 above the model curve, so every residual is 0.010.
    data.densities[static_cast<std::size_t>(i)] = ModelDensity(exposure, kEqualTerms) + 0.01;
  }
  data.fileName.Assign("SAMPLE.TNK");
  data.memo[0].Assign(ToSjis("ハイスピード増感紙"));
  data.memo[1].Assign(ToSjis("Ｘ線フィルム"));
  data.memo[3].Assign("35.0");
  return data;
}

class ResultsReport : public testing::ProgramTest {
 protected:
  void SetUp() override {
    InitPlot(4, PlotScreenMode::kWhitePaper);
    auto device = std::make_unique<MemoryPrinter>();
    // The raw pointer is kept before the unique_ptr is moved into AttachPrinter, so tests can
    // still read the jobs.
    printer = device.get();
    AttachPrinter(std::move(device));
    data = Measured(21);
  }
  // True when PrintResults returned before the keys ran out.
  bool Run(std::string_view keys, int printerModel = 0) {
    // PrintResults gets empty reference densities and the chosen printer model, which selects the
    // reset bytes checked below.
    return RunWithKeys(keys, [&] { PrintResults(data, ReferenceDensities{}, printerModel); });
  }
  std::vector<std::string> ReportUtf8() const {
    std::vector<std::string> lines;
    for (const ReportLine& line : BuildReportLines(data, ReferenceDensities{})) {
      lines.push_back(ToUtf8(line.view()));
    }
    return lines;
  }
  // The bytes a printed report must be: reset, every line in full with
  // CR LF, one form feed returning to column 1.
  std::string PrintedReport(const std::string& reset) const {
    // Starts with the model's reset bytes, then each report line converted by AppendPrinterStream
    // and ended with CR LF.
    std::string bytes = reset;
    for (const ReportLine& line : BuildReportLines(data, ReferenceDensities{})) {
      AppendPrinterStream(bytes, line.view());
      bytes += "\r\n";
    }
    return bytes + "\f\r";
  }

  MemoryPrinter* printer = nullptr;
  DataSet data;
};

TEST_F(ResultsReport, RefusesDataWithoutParametersOrMeasurements) {
  const std::pair<double, const char*> cases[] = {
      {0.0, "パラメータ未計算．計算不可"},
      {-1.0, "パラメータのみのデータ．計算不可"},
  };
  for (const auto& [change, message] : cases) {
    // Each case needs an untouched data set and screen, so the fixture is rebuilt here and torn
    // down at the end of the loop.
    SetUp();
    // A change of 0.0 zeroes the amplitude, so the parameters count as not computed; -1.0 zeroes
    // the first exposure, leaving parameters only.
    if (change == 0.0) {
      data.parameters.amplitude = 0.0;
    } else {
      data.exposures[0] = 0.0;
    }
    EXPECT_TRUE(Run(""));  // no key is read
    // The message width is its Shift JIS byte count, which is the number of screen columns it
    // takes.
    EXPECT_EQ(Text(20, 1, static_cast<int>(ToSjis(message).size())), message);
    EXPECT_EQ(Attr(20, 1).colour, kRed);
    EXPECT_EQ(Machine().buzzer.lastBeep_ms, 1500);
    EXPECT_TRUE(printer->jobs.empty());
    TearDown();
  }
}

TEST_F(ResultsReport, DestinationMenuInTheSidePanel) {
  EXPECT_FALSE(Run(""));  // waiting in the menu
  EXPECT_EQ(Text(15, 63, 13), " 出力先指定  ");
  EXPECT_EQ(Text(16, 63, 17), " 内部(CRT)       ");
  EXPECT_EQ(Text(17, 63, 17), " 外部プリンタ    ");
  EXPECT_EQ(Text(20, 1, 9), "[ESC]戻る");

  // ESC both leaves the menu and clears the panel and the message row.
  EXPECT_TRUE(Run("{ESC}"));
  EXPECT_EQ(Text(15, 63, 17), std::string(17, ' '));  // the panel is gone
  EXPECT_EQ(Text(20, 1, 9), std::string(9, ' '));
  EXPECT_TRUE(printer->jobs.empty());
}

TEST_F(ResultsReport, ChoicesOfTheDestinationMenu) {
  const std::pair<const char*, int> cases[] = {
      {"{RET}", 1}, {"{DOWN}{RET}", 2}, {"2", 2}, {"{DOWN}{ESC}", kKeyEsc}, {"{HELP}{RET}", 1},
  };
  for (const auto& [keys, expected] : cases) {
    int answer = 0;
    EXPECT_TRUE(RunWithKeys(keys, [&] { answer = ChooseOutputDevice(); })) << keys;
    EXPECT_EQ(answer, expected) << keys;
    if (expected != kKeyEsc) {
      EXPECT_EQ(GetOutputDevice(), expected) << keys;
    }
    // The device is reset to the internal choice, so each case starts from item 1.
    SetOutputDevice(1);
  }
}

TEST_F(ResultsReport, ShowsTheReportLinesAndPagesByEight) {
  const std::vector<std::string> report = ReportUtf8();
  // 21 pairs plus 28 fixed lines.
  ASSERT_EQ(report.size(), 49u);
  EXPECT_FALSE(Run("{RET}"));  // the viewer waits
  for (int row = 2; row <= 18; ++row) {
    EXPECT_EQ(Text(row, 1, 60), report[static_cast<std::size_t>(row - 2)]) << row;
  }
  EXPECT_EQ(Text(20, 1, 9), "[ESC]戻る");

  // ROLLUP scrolls by eight: row 2 moves from report[0] to report[8], and row 18 then shows
  // report[24].
  EXPECT_FALSE(Run("{RET}{ROLLUP}"));
  EXPECT_EQ(Text(2, 1, 60), report[8]);
  EXPECT_EQ(Text(18, 1, 60), report[24]);
  // Two ROLLUPs and one ROLLDOWN end one page down, back at report[8].
  EXPECT_FALSE(Run("{RET}{ROLLUP}{ROLLUP}{ROLLDOWN}"));
  EXPECT_EQ(Text(2, 1, 60), report[8]);

  EXPECT_TRUE(Run("{RET}{ESC}"));
  EXPECT_TRUE(printer->jobs.empty());
}

TEST_F(ResultsReport, PrintsResetLinesAndOneFormFeed) {
  for (int model : {0, 1}) {
    printer->jobs.clear();
    EXPECT_TRUE(Run("{DOWN}{RET}", model));
    ASSERT_EQ(printer->jobs.size(), 1u);
    const MemoryPrinter::Job& job = printer->jobs[0];
    EXPECT_EQ(job.kind, PrintJobKind::kReport);
    EXPECT_TRUE(job.closed);
    const std::string reset = model == 0 ? std::string("\x1b\x63\x31\x1c\x42", 5)
                                         : std::string("\x1b\x40\x1c\x53\x00\x0c", 6);
    EXPECT_EQ(job.bytes, PrintedReport(reset));
    // Counting starts after the reset because the model-1 reset itself holds a 0x0c byte.
    EXPECT_EQ(std::count(job.bytes.begin() + static_cast<std::ptrdiff_t>(reset.size()),
                         job.bytes.end(), '\f'),
              1);
    // After printing, the destination is back on the internal choice.
    EXPECT_EQ(GetOutputDevice(), 1);
  }
  // Every double-byte character of the report is in kanji mode.
  std::string firstLine = printer->jobs[0].bytes.substr(6, 20);
  EXPECT_EQ(firstLine.substr(0, 5), "     ");
  EXPECT_EQ(firstLine.substr(5, 4), "\x1c\x42\x1b\x4b");
}

TEST_F(ResultsReport, PrinterNotReadyKeepsTheUserInTheMenu) {
  printer->ready = false;
  // Each RET on the printer item beeps once more (two beeps in all) and keeps the menu showing.
  EXPECT_FALSE(Run("{DOWN}{RET}{RET}"));
  EXPECT_EQ(Text(20, 65, 14), "プリンタ未準備");
  EXPECT_EQ(Attr(20, 65).colour, kRed);
  EXPECT_EQ(Machine().buzzer.beeps, 2);
  EXPECT_EQ(Text(16, 63, 17), " 内部(CRT)       ");

  // The screen is still there to choose (a fresh start: the run above
  // stopped inside the menu).
  TearDown();
  SetUp();
  printer->ready = false;
  EXPECT_FALSE(Run("{DOWN}{RET}{UP}{RET}"));
  EXPECT_EQ(Text(2, 1, 60), ReportUtf8()[0]);
  EXPECT_TRUE(printer->jobs.empty());
}

TEST_F(ResultsReport, MainMenuItemSevenPassesTheSettings) {
  MainProgram program;
  program.dataSet = data;
  program.settings.printerModel = 1;
  // Index 6 is menu item seven; its printerModel of 1 must reach the printer as the model-1 reset.
  EXPECT_TRUE(RunWithKeys("{DOWN}{RET}", [&] { WorkFunctions()[6](program); }));
  ASSERT_EQ(printer->jobs.size(), 1u);
  EXPECT_EQ(printer->jobs[0].bytes, PrintedReport(std::string("\x1b\x40\x1c\x53\x00\x0c", 6)));
}

}  // namespace
}  // namespace tonark
