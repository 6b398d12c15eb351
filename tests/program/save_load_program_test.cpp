// Saving and loading through the main menu, headless with key scripts: a
// typed data set saved as sample in the start folder (drive C:), the
// overwrite question answered NO and YES, and the file loaded back through
// the browser with its preview.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "program/program_run.h"

namespace tonark {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

class SaveLoadProgram : public testing::ProgramFolder {
 protected:
  testing::ProgramRun Run(const std::string& keys) {
    std::ofstream(folder_ / "keys.txt", std::ios::binary) << keys;
    return Tonark({"--headless", "--keys", (folder_ / "keys.txt").string(), "--dump",
                   (folder_ / "dump.txt").string()});
  }
  // Row r (1-based) of the last dump.
  std::string DumpRow(int r) {
    std::stringstream in(testing::SlurpFile(folder_ / "dump.txt"));
    std::string row;
    for (int k = 1; k <= r && std::getline(in, row); ++k) {
    }
    return row;
  }
  std::string StatusLine() { return DumpRow(1).substr(62); }
  std::string Sample() { return testing::SlurpFile(folder_ / "SAMPLE.TNK"); }
};

// Item 1, typed exposures: the film name on the memo's second line, then one
// pair (exposure 4, density 1.5) in the table.
constexpr const char* kTypeDataSet = "13{DOWN}FILM-X{RET}{UP}{UP}{UP}{RET}4{RET}{UP}{TAB}{TAB}1.5{RET}{ESC}";

TEST_F(SaveLoadProgram, SaveOverwriteAndLoadBack) {
  testing::ProgramRun run = Run(std::string(kTypeDataSet) + "4{CLR}sample{RET}");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string saved = Sample();
  ASSERT_EQ(saved.size(), 1837u);
  EXPECT_THAT(saved, HasSubstr("\r\n  4.00000E+00  1.50000E+00\r\n"));
  EXPECT_THAT(saved, HasSubstr("\r\nFILM-X"));
  EXPECT_THAT(StatusLine(), StartsWith(" SAMPLE.TNK"));

  // A fresh program: the question, then NO keeps the file.
  Run("4{CLR}sample{RET}");
  EXPECT_THAT(DumpRow(20), StartsWith("オーバライト[YES/NO]  [ESC]戻る"));
  run = Run("4{CLR}sample{RET}n{RET}{ESC}");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Sample(), saved);

  // Load: CTRL+DOWN onto the file previews it (folder HOME is listed first),
  // RET loads it and its summary stays on the screen.
  Run("2{C-DOWN}");
  EXPECT_THAT(DumpRow(5), HasSubstr("FILM-X"));
  EXPECT_EQ(StatusLine(), std::string(18, ' '));  // previewed, not loaded
  run = Run("2{DOWN}{RET}");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(DumpRow(5), HasSubstr("FILM-X"));
  EXPECT_THAT(StatusLine(), StartsWith(" SAMPLE.TNK"));

  // YES replaces it with the fresh program's empty data set.
  run = Run("4{CLR}sample{RET}{RET}");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Sample().size(), 1837u);
  EXPECT_THAT(Sample(), Not(HasSubstr("FILM-X")));
}

}  // namespace
}  // namespace tonark
