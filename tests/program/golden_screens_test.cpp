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
