// Whole-screen expectations: the text dump of eleven key screens, reached by
// key scripts from the main menu with the samples in the start folder,
// compared whole with tests/data/screens/NAME.txt.
//
// When a screen is meant to change, run the tests once with
// TONARK_UPDATE_SCREENS=1 in the environment: the dumps are written over the
// expected files instead of compared, and `git diff tests/data/screens`
// shows what changed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program/program_run.h"
#include "program/virtual_densitometer_run.h"
#include "program/virtual_plotter_run.h"

namespace tonark {
namespace {

namespace fs = std::filesystem;

struct Screen {
  const char* name;
  const char* keys;
};


// The list starts with the home folder, so WEDGE21.TNK is its sixth entry:
// 2{DOWN*5}{RET} loads it.
const Screen kScreens[] = {
    {"main_menu", ""},
    {"browser", "2"},
    {"fit_summary", "2{DOWN*5}{RET}6"},
    {"report_viewer", "2{DOWN*5}{RET}7{RET}"},
    {"save_prompt", "2{DOWN*5}{RET}4"},
    {"help_viewer", "{HELP}"},
    {"memo", "2{DOWN*5}{RET}3{RET}"},
    {"table_editor", "2{DOWN*5}{RET}3{RET*9}"},
    {"plot_menu", "2{DOWN*5}{RET}8"},
    {"axes_dialogue", "2{DOWN*5}{RET}81"},
    {"line_type_choice", "2{DOWN*5}{RET}81{RET*5}{DOWN}{RET}"},
};

class GoldenScreens : public testing::ProgramFolder,
                      public ::testing::WithParamInterface<Screen> {
 protected:
  // The samples in the start folder, all dated 15 January 2026 so that the
  // browser's dates do not change with the checkout.
  void CopySamples() {
    for (const auto& entry : fs::directory_iterator(fs::path(TONARK_SOURCE_DIR) / "samples")) {
      if (entry.path().extension() != ".TNK") continue;
      const fs::path copy = folder_ / entry.path().filename();
      fs::copy_file(entry.path(), copy);
      std::tm noon{};
      noon.tm_year = 2026 - 1900;
      noon.tm_mon = 0;
      noon.tm_mday = 15;
      noon.tm_hour = 12;
      noon.tm_isdst = -1;
      const std::time_t when = std::mktime(&noon);
      fs::last_write_time(copy, fs::file_time_type::clock::now() +
                                    (std::chrono::system_clock::from_time_t(when) -
                                     std::chrono::system_clock::now()));
    }
  }
};

TEST_P(GoldenScreens, DumpEqualsTheExpectedScreen) {
  const Screen& screen = GetParam();
  CopySamples();
  std::ofstream(folder_ / "keys.txt", std::ios::binary) << screen.keys;
  const testing::ProgramRun run = Tonark({"--headless", "--keys", (folder_ / "keys.txt").string(),
                                          "--dump", (folder_ / "dump.txt").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string dump = testing::SlurpFile(folder_ / "dump.txt");
  const fs::path expected =
      fs::path(TONARK_TEST_DATA) / "screens" / (std::string(screen.name) + ".txt");
  if (const char* update = std::getenv("TONARK_UPDATE_SCREENS"); update && *update == '1') {
    std::ofstream(expected, std::ios::binary) << dump;
    GTEST_SKIP() << "written " << expected;
  }
  ASSERT_TRUE(fs::exists(expected)) << expected << " is missing: run with TONARK_UPDATE_SCREENS=1";
  EXPECT_EQ(dump, testing::SlurpFile(expected))
      << "screen " << screen.name << " after keys \"" << screen.keys << "\"; if the change is "
      << "meant, run with TONARK_UPDATE_SCREENS=1 and check git diff tests/data/screens";
}

INSTANTIATE_TEST_SUITE_P(KeyScreens, GoldenScreens, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tonark

namespace tonark {
namespace {

// The same kind of expectations with --language en, in
// tests/data/screens/en/NAME.txt: the main paths in English.
const Screen kEnglishScreens[] = {
    {"main_menu", ""},
    {"new_data_memo", "1{RET}"},
    {"browser", "2"},
    {"fit_summary", "2{DOWN*5}{RET}6"},
    {"report_viewer", "2{DOWN*5}{RET}7{RET}"},
    {"plot_menu", "2{DOWN*5}{RET}8"},
    {"axes_dialogue", "2{DOWN*5}{RET}81"},
    {"settings_menu", "0"},
};

using EnglishScreens = GoldenScreens;

TEST_P(EnglishScreens, DumpEqualsTheExpectedScreen) {
  const Screen& screen = GetParam();
  CopySamples();
  std::ofstream(folder_ / "keys.txt", std::ios::binary) << screen.keys;
  const testing::ProgramRun run =
      Tonark({"--language", "en", "--headless", "--keys", (folder_ / "keys.txt").string(),
              "--dump", (folder_ / "dump.txt").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string dump = testing::SlurpFile(folder_ / "dump.txt");
  const fs::path expected =
      fs::path(TONARK_TEST_DATA) / "screens" / "en" / (std::string(screen.name) + ".txt");
  if (const char* update = std::getenv("TONARK_UPDATE_SCREENS"); update && *update == '1') {
    fs::create_directories(expected.parent_path());
    std::ofstream(expected, std::ios::binary) << dump;
    GTEST_SKIP() << "written " << expected;
  }
  ASSERT_TRUE(fs::exists(expected)) << expected << " is missing: run with TONARK_UPDATE_SCREENS=1";
  EXPECT_EQ(dump, testing::SlurpFile(expected)) << "English screen " << screen.name;
}

INSTANTIATE_TEST_SUITE_P(KeyScreens, EnglishScreens, ::testing::ValuesIn(kEnglishScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           return std::string(info.param.name);
                         });

// Kana, kanji, full-width forms and half-width katakana in a UTF-8 line.
bool HasJapanese(const std::string& line) {
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const auto b = static_cast<unsigned char>(line[i]);
    const auto c = static_cast<unsigned char>(line[i + 1]);
    if ((b >= 0xE3 && b <= 0xE9) || (b == 0xEF && c >= 0xBC && c <= 0xBF)) return true;
  }
  return false;
}

// A typed data set of 16 pairs, fitted: what the walks of printing start from.
constexpr const char* kTypedAndFitted =
    "1{RET}NONE{RET}FP4 TEST{RET}TRAY{RET}20{RET}480{RET}D-76 1+1{RET}0.08{RET}21-STEP WEDGE{RET}"
    "0.09{RET}0.1{RET}0.13{RET}0.19{RET}0.28{RET}0.41{RET}0.57{RET}0.75{RET}0.93{RET}1.1{RET}"
    "1.26{RET}1.41{RET}1.54{RET}1.65{RET}1.74{RET}1.8{RET}{ESC}6{RET}";

// A walk under --language en --trace: its key script (a file of
// tests/data, or keys), what it runs with, and texts that show it reached
// the screens it is there for.
struct EnglishWalk {
  const char* name;
  const char* keysFile;  // in tests/data; nullptr: `keys`
  std::string keys;
  std::vector<std::string> options;
  std::vector<std::string> plotterOnChannel1, plotterOnChannel3;  // {"-"}: none
  bool densitometerOnChannel2 = false;  // reading tests/data/english_walk_readings.txt
  std::vector<std::string> shown;
};

class EnglishWalks : public GoldenScreens {
 protected:
  void TearDown() override {
    StopInstruments();
    GoldenScreens::TearDown();
  }

  void StopInstruments() {
    for (pid_t pid : instruments_) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
    instruments_.clear();
  }

  // The instruments of a walk on their channels, as --com options.
  std::vector<std::string> Instruments(const EnglishWalk& walk) {
    std::vector<std::string> com;
    const auto plotter = [&](int channel, const std::vector<std::string>& options) {
      if (options.size() == 1 && options[0] == "-") return;
      const fs::path place = folder_ / ("plotter" + std::to_string(channel));
      fs::create_directory(place);
      pid_t pid = -1;
      const std::string device = testing::StartVirtualPlotter(
          (place / "plot").string(), (place / "device.txt").string(), "", options, pid);
      if (pid > 0) instruments_.push_back(pid);
      EXPECT_FALSE(device.empty()) << "the virtual plotter did not start";
      com.insert(com.end(), {"--com", std::to_string(channel) + "=" + device});
    };
    plotter(1, walk.plotterOnChannel1);
    plotter(3, walk.plotterOnChannel3);
    if (walk.densitometerOnChannel2) {
      const fs::path place = folder_ / "densitometer";
      fs::create_directory(place);
      pid_t pid = -1;
      const std::string device = testing::StartVirtualDensitometer(
          place, fs::path(TONARK_TEST_DATA) / "english_walk_readings.txt", {"--raw", "--pace", "0"},
          pid);
      if (pid > 0) instruments_.push_back(pid);
      EXPECT_FALSE(device.empty()) << "the virtual densitometer did not start";
      com.insert(com.end(), {"--com", "2=" + device + ":9600"});
    }
    return com;
  }

  std::vector<pid_t> instruments_;
};

// Every main-menu item and its dialogues, the printer and the plotter with
// their destinations, questions and messages, and densitometer input, under
// --language en: no screen of the trace shows a Japanese character (the
// walks type only ASCII data).
TEST_F(EnglishWalks, ShowNoJapanese) {
  const std::vector<std::string> none = {"-"};
  const EnglishWalk walks[] = {
      {"every main-menu item", "english_walk.keys", "", {}, none, none, false,
       {"-report.prn", "-hardcopy.prn", "-plot.prn", "Off or unconnected",
        "Densitometer input [ESC]Keyboard"}},
      {"the densitometer and serial plotters", "english_walk_instruments.keys", "", {},
       {"--stall-after", "300"}, {"--no-answer"}, true,
       {"No exposure yet.", "Bad densitometer line.", "Value is too big.",
        "At most 50 readings. Densitometer input ends.", "Plotting  [ESC]Break off",
        "Plot stopped. Bytes sent: ", "Bad setting"}},
      {"a plotter line that is dropped", nullptr,
       std::string(kTypedAndFitted) + "81{RET*5}{DOWN}{RET}{RET}{ESC}62{RET}{ESC}", {},
       {"--hang-up-after", "2000"}, none, false, {"Line lost; plot cut short. Bytes sent: "}},
      {"a printer that is not there", nullptr, std::string(kTypedAndFitted) + "7{DOWN}{RET}{COPY}",
       {"--printer", "missing/"}, none, none, false,
       {"Printer off", "Failed (cannot write there): "}},
      {"a print command that fails", nullptr, std::string(kTypedAndFitted) + "7{DOWN}{RET}{COPY}",
       {"--printer", "|false"}, none, none, false, {"Failed (command failed): |false"}},
      {"a print command that takes nothing", nullptr,
       std::string(kTypedAndFitted) + "7{DOWN}{RET}{COPY}",
       {"--printer", "|sleep 5", "--printer-timeout", "1"}, none, none, false,
       {"Failed (no answer): |sleep 5"}},
      {"a printer that cannot be written", nullptr,
       std::string(kTypedAndFitted) + "7{DOWN}{RET}{COPY}", {"--printer", "/dev/full"}, none, none,
       false, {"Failed (write error): /dev/full"}},
  };
  for (const EnglishWalk& walk : walks) {
    SCOPED_TRACE(walk.name);
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "home");
    CopySamples();
    const fs::path keys = walk.keysFile ? fs::path(TONARK_TEST_DATA) / walk.keysFile
                                        : folder_ / "keys.txt";
    if (!walk.keysFile) std::ofstream(keys, std::ios::binary) << walk.keys;
    std::vector<std::string> arguments = {"--language", "en", "--headless", "--keys",
                                          keys.string(), "--trace", (folder_ / "trace.txt").string()};
    arguments.insert(arguments.end(), walk.options.begin(), walk.options.end());
    const std::vector<std::string> com = Instruments(walk);
    arguments.insert(arguments.end(), com.begin(), com.end());
    const testing::ProgramRun run = Tonark(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string all = testing::SlurpFile(folder_ / "trace.txt");
    std::istringstream trace(all);
    std::string line, screen;
    int screens = 0;
    while (std::getline(trace, line)) {
      if (line.starts_with("@@ screen")) {
        screen = line;
        ++screens;
      }
      EXPECT_FALSE(HasJapanese(line)) << screen << ":\n" << line;
    }
    EXPECT_GT(screens, 20);
    for (const std::string& text : walk.shown) {
      EXPECT_NE(all.find(text), std::string::npos) << "never shown: " << text;
    }
    StopInstruments();
  }
}

}  // namespace
}  // namespace tonark
