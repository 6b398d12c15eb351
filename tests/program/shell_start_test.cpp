// The interactive program started headless with a key script: first start
// installs the help file, the title and the main menu come up, and the exit
// item ends the program.
#include <gtest/gtest.h>

#include <sstream>

#include "program/program_run.h"
#include "shell/help_file_bytes.h"

namespace tonark {
namespace {

// Each Run rewrites keys.txt in folder_ and starts the program headless on it, with the screen
// dumped to dump.txt; DumpRows then reads that dump back one screen row per entry, so the rows
// checked after a Run come from the dump that run wrote.
class ShellStart : public testing::ProgramFolder {
 protected:
  // The extra words go after the fixed options, so a test can hand on language options or further
  // arguments such as "3" and "1".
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

// An empty key script leaves the program on the title and main menu, with status 0; the first
// start also puts both help files into the home folder.
TEST_F(ShellStart, TitleAndMenuAfterFirstStart) {
  testing::ProgramRun run = Run("");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(testing::SlurpFile(folder_ / "home" / "TONARK.HLP"), BuiltHelpFile());
  EXPECT_EQ(testing::SlurpFile(folder_ / "home" / "TONARKE.HLP"), BuiltEnglishHelpFile());
  std::vector<std::string> rows = DumpRows();
  ASSERT_EQ(rows.size(), 20u);
  // The rows are 0-based: rows[6] is the seventh screen row and rows[19] the last of the 20.
  EXPECT_NE(rows[6].find("【特性曲線作図用プログラムＴＯＮＡＲＫ】"), std::string::npos);
  EXPECT_NE(rows[2].find(" 新規ﾃﾞｰﾀ入力"), std::string::npos);
  EXPECT_NE(rows[12].find(" ﾌﾟﾛｸﾞﾗﾑ終了"), std::string::npos);
  EXPECT_NE(rows[19].find("[HELP]"), std::string::npos);
}

TEST_F(ShellStart, HelpFromTheInstalledFileAndExit) {
  // Two DOWNs put the cursor on main-menu item 3, so HELP opens the section for that item from the
  // installed TONARK.HLP, named in the top row.
  testing::ProgramRun run = Run("{DOWN}{DOWN}{HELP}");
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> rows = DumpRows();
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_NE(rows[0].find("TONARK.HLP"), std::string::npos);
  EXPECT_NE(rows[1].find("【データ修正・編集】"), std::string::npos);

  // The second run hands on the words 3 and 1 after the fixed options; its dump has 25 rows
  // instead of 20.
  run = Run("{ESC}{RET}Y", {"3", "1"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(DumpRows().size(), 25u);  // the screen was closed by the exit item
}

// The help the HELP key shows follows the locale, and --help-language
// overrides it.
TEST_F(ShellStart, HelpLanguageFromTheLocaleOrTheOption) {
  struct Case {
    std::string locale;
    std::vector<std::string> options;
    std::string file;
    std::string title;  // of section 3, the help of main-menu item 3
  } cases[] = {
      {"LC_ALL=ja_JP.UTF-8", {}, "TONARK.HLP", "【データ修正・編集】"},
      {"LC_ALL= LC_MESSAGES= LANG=ja_JP.eucJP", {}, "TONARK.HLP", "【データ修正・編集】"},
      {"LC_ALL=C LANG=ja_JP.UTF-8", {}, "TONARKE.HLP", "[Edit]"},
      {"LC_ALL= LC_MESSAGES= LANG=", {}, "TONARKE.HLP", "[Edit]"},
      {"LC_ALL=en_GB.UTF-8", {"--help-language", "ja"}, "TONARK.HLP", "【データ修正・編集】"},
      {"LC_ALL=ja_JP.UTF-8", {"--help-language=en"}, "TONARKE.HLP", "[Edit]"},
  };
  // Each case sets locale_ before its run, and SCOPED_TRACE labels failures with it: an empty
  // LC_ALL and LC_MESSAGES fall through to LANG (ja_JP.eucJP gives Japanese), LC_ALL=C wins over a
  // Japanese LANG, and the option wins over any locale.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    locale_ = c.locale;
    testing::ProgramRun run = Run("{DOWN}{DOWN}{HELP}", c.options);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> rows = DumpRows();
    ASSERT_EQ(rows.size(), 20u);
    // The top row starts with nine '=' and then the file name, for example "=========TONARKE.HLP".
    EXPECT_EQ(rows[0].substr(0, 9 + c.file.size()), std::string(9, '=') + c.file);
    EXPECT_NE(rows[1].find(c.title), std::string::npos) << rows[1];
  }
  // A language other than ja or en ends the run with status 2 and an error naming the two accepted
  // values.
  locale_ = "LC_ALL=ja_JP.UTF-8";
  testing::ProgramRun run = Run("", {"--help-language", "fr"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--help-language fr: give ja or en"), std::string::npos) << run.err;
}

// The screens follow the same choice: --language (or its alias), else the
// locale. The reports of the batch commands stay Japanese unless --language en
// is given.
TEST_F(ShellStart, ScreenLanguageFromTheLocaleOrTheOption) {
  struct Case {
    std::string locale;
    std::vector<std::string> options;
    std::string firstItem;
  } cases[] = {
      {"LC_ALL=ja_JP.UTF-8", {}, " 新規ﾃﾞｰﾀ入力"},
      {"LC_ALL= LC_MESSAGES=ja_JP.UTF-8 LANG=en_US.UTF-8", {}, " 新規ﾃﾞｰﾀ入力"},
      {"LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8", {}, " New data"},
      {"LC_ALL=C", {}, " New data"},
      {"LC_ALL=en_GB.UTF-8", {"--language", "ja"}, " 新規ﾃﾞｰﾀ入力"},
      {"LC_ALL=ja_JP.UTF-8", {"--language=en"}, " New data"},
      {"LC_ALL=ja_JP.UTF-8", {"--help-language", "en"}, " New data"},
  };
  // A Japanese LC_MESSAGES wins over an English LANG, and --help-language en on its own also turns
  // the screens English.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    locale_ = c.locale;
    testing::ProgramRun run = Run("", c.options);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> rows = DumpRows();
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_NE(rows[2].find(c.firstItem), std::string::npos) << rows[2];
  }
  const std::string sample =
      (std::filesystem::path(TONARK_SOURCE_DIR) / "samples" / "WEDGE21.TNK").string();
  // Under an English locale the batch report stays Japanese, so "Standard deviation" appears only
  // once --language en is given.
  locale_ = "LC_ALL=en_GB.UTF-8";
  testing::ProgramRun batch = Tonark({"report", sample});
  EXPECT_EQ(batch.status, 0) << batch.err;
  EXPECT_EQ(batch.out.find("Standard deviation"), std::string::npos);
  batch = Tonark({"--language", "en", "report", sample});
  EXPECT_EQ(batch.status, 0) << batch.err;
  EXPECT_NE(batch.out.find("Standard deviation"), std::string::npos) << batch.out;
  locale_ = "LC_ALL=ja_JP.UTF-8";
  batch = Tonark({"--language", "fr"});
  EXPECT_EQ(batch.status, 2);
  EXPECT_NE(batch.err.find("--language fr: give ja or en"), std::string::npos) << batch.err;
}

}  // namespace
}  // namespace tonark
