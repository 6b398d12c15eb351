// The densitometer end to end: the virtual densitometer on a pseudo-terminal
// (--com 2=DEVICE, the settings' densitometer channel) fills the densities of
// a new √2 data set in the program, headless with a key script; the fit and
// the saved file equal those of the same densities typed by hand.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datadialog/data_file_io.h"
#include "program/program_run.h"
#include "program/virtual_densitometer_run.h"

namespace tonark {
namespace {

namespace fs = std::filesystem;

// Item 1, the √2 mode, the memo's eight fields.
constexpr const char* kNewSet =
    "1{RET}NONE{RET}FILM{RET}TRAY{RET}20{RET}480{RET}DEV{RET}0.08{RET}WEDGE{RET}";
// Leave the table, fit (item 6), save (item 4) under NAME.
std::string FitAndSave(const std::string& name) { return "{ESC}6{RET}4" + name + "{RET}"; }

class DensitometerProgram : public testing::ProgramFolder {
 protected:
  void TearDown() override {
    StopDensitometer();
    ProgramFolder::TearDown();
  }

  // Starts the virtual densitometer on `table` with `options`; the device
  // path it prints. With `table` "-" the input is the file stdin.txt of the
  // folder.
  std::string StartDensitometer(const fs::path& table, std::vector<std::string> options) {
    return testing::StartVirtualDensitometer(folder_, table, options, densitometer_);
  }
  void StopDensitometer() {
    if (densitometer_ <= 0) return;
    ::kill(densitometer_, SIGTERM);
    int status = 0;
    ::waitpid(densitometer_, &status, 0);
    densitometer_ = -1;
  }

  // What arrives on the line within a second of opening it.
  static std::string LineBytes(const std::string& device) {
    const int fd = ::open(device.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return "(cannot open " + device + ")";
    std::string bytes;
    pollfd waiting{fd, POLLIN, 0};
    while (::poll(&waiting, 1, bytes.empty() ? 1000 : 100) > 0) {
      char chunk[256];
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n <= 0) break;
      bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
  }

  testing::ProgramRun RunKeys(const std::string& keys, std::vector<std::string> more = {}) {
    std::ofstream(folder_ / "keys.txt", std::ios::binary) << keys;
    std::vector<std::string> arguments = {"--headless", "--keys", (folder_ / "keys.txt").string(),
                                          "--trace", (folder_ / "trace.txt").string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return Tonark(arguments);
  }

  pid_t densitometer_ = -1;
};

TEST_F(DensitometerProgram, ReadingsFillA21StepSetAsTypingWould) {
  DataSet wedge;
  ASSERT_TRUE(ReadDataFileAt(wedge, fs::path(TONARK_SOURCE_DIR) / "samples" / "WEDGE21.TNK").ok());
  ASSERT_EQ(wedge.pointCount, 21);

  // The table the densitometer reads from: a heading, the 21 densities, and
  // a slip at step 11 (6.50, which the table refuses) before its true value.
  std::string table = "step,density\n";
  std::string typed;
  for (int i = 0; i < 21; ++i) {
    char density[16];
    std::snprintf(density, sizeof density, "%.2f", wedge.densities[static_cast<std::size_t>(i)]);
    if (i == 10) table += "11,6.50\n";
    table += std::to_string(i + 1) + "," + density + "\n";
    typed += std::string(density) + "{RET}";
  }
  std::ofstream(folder_ / "wedge.csv", std::ios::binary) << table;

  const std::string device = StartDensitometer(folder_ / "wedge.csv", {"--pace", "0"});
  ASSERT_FALSE(device.empty()) << "the virtual densitometer did not start";
  std::string polls;
  for (int i = 0; i < 150; ++i) polls += "{WAIT 10}";
  // SHIFT+HELP in the density column, the readings, ESC back to the keys.
  const testing::ProgramRun read =
      RunKeys(std::string(kNewSet) + "{S-HELP}" + polls + "{ESC}" + FitAndSave("READ"),
              {"--com", "2=" + device + ":9600"});
  ASSERT_EQ(read.status, 0) << read.err;
  const std::string trace = testing::SlurpFile(folder_ / "trace.txt");
  EXPECT_NE(trace.find("濃度計入力状態 [ESC]キー入力へ戻る"), std::string::npos);
  EXPECT_NE(trace.find("数値が大きすぎます."), std::string::npos);

  const testing::ProgramRun byHand = RunKeys(std::string(kNewSet) + typed + FitAndSave("TYPED"));
  ASSERT_EQ(byHand.status, 0) << byHand.err;

  DataSet fromMeter, fromKeys;
  ASSERT_TRUE(ReadDataFileAt(fromMeter, folder_ / "READ.TNK").ok());
  ASSERT_TRUE(ReadDataFileAt(fromKeys, folder_ / "TYPED.TNK").ok());
  EXPECT_EQ(fromMeter.pointCount, 21);
  for (int i = 0; i < 21; ++i) {
    const auto k = static_cast<std::size_t>(i);
    EXPECT_EQ(fromMeter.densities[k], wedge.densities[k]) << "step " << i + 1;
    EXPECT_EQ(fromMeter.exposures[k], fromKeys.exposures[k]) << "step " << i + 1;
  }
  EXPECT_EQ(fromMeter.fitStatus, 0);
  EXPECT_TRUE(fromMeter.ParametersComputed());
  // The same data set, fit and all, byte for byte.
  EXPECT_EQ(testing::SlurpFile(folder_ / "READ.TNK"), testing::SlurpFile(folder_ / "TYPED.TNK"));
}

// Readings the table cannot take, through the program: past row 50 (the
// reading that fills the table ends densitometer input), and lines that are
// no readings. Only what the rows can hold is saved.
TEST_F(DensitometerProgram, OnlyReadingsTheTableCanHoldAreSaved) {
  std::string full;
  for (int k = 1; k <= 55; ++k) {
    char density[16];
    std::snprintf(density, sizeof density, "%.2f", (100 + k) / 100.0);
    full += std::to_string(k) + "," + density + "\n";
  }
  struct Case {
    const char* what;
    std::string input;
    std::vector<std::string> options;
    int pairs;
    std::vector<double> last;  // the densities of the last rows
    const char* said;
  };
  const std::vector<Case> cases = {
      {"55 readings", full, {"--prefix", "D "}, 50, {149, 150}, "測定値は50点までです."},
      {"lines that are no readings", "D 100\nD 1 5\nD 0001500\nD 12X\nD 120\n", {"--raw"}, 2,
       {100, 120}, "濃度計の値が読めません."},
  };
  for (const Case& c : cases) {
    std::ofstream(folder_ / "input.csv", std::ios::binary) << c.input;
    std::vector<std::string> options = c.options;
    options.insert(options.end(), {"--pace", "0", "--column", "2"});
    if (c.options[0] == "--raw") options.resize(3);  // --raw, --pace 0
    const std::string device = StartDensitometer(folder_ / "input.csv", options);
    ASSERT_FALSE(device.empty()) << c.what;
    std::string polls;
    for (int i = 0; i < 300; ++i) polls += "{WAIT 10}";
    const std::string name = c.pairs == 50 ? "FULL" : "ODD";
    const testing::ProgramRun run =
        RunKeys(std::string(kNewSet) + "{S-HELP}" + polls + "{ESC}{ESC}4" + name + "{RET}",
                {"--com", "2=" + device + ":9600"});
    StopDensitometer();
    ASSERT_EQ(run.status, 0) << c.what << run.err;
    EXPECT_NE(testing::SlurpFile(folder_ / "trace.txt").find(c.said), std::string::npos) << c.what;
    DataSet saved;
    ASSERT_TRUE(ReadDataFileAt(saved, folder_ / (name + ".TNK")).ok()) << c.what;
    EXPECT_EQ(saved.pointCount, c.pairs) << c.what;
    for (std::size_t k = 0; k < c.last.size(); ++k) {
      const auto row = static_cast<std::size_t>(c.pairs) - c.last.size() + k;
      EXPECT_NEAR(saved.densities[row], c.last[k] / 100.0, 1e-9) << c.what << " row " << row + 1;
    }
  }
}

// What the virtual densitometer sends for its inputs and options.
TEST_F(DensitometerProgram, VirtualDensitometerLines) {
  struct Case {
    const char* input;
    std::vector<std::string> options;
    std::string lines;
  };
  const std::vector<Case> cases = {
      // A table with a "density" heading: that column, up to the first
      // empty line; a row without a number is left out.
      {"exposure,density,model\n2,0.24,0.2\n2.83,n/a,0\n4,1.5,1\n\nname,value\ns1,3\n",
       {}, "D 24\r\nD 150\r\n"},
      {"0.5\n1.07\n", {"--ending", "cr"}, "D 50\rD 107\r"},
      {"1;0.5;9\n2;1.25;9\n", {"--ending", "lf", "--column", "2", "--prefix", "DENS "},
       "DENS 50\nDENS 125\n"},
      {"-0.05\n6.5\n", {"--prefix", ""}, "-5\r\n650\r\n"},
      {"D 1.23\nanything at all\n", {"--raw", "--ending", "cr"}, "D 1.23\ranything at all\r"},
  };
  for (const Case& c : cases) {
    for (bool fromStdin : {false, true}) {
      const fs::path file = folder_ / (fromStdin ? "stdin.txt" : "table.csv");
      std::ofstream(file, std::ios::binary) << c.input;
      std::vector<std::string> options = c.options;
      options.insert(options.end(), {"--pace", "0"});
      const std::string device = StartDensitometer(fromStdin ? fs::path("-") : file, options);
      ASSERT_FALSE(device.empty()) << c.input;
      EXPECT_EQ(LineBytes(device), c.lines) << c.input << (fromStdin ? " (standard input)" : "");
      StopDensitometer();
    }
  }
}

}  // namespace
}  // namespace tonark
