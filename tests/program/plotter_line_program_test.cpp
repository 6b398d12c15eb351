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
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "program/program_run.h"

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
    const std::string tool =
        (fs::path(TONARK_BINARY).parent_path() / "tonark_virtual_plotter").string();
    const std::string printed = (plotterFolder_ / "device.txt").string();
    const std::string log = (plotterFolder_ / "plotter.log").string();
    fs::remove(printed);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> words = {tool, "--out", (plotterFolder_ / "plot").string()};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int failed = posix_spawn(&plotter_, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
      plotter_ = -1;
      return "";
    }
    for (int tries = 0; tries < 500; ++tries) {
      const std::string text = testing::SlurpFile(printed);
      if (text.ends_with("\n")) return text.substr(0, text.size() - 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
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
    const char* lastRow;
  };
  const Case cases[] = {
      {"ESC three seconds on", "{RET}{WAIT 3000}{ESC}", "[ESC]戻る"},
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
    const std::string screen = testing::SlurpFile(folder_ / "screen.txt");
    EXPECT_NE(screen.rfind(c.lastRow), std::string::npos) << c.what << "\n" << screen;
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
  // ESC after the output left the plot menu: the main menu stands.
  EXPECT_NE(testing::SlurpFile(folder_ / "screen.txt").find("ﾌﾟﾛｸﾞﾗﾑ終了"), std::string::npos);
}

}  // namespace
}  // namespace tonark
