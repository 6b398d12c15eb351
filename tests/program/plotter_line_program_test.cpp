// The serial plotter's line through the real program, headless, against the
// virtual plotter on a pseudo-terminal: every parity draws the whole sheet
// (the line is opened again after the check), a plotter that stops taking
// bytes is stopped by the key script's ESC (or ends the run when the script
// runs out), and a line that is dropped in the middle of a sheet ends the
// output at once. No case may hang: each run has a time limit.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "program/program_run.h"
#include "program/virtual_plotter_run.h"

extern char** environ;

namespace tonark {
namespace {

namespace fs = std::filesystem;

// LOWCONT.TNK on new axes as offered, pen 2, no label; then plot-menu item
// 6, the serial plotter, and the serial dialogue's keys of a case.
constexpr const char* kSheet = "2{DOWN}{RET}81{RET*5}{DOWN}{RET}{RET}{ESC}62";
constexpr const char* kTrailer = "SP     0;\r";  // the pen put away: the sheet's end
constexpr int kTimeLimit_s = 60;

class PlotterLineProgram : public testing::ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    fs::copy_file(fs::path(TONARK_SOURCE_DIR) / "samples" / "LOWCONT.TNK", folder_ / "LOWCONT.TNK");
    plotterFolder_ = folder_ / "home" / "plotter";
    fs::create_directory(plotterFolder_);
  }
  void TearDown() override {
    StopPlotter();
    ProgramFolder::TearDown();
  }

  // Starts the virtual plotter with `options`; the device path it prints.
  std::string StartPlotter(std::vector<std::string> options) {
    return testing::StartVirtualPlotter((plotterFolder_ / "plot").string(),
                                        (plotterFolder_ / "device.txt").string(),
                                        (plotterFolder_ / "plotter.log").string(), options,
                                        plotter_);
  }
  void StopPlotter() {
    if (plotter_ <= 0) return;
    ::kill(plotter_, SIGTERM);
    ::waitpid(plotter_, nullptr, 0);
    plotter_ = -1;
  }

  // The program with `keys`, the plotter on channel 1, within the time limit
  // (status 124 when it had to be stopped).
  testing::ProgramRun Run(const std::string& keys, const std::string& device) {
    std::ofstream(folder_ / "keys.txt", std::ios::binary) << keys;
    const std::string command =
        "cd " + testing::ShellQuote(folder_.string()) + " && " + locale_ + " timeout " +
        std::to_string(kTimeLimit_s) + " " + testing::ShellQuote(TONARK_BINARY) + " --home " +
        testing::ShellQuote((folder_ / "home").string()) + " --headless --keys keys.txt" +
        " --trace trace.txt --dump screen.txt --com " + testing::ShellQuote("1=" + device);
    return testing::RunShell(command, folder_);
  }

  pid_t plotter_ = -1;
  fs::path plotterFolder_;
};

TEST_F(PlotterLineProgram, EveryParityDrawsTheWholeSheet) {
  struct Case {
    const char* what;
    const char* dialogue;  // from " 設定終了  ", where the serial dialogue starts
  };
  const Case cases[] = {
      {"no parity", "{RET}"},
      {"odd parity", "{UP}{RET}{DOWN}{RET}"},
      {"even parity", "{UP}{RET}{RET}{DOWN}{RET}"},
      {"7 data bits, 2 stop bits, even parity", "{UP}{RET}{RET}{UP}{RET}{UP}{RET}{DOWN*3}{RET}"},
  };
  for (const Case& c : cases) {
    const std::string device = StartPlotter({});
    ASSERT_FALSE(device.empty()) << "the virtual plotter did not start";
    const testing::ProgramRun run = Run(std::string(kSheet) + c.dialogue + "{WAIT 500}", device);
    EXPECT_EQ(run.status, 0) << c.what << ": " << run.err;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    StopPlotter();
    const std::string received = testing::SlurpFile(plotterFolder_ / "plot.hpgl");
    EXPECT_TRUE(received.starts_with("IN;\rOC;\rIN VS10 SP0 SP1 LT;\r")) << c.what;
    EXPECT_TRUE(received.ends_with(kTrailer)) << c.what << ": " << received.size() << " bytes";
  }
}

// A plotter that stops taking bytes in the middle of the sheet: the line
// stands still, so the key script goes on there.
TEST_F(PlotterLineProgram, AScriptedEscStopsAStalledPlot) {
  struct Case {
    const char* what;
    const char* after;  // keys after the output starts
    const char* lastRow;  // on the last screens
  };
  const Case cases[] = {
      {"ESC three seconds on", "{RET}{WAIT 3000}{ESC}", "ﾌﾟﾛｯﾀ出力を中止しました. 送信済み "},
      {"the script runs out", "{RET}", "ﾌﾟﾛｯﾀ出力中 [ESC]強制終了"},
  };
  for (const Case& c : cases) {
    const std::string device = StartPlotter({"--stall-after", "300"});
    ASSERT_FALSE(device.empty()) << "the virtual plotter did not start";
    const auto start = std::chrono::steady_clock::now();
    const testing::ProgramRun run = Run(std::string(kSheet) + c.after, device);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(run.status, 0) << c.what << ": " << run.err;
    EXPECT_LT(took, std::chrono::seconds(20)) << c.what;
    StopPlotter();
    const std::string screens = testing::SlurpFile(folder_ / "trace.txt");
    EXPECT_NE(screens.rfind(c.lastRow), std::string::npos) << c.what;
    EXPECT_FALSE(testing::SlurpFile(plotterFolder_ / "plot.hpgl").ends_with(kTrailer)) << c.what;
  }
}

// The line is dropped after 4,853 bytes (a cable pulled out): the output
// ends at once, the run goes on.
TEST_F(PlotterLineProgram, ALineDroppedInTheMiddleEndsTheOutput) {
  const std::string device = StartPlotter({"--hang-up-after", "4853"});
  ASSERT_FALSE(device.empty()) << "the virtual plotter did not start";
  const testing::ProgramRun run = Run(std::string(kSheet) + "{RET}{ESC}", device);
  EXPECT_EQ(run.status, 0) << run.err;
  StopPlotter();
  EXPECT_EQ(testing::SlurpFile(plotterFolder_ / "plot.hpgl").size(), 4853u);
  // The message says how much of the sheet went: at least the 4,845 bytes the
  // plotter took after the 8 of the check (more may have been on the line).
  const std::string trace = testing::SlurpFile(folder_ / "trace.txt");
  const std::string said = "回線が切れ, ﾌﾟﾛｯﾀ出力は途中で終わりました. 送信済み ";
  const std::size_t at = trace.find(said);
  ASSERT_NE(at, std::string::npos);
  EXPECT_GE(std::atol(trace.c_str() + at + said.size()), 4845);
  // ESC after the output left the plot menu: the main menu stands.
  EXPECT_NE(testing::SlurpFile(folder_ / "screen.txt").find("ﾌﾟﾛｸﾞﾗﾑ終了"), std::string::npos);
}

// A hand-edited TONARK.DEF with the B3 paper and a character size of 99.99:
// the size is named and its default used, and every line of the sheet is
// one a plotter can read, on the paper.
TEST_F(PlotterLineProgram, APlotCommandNeverWritesAnUnreadableField) {
  std::ofstream(folder_ / "home" / "TONARK.DEF", std::ios::binary)
      << " 2.00\r\n 0.25\r\n 1.00\r\n" + std::string(40, ' ') +
             "\r\n    5\r\n99.99\r\n    1\r\n    0\r\n 0.60\r\n"
             "    1\r\n 2400\r\n    8\r\n    1\r\n    0\r\n"
             "    2\r\n  300\r\n    8\r\n    1\r\n    0\r\n";
  const testing::ProgramRun run =
      Tonark({"plot", "LOWCONT.TNK", "--kind", "characteristic", "-o", "y.hpgl"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("TONARK.DEF line 6: value out of range"), std::string::npos) << run.err;
  const std::string hpgl = testing::SlurpFile(folder_ / "y.hpgl");
  ASSERT_TRUE(hpgl.starts_with("IN VS10 SP1 LT;\rIW     0     0 17333 12480;\r")) << hpgl.substr(0, 60);
  EXPECT_EQ(hpgl.find('*'), std::string::npos);
  std::size_t start = 0;
  int points = 0;
  while (start < hpgl.size()) {
    const std::size_t end = hpgl.find('\r', start);
    const std::string line = hpgl.substr(start, end - start);
    start = end + 1;
    if (!line.starts_with("PU ") && !line.starts_with("PD ")) continue;
    ++points;
    int x = -1, y = -1;
    ASSERT_EQ(line.size(), 15u) << line;
    EXPECT_EQ(line[8], ' ') << line;  // a blank before each number
    ASSERT_EQ(std::sscanf(line.c_str() + 2, "%6d%6d", &x, &y), 2) << line;
    EXPECT_TRUE(x >= 0 && x <= 17333 && y >= 0 && y <= 12480) << line;
  }
  EXPECT_GT(points, 100);
}

}  // namespace
}  // namespace tonark
