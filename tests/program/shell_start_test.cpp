// The interactive program started headless with a key script: first start
// installs the help file, the title and the main menu come up, and the exit
// item ends the program.
#include <gtest/gtest.h>

#include <sstream>

#include "program/program_run.h"
#include "shell/help_file_bytes.h"

namespace tonark {
namespace {

class ShellStart : public testing::ProgramFolder {
 protected:
  testing::ProgramRun Run(const std::string& keys, std::vector<std::string> extra = {}) {
    std::ofstream(folder_ / "keys.txt", std::ios::binary) << keys;
    std::vector<std::string> arguments{"--headless", "--keys", (folder_ / "keys.txt").string(),
                                       "--dump", (folder_ / "dump.txt").string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return Tonark(arguments);
  }
  std::vector<std::string> DumpRows() {
    std::vector<std::string> rows;
    std::stringstream in(testing::SlurpFile(folder_ / "dump.txt"));
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    return rows;
  }
};

TEST_F(ShellStart, TitleAndMenuAfterFirstStart) {
  testing::ProgramRun run = Run("");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(testing::SlurpFile(folder_ / "home" / "TONARK.HLP"), BuiltHelpFile());
  std::vector<std::string> rows = DumpRows();
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_NE(rows[6].find("【特性曲線作図用プログラムＴＯＮＡＲＫ】"), std::string::npos);
  EXPECT_NE(rows[2].find(" 新規ﾃﾞｰﾀ入力"), std::string::npos);
  EXPECT_NE(rows[12].find(" ﾌﾟﾛｸﾞﾗﾑ終了"), std::string::npos);
  EXPECT_NE(rows[19].find("[HELP]"), std::string::npos);
}

TEST_F(ShellStart, HelpFromTheInstalledFileAndExit) {
  testing::ProgramRun run = Run("{DOWN}{DOWN}{HELP}");
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> rows = DumpRows();
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_NE(rows[0].find("TONARK.HLP"), std::string::npos);
  EXPECT_NE(rows[1].find("【データ修正・編集】"), std::string::npos);

  run = Run("{ESC}{RET}Y", {"3", "1"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(DumpRows().size(), 25u);  // the screen was closed by the exit item
}

}  // namespace
}  // namespace tonark
