// Whole-screen expectations: the text dump of eleven key screens, reached by
// key scripts from the main menu with the samples in the start folder,
// compared whole with tests/data/screens/NAME.txt.
//
// When a screen is meant to change, run the tests once with
// TONARK_UPDATE_SCREENS=1 in the environment: the dumps are written over the
// expected files instead of compared, and `git diff tests/data/screens`
// shows what changed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "program/program_run.h"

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

// Every main-menu item and its dialogues under --language en: no screen of
// the trace shows a Japanese character (the walk types only ASCII data).
TEST_F(GoldenScreens, EnglishWalkShowsNoJapanese) {
  CopySamples();
  const fs::path keys = fs::path(TONARK_TEST_DATA) / "english_walk.keys";
  const testing::ProgramRun run =
      Tonark({"--language", "en", "--headless", "--keys", keys.string(), "--trace",
              (folder_ / "trace.txt").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream trace(testing::SlurpFile(folder_ / "trace.txt"));
  std::string line, screen;
  int screens = 0;
  while (std::getline(trace, line)) {
    if (line.starts_with("@@ screen")) {
      screen = line;
      ++screens;
    }
    EXPECT_FALSE(HasJapanese(line)) << screen << ":\n" << line;
  }
  EXPECT_GT(screens, 100);
}

}  // namespace
}  // namespace tonark
