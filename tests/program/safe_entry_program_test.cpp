// Item 1 in the √2 mode reaches the table with "11{UP}{RET}" (UP from the
// memo's first line goes to its last, RET there opens the table).
//
// Typing a data set through the real main menu, headless, the way a hurried
// user types it: every typed value ends where it was meant to go, a refused
// key or value says why, and unsaved work is never dropped without a
// question. One row per case: the files in an empty start folder, the keys
// from the main menu, and what the screen trace, the last screen or the
// saved file shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "program/program_run.h"

namespace tonark {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// A data file as the program writes it: record 1, 50 pairs, 8 parameters,
// 7 memo lines, CR LF.
std::string DataFileText(int count, const std::vector<std::pair<double, double>>& pairs,
                         double amplitude = 0.0) {
  auto e13 = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%13.5E", v);
    return std::string(text);
  };
  char head[16];
  std::snprintf(head, sizeof head, "%4d%4d", 0, count);
  std::string file = head + e13(0.0) + "\r\n";
  for (std::size_t k = 0; k < 50; ++k) {
    const auto pair = k < pairs.size() ? pairs[k] : std::pair<double, double>{0.0, 0.0};
    file += e13(pair.first) + e13(pair.second) + "\r\n";
  }
  const double parameters[8] = {amplitude, 0.5, 2.0, 0.2, 2.0, 0.1, 2.0, 0.2};
  for (double p : parameters) file += e13(p) + "\r\n";
  for (int k = 0; k < 7; ++k) file += std::string(40, ' ') + "\r\n";
  return file;
}

// What one run left behind.
struct Outcome {
  fs::path folder;
  int status = -1;
  std::string trace;             // every screen shown, in order
  std::vector<std::string> dump;  // the last screen, one row each
  std::string Row(int r) const {
    return r >= 1 && r <= static_cast<int>(dump.size()) ? dump[static_cast<std::size_t>(r - 1)]
                                                        : std::string();
  }
  std::string File(const std::string& name) const { return testing::SlurpFile(folder / name); }
  // Record r (1-based) of a saved data file, without its line end.
  std::string Record(const std::string& name, int r) const {
    std::stringstream in(File(name));
    std::string line;
    for (int k = 1; k <= r && std::getline(in, line); ++k) {
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
};

// Whether a screen of the run showed `text` (the trace is long: a failure
// names the text, not the whole trace).
::testing::AssertionResult Shown(const Outcome& o, const std::string& text) {
  if (o.trace.find(text) != std::string::npos) {
    return ::testing::AssertionSuccess() << "a screen shows \"" << text << "\"";
  }
  return ::testing::AssertionFailure() << "no screen shows \"" << text << "\"";
}

struct SafeEntryCase {
  const char* name;
  std::function<void(const fs::path& folder)> files;  // set up the start folder
  const char* keys;
  std::function<void(const Outcome&)> check;
  friend void PrintTo(const SafeEntryCase& c, std::ostream* os) { *os << c.name; }
};

void NoFiles(const fs::path&) {}

class SafeEntry : public testing::ProgramFolder,
                  public ::testing::WithParamInterface<SafeEntryCase> {
 protected:
  Outcome Play(const SafeEntryCase& c) {
    Outcome out;
    out.folder = folder_ / "start";
    fs::create_directories(out.folder / "home");
    c.files(out.folder);
    std::ofstream(folder_ / "keys.txt", std::ios::binary) << c.keys;
    const std::string command =
        "cd " + testing::ShellQuote(out.folder.string()) + " && " +
        testing::ShellQuote(TONARK_BINARY) + " --home home --headless --keys " +
        testing::ShellQuote((folder_ / "keys.txt").string()) + " --dump " +
        testing::ShellQuote((folder_ / "dump.txt").string()) + " --trace " +
        testing::ShellQuote((folder_ / "trace.txt").string());
    const testing::ProgramRun run = testing::RunShell(command, folder_);
    EXPECT_EQ(run.err, "");
    out.status = run.status;
    out.trace = testing::SlurpFile(folder_ / "trace.txt");
    std::stringstream dump(testing::SlurpFile(folder_ / "dump.txt"));
    for (std::string row; std::getline(dump, row);) out.dump.push_back(row);
    return out;
  }
};

TEST_P(SafeEntry, KeepsWhatWasTyped) {
  const SafeEntryCase& c = GetParam();
  const Outcome out = Play(c);
  ASSERT_EQ(out.status, 0) << c.keys;
  c.check(out);
}

INSTANTIATE_TEST_SUITE_P(
    MainMenu, SafeEntry,
    ::testing::Values(
        // 1.230 in a density cell: typing 0.5 replaces it (it used to
        // overwrite the start of the old text and store 0.523).
        SafeEntryCase{"CorrectingACellReplacesIt", NoFiles,
                      "11{UP}{RET}1.23{RET}{UP}0.5{RET}{ESC}4{CLR}s{RET}",
                      [](const Outcome& o) {
                        EXPECT_EQ(o.Record("S.TNK", 2), "  2.00000E+00  5.00000E-01");
                      }},
        // A refused character is named on the message row (the trace has
        // it; the beep alone is silent without a sound device).
        SafeEntryCase{"RefusedCharacterIsNamed", NoFiles,
                      "11{UP}{RET}0/5{RET}1.O5{RET}{ESC}4{CLR}s{RET}",
                      [](const Outcome& o) {
                        EXPECT_TRUE(Shown(o, "数字と + - . E のみ入力できます."));
                        EXPECT_EQ(o.Record("S.TNK", 2), "  2.00000E+00  5.00000E+00");
                        EXPECT_EQ(o.Record("S.TNK", 3), "  2.82843E+00  1.50000E+00");
                      }},
        // DOWN after each density, the spreadsheet habit: all three stay.
        SafeEntryCase{"DownKeepsEachDensity", NoFiles,
                      "11{UP}{RET}1.2{DOWN}1.3{DOWN}1.4{DOWN}{ESC}4{CLR}s{RET}",
                      [](const Outcome& o) {
                        EXPECT_THAT(o.Record("S.TNK", 1), StartsWith("   1   3"));
                        EXPECT_EQ(o.Record("S.TNK", 4), "  4.00000E+00  1.40000E+00");
                      }},
        // TAB keeps the density and moves to the exposure, where the next
        // number replaces the generated exposure (it used to turn 2.000
        // into 1.750).
        SafeEntryCase{"TabKeepsTheDensityAndTheNextNumberReplaces", NoFiles,
                      "11{UP}{RET}1.2{TAB}3{RET}{ESC}4{CLR}s{RET}",
                      [](const Outcome& o) {
                        EXPECT_EQ(o.Record("S.TNK", 2), "  3.00000E+00  1.20000E+00");
                      }},
        // ESC right after the last density keeps it: the fit sees every pair.
        SafeEntryCase{"EscKeepsTheLastDensity", NoFiles,
                      "11{UP}{RET}1.2{RET}1.3{ESC}4{CLR}s{RET}",
                      [](const Outcome& o) {
                        EXPECT_THAT(o.Record("S.TNK", 1), StartsWith("   1   2"));
                        EXPECT_EQ(o.Record("S.TNK", 3), "  2.82843E+00  1.30000E+00");
                      }},
        // The memo's text lines keep what was typed whichever key leaves them.
        SafeEntryCase{"MemoTextGoesWithTheArrows", NoFiles,
                      "11SCREEN{DOWN}FILM{TAB}PROC{UP}{ESC}4{CLR}s{RET}",
                      [](const Outcome& o) {
                        EXPECT_THAT(o.Record("S.TNK", 60), StartsWith("SCREEN "));
                        EXPECT_THAT(o.Record("S.TNK", 61), StartsWith("FILM "));
                        EXPECT_THAT(o.Record("S.TNK", 62), StartsWith("PROC "));
                      }},
        // The memo's prefilled numbers are replaced by typing, and kept by
        // the arrows (fog 0.09 is stored, not silently refused).
        SafeEntryCase{"MemoNumbersAreOvertyped", NoFiles,
                      "11{DOWN*3}20{DOWN}90{DOWN}{DOWN}.09{ESC}4{CLR}s{RET}",
                      [](const Outcome& o) {
                        EXPECT_EQ(o.Record("S.TNK", 1), "   1   0  9.00000E-02");
                        EXPECT_THAT(o.Record("S.TNK", 63), StartsWith("20.0 "));
                        EXPECT_THAT(o.Record("S.TNK", 64), StartsWith("  90 "));
                      }},
        // Item 1 on unsaved data asks first, NO preset: RET keeps them.
        SafeEntryCase{"NewDataAsksBeforeEmptying", NoFiles,
                      "11{UP}{RET}1.2{RET}{ESC}11{RET}4{CLR}s{RET}",
                      [](const Outcome& o) {
                        EXPECT_TRUE(Shown(o, "記録していないデータを消去します [YES/NO]"));
                        EXPECT_THAT(o.Record("S.TNK", 1), StartsWith("   1   1"));
                      }},
        SafeEntryCase{"NewDataEmptiesOnYes", NoFiles,
                      "11{UP}{RET}1.2{RET}{ESC}11YY{ESC}4{CLR}s{RET}",
                      [](const Outcome& o) {
                        EXPECT_THAT(o.Record("S.TNK", 1), StartsWith("   1   0"));
                      }},
        // A load over unsaved data asks the same question; NO keeps them.
        SafeEntryCase{"LoadAsksBeforeReplacing",
                      [](const fs::path& folder) {
                        std::ofstream(folder / "OLD.TNK", std::ios::binary)
                            << DataFileText(1, {{2.0, 0.5}});
                      },
                      "11{UP}{RET}1.2{RET}1.3{RET}{ESC}2{CLR}C:\\OLD.TNK{RET}{RET}4{CLR}s{RET}"
                      "2{CLR}C:\\OLD.TNK{RET}",
                      [](const Outcome& o) {
                        EXPECT_TRUE(Shown(o, "記録していないデータを消去します [YES/NO]"));
                        EXPECT_THAT(o.Record("S.TNK", 1), StartsWith("   1   2"));
                        // Saved, the data are replaced without a question.
                        EXPECT_THAT(o.Row(1), HasSubstr(" OLD.TNK"));
                      }},
        // ESC RET RET at the main menu no longer ends a program holding
        // unsaved data: NO is preset and the question says why.
        SafeEntryCase{"ExitAsksWithNoPreset", NoFiles,
                      "11{UP}{RET}1.2{RET}{ESC}{ESC}{RET}{RET}4{CLR}s{RET}",
                      [](const Outcome& o) {
                        EXPECT_TRUE(Shown(o, " 終了[YES/NO]  記録していないデータがあります"));
                        EXPECT_THAT(o.Record("S.TNK", 1), StartsWith("   1   1"));
                      }},
        SafeEntryCase{"SavedDataExitAtOnce", NoFiles,
                      "11{UP}{RET}1.2{RET}{ESC}4{CLR}s{RET}{ESC}{RET}{RET}",
                      [](const Outcome& o) {
                        EXPECT_EQ(o.dump.size(), 25u);  // the screen was closed
                      }},
        // The window's close button asks the same question over the table;
        // NO goes on typing there.
        SafeEntryCase{"CloseAsksOverTheTable", NoFiles,
                      "11{UP}{RET}1.2{RET}{CLOSE}{RET}1.3{RET}{ESC}4{CLR}s{RET}",
                      [](const Outcome& o) {
                        EXPECT_TRUE(Shown(o, " 終了[YES/NO]  記録していないデータがあります"));
                        EXPECT_THAT(o.Record("S.TNK", 1), StartsWith("   1   2"));
                      }},
        // A second close ends the program at once: nothing after it runs.
        SafeEntryCase{"SecondCloseEndsAtOnce", NoFiles,
                      "11{UP}{RET}1.2{RET}{CLOSE}{CLOSE}{ESC}4{CLR}s{RET}",
                      [](const Outcome& o) { EXPECT_FALSE(fs::exists(o.folder / "S.TNK")); }},
        SafeEntryCase{"CloseWithoutUnsavedWorkEndsAtOnce", NoFiles, "{CLOSE}4{CLR}s{RET}",
                      [](const Outcome& o) { EXPECT_FALSE(fs::exists(o.folder / "S.TNK")); }},
        // SHIFT+DEL and SHIFT+INS on the entry row would move the generated
        // exposures: refused, and the next density pairs with its own step.
        SafeEntryCase{"GeneratedExposuresStayWithTheirRows", NoFiles,
                      "11{UP}{RET}1.2{RET}{S-DEL}{S-INS}1.3{RET}{ESC}4{CLR}s{RET}",
                      [](const Outcome& o) {
                        EXPECT_TRUE(Shown(o, "行の挿入･削除は測定値の行でできます."));
                        EXPECT_EQ(o.Record("S.TNK", 3), "  2.82843E+00  1.30000E+00");
                        EXPECT_EQ(o.Record("S.TNK", 4), "  4.00000E+00  0.00000E+00");
                      }},
        // A refused value stays with its message; ESC again brings the old
        // value back and ends the table.
        SafeEntryCase{"SecondEscPutsTheOldValueBack", NoFiles,
                      "11{UP}{RET}1.2{RET}{UP}7{ESC}{ESC}4{CLR}s{RET}",
                      [](const Outcome& o) {
                        EXPECT_TRUE(Shown(o, "数値が大きすぎます."));
                        EXPECT_EQ(o.Record("S.TNK", 2), "  2.00000E+00  1.20000E+00");
                      }},
        // A multiple that would overflow an exposure is refused with a
        // message, and the multiple in force stays: x2, x99 refused, x2
        // again leaves the exposures doubled.
        SafeEntryCase{"RefusedMultipleKeepsTheOldOne",
                      [](const fs::path& folder) {
                        std::vector<std::pair<double, double>> pairs(50, {2.0, 0.5});
                        pairs[49] = {5E307, 0.5};
                        std::ofstream(folder / "BIG.TNK", std::ios::binary)
                            << DataFileText(50, pairs);
                      },
                      "2{CLR}C:\\BIG.TNK{RET}52{RET}599{RET}{ESC}52{RET}4{CLR}s{RET}",
                      [](const Outcome& o) {
                        EXPECT_TRUE(Shown(o, "この倍数では露光量が範囲を超えます."));
                        EXPECT_EQ(o.Record("S.TNK", 2), "  4.00000E+00  5.00000E-01");
                      }},
        // A file with parameters and no pairs: the summary says 0 pairs.
        SafeEntryCase{"SummaryShowsZeroPairs",
                      [](const fs::path& folder) {
                        std::ofstream(folder / "ZERO.TNK", std::ios::binary)
                            << DataFileText(0, {{2.0, 0.5}}, 1.0);
                      },
                      "2{CLR}C:\\ZERO.TNK{RET}",
                      [](const Outcome& o) {
                        EXPECT_TRUE(Shown(o, "データ組数 :  0"));
                        EXPECT_FALSE(Shown(o, "データ組数 :  1"));
                      }},
        // A name that is not 8.3 is refused with a message; nothing is
        // written under a name the program could not give back.
        SafeEntryCase{"SaveRefusesNamesThatAreNot83", NoFiles,
                      "4{CLR}wedge-test-2026{RET}{CLR}C:\\FILM.BACKUP{RET}{ESC}",
                      [](const Outcome& o) {
                        EXPECT_TRUE(Shown(o, "ファイル名は8文字､拡張子は3文字までです."));
                        for (const auto& entry : fs::directory_iterator(o.folder)) {
                          EXPECT_NE(entry.path().extension(), ".TNK") << entry.path();
                          EXPECT_NE(entry.path().extension(), ".BACKUP") << entry.path();
                        }
                      }},
        // A folder path of 44 bytes saves, and the next save starts there.
        SafeEntryCase{"LongFolderPathSaves",
                      [](const fs::path& folder) {
                        fs::create_directories(folder / "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEE");
                      },
                      "4{CLR}C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEE\\S{RET}4{RET}",
                      [](const Outcome& o) {
                        EXPECT_TRUE(fs::exists(
                            o.folder / "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEE/S.TNK"));
                        EXPECT_THAT(o.Row(20), HasSubstr("オーバライト"));
                        EXPECT_THAT(o.Row(1), HasSubstr(" S.TNK"));
                      }},
        // An alias the browser shows can be typed back ("~").
        SafeEntryCase{"TypedAliasLoads",
                      [](const fs::path& folder) {
                        std::ofstream(folder / "Long Name.tnk", std::ios::binary)
                            << DataFileText(1, {{2.0, 0.5}});
                      },
                      "2{CLR}C:\\LONGNA~1.TNK{RET}",
                      [](const Outcome& o) { EXPECT_THAT(o.Row(1), HasSubstr(" LONGNA~1.TNK")); }},
        // One size limit for the menu and the batch command.
        SafeEntryCase{"OneSizeLimitForBothReaders",
                      [](const fs::path& folder) {
                        std::string file = DataFileText(1, {{2.0, 0.5}});
                        file += std::string(70000, ' ') + "\r\n";
                        std::ofstream(folder / "HUGE.TNK", std::ios::binary) << file;
                      },
                      "2{CLR}C:\\HUGE.TNK{RET}",
                      [](const Outcome& o) {
                        EXPECT_TRUE(Shown(o, "TONARKのデータではありません."));
                        const testing::ProgramRun batch = testing::RunShell(
                            "cd " + testing::ShellQuote(o.folder.string()) + " && " +
                                testing::ShellQuote(TONARK_BINARY) + " --home home report " +
                                testing::ShellQuote((o.folder / "HUGE.TNK").string()),
                            o.folder);
                        EXPECT_EQ(batch.status, 1);
                        EXPECT_THAT(batch.err, HasSubstr("larger than a data file"));
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

// The second round: what a hurried user still lost or got wrong. The data
// file OLD.TNK holds one pair (2, 0.09) and no memo; LOW.TNK is the fitted
// sample LOWCONT.
void OldFile(const fs::path& folder) {
  std::ofstream(folder / "OLD.TNK", std::ios::binary) << DataFileText(1, {{2.0, 0.09}});
}
void LowContrastSample(const fs::path& folder) {
  fs::copy_file(fs::path(TONARK_SOURCE_DIR) / "samples" / "LOWCONT.TNK", folder / "LOW.TNK");
}
// Loads OLD.TNK from the main menu.
#define LOAD_OLD "2{CLR}C:\\OLD.TNK{RET}"
constexpr const char* kExitQuestion = " 終了[YES/NO]  記録していないデータがあります";

INSTANTIATE_TEST_SUITE_P(
    SecondRound, SafeEntry,
    ::testing::Values(
        // A density stored in the table counts as unsaved at once: closing
        // the window over the table asks, and NO goes on typing there.
        SafeEntryCase{"CloseOverTheTableAsksForAStoredDensity", OldFile,
                      LOAD_OLD "3{RET*8}0.08{RET}{CLOSE}{RET}{ESC}4{CLR}s{RET}",
                      [](const Outcome& o) {
                        EXPECT_TRUE(Shown(o, kExitQuestion));
                        EXPECT_EQ(o.Record("S.TNK", 2), "  2.00000E+00  8.00000E-02");
                      }},
        // Typing in a cell not yet stored counts too; after NO it is still
        // there, and RET stores it.
        SafeEntryCase{"CloseOverTheTableAsksForTypingNotYetStored", OldFile,
                      LOAD_OLD "3{RET*8}0.08{CLOSE}{RET}{RET}{ESC}4{CLR}s{RET}",
                      [](const Outcome& o) {
                        EXPECT_TRUE(Shown(o, kExitQuestion));
                        EXPECT_EQ(o.Record("S.TNK", 2), "  2.00000E+00  8.00000E-02");
                      }},
        // So does a refused value still standing in its cell: the close asks,
        // NO brings the cell back with it, and ESC puts the old value back.
        SafeEntryCase{"CloseOverTheTableAsksForARefusedValue", OldFile,
                      LOAD_OLD "3{RET*8}7{RET}{CLOSE}{RET}{ESC}4{CLR}s{RET}",
                      [](const Outcome& o) {
                        EXPECT_TRUE(Shown(o, "数値が大きすぎます."));
                        EXPECT_TRUE(Shown(o, kExitQuestion));
                        EXPECT_EQ(o.Record("S.TNK", 2), "  2.00000E+00  9.00000E-02");
                      }},
        // A memo line left with RET counts as soon as it is left.
        SafeEntryCase{"CloseOverTheMemoAsksForAStoredLine", OldFile,
                      LOAD_OLD "3{RET}TRAY2{RET}{CLOSE}{RET}{ESC}4{CLR}s{RET}",
                      [](const Outcome& o) {
                        EXPECT_TRUE(Shown(o, kExitQuestion));
                        EXPECT_THAT(o.Record("S.TNK", 61), StartsWith("TRAY2 "));
                      }},
        // Densities typed on after ESC in the memo land in the main menu:
        // "0" opens the settings and the "9" of 0.93 chooses item 9, which
        // now asks with NO preset; RET declines and nothing is written.
        SafeEntryCase{"TypedOnDensitiesDoNotWriteTheSettings", NoFiles,
                      "11{ESC}0.09{RET}0.1{RET}0.13{RET}0.93{RET}0.88{RET}",
                      [](const Outcome& o) {
                        EXPECT_TRUE(Shown(o, "設定値をA:\\TONARK.DEFに記録します [YES/NO]"));
                        EXPECT_FALSE(fs::exists(o.folder / "home" / "TONARK.DEF"));
                      }},
        // YES writes the file and says where.
        SafeEntryCase{"SavingTheSettingsSaysWhere", NoFiles, "09Y{RET}",
                      [](const Outcome& o) {
                        EXPECT_THAT(o.Row(20), StartsWith("設定値をA:\\TONARK.DEFに記録しました."));
                        EXPECT_EQ(o.File("home/TONARK.DEF").substr(0, 7), " 2.00\r\n");
                      }},
        // A comma is the decimal point in every number field: a density,
        // the fog density of the memo, a setting.
        SafeEntryCase{"CommaIsTheDecimalPoint", NoFiles,
                      "11{DOWN*6}0,07{DOWN}{RET}0,5{RET}{ESC}4{CLR}s{RET}011,5{RET}{ESC}9Y{RET}",
                      [](const Outcome& o) {
                        EXPECT_EQ(o.Record("S.TNK", 1), "   1   1  7.00000E-02");
                        EXPECT_EQ(o.Record("S.TNK", 2), "  2.00000E+00  5.00000E-01");
                        EXPECT_EQ(o.File("home/TONARK.DEF").substr(0, 7), " 1.50\r\n");
                      }},
        // DOWN takes a typed axis limit as RET does (3.2 used to be lost).
        SafeEntryCase{"DownKeepsATypedAxisLimit", NoFiles, "81{DOWN}3.2{DOWN}",
                      [](const Outcome& o) {
                        EXPECT_THAT(o.Row(14), HasSubstr("X軸右端[     3.2]"));
                      }},
        // The same in the settings: both densities typed with DOWN are kept,
        // and ESC afterwards leaves them in force.
        SafeEntryCase{"DownKeepsTypedSettings", NoFiles, "011.5{DOWN}0.3{DOWN}{ESC}9Y{RET}",
                      [](const Outcome& o) {
                        EXPECT_EQ(o.File("home/TONARK.DEF").substr(0, 14), " 1.50\r\n 0.30\r\n");
                      }},
        // ESC still cancels a field of a settings dialogue.
        SafeEntryCase{"EscStillCancelsASetting", NoFiles, "011.5{ESC}9Y{RET}",
                      [](const Outcome& o) {
                        EXPECT_EQ(o.File("home/TONARK.DEF").substr(0, 7), " 2.00\r\n");
                      }},
        // The exposure multiple typed and left with DOWN is applied.
        SafeEntryCase{"DownAppliesATypedMultiple", OldFile, LOAD_OLD "52{DOWN}4{CLR}s{RET}",
                      [](const Outcome& o) {
                        EXPECT_EQ(o.Record("S.TNK", 2), "  4.00000E+00  9.00000E-02");
                      }},
        // In the conversion a log exposure typed and left with DOWN is
        // converted before the bar moves on to the density.
        SafeEntryCase{"DownConvertsATypedValue", LowContrastSample,
                      "2{CLR}C:\\LOW.TNK{RET}9{UP}{RET}{HELP}{DOWN}1{DOWN}",
                      [](const Outcome& o) {
                        EXPECT_THAT(o.Row(14), HasSubstr("1.000E+01"));
                        EXPECT_THAT(o.Row(15), HasSubstr(" 1.000"));
                      }},
        // A value too large for its field is refused, and the field shows
        // the value it had: no asterisks, no endless "not a number".
        SafeEntryCase{"TooLargeAValueShowsTheOldOne", NoFiles, "011e30{RET}{RET}",
                      [](const Outcome& o) {
                        EXPECT_TRUE(Shown(o, "この欄に入らない値です."));
                        EXPECT_FALSE(Shown(o, "数値として読めません"));
                        EXPECT_FALSE(Shown(o, "*****"));
                        EXPECT_THAT(o.Row(16), HasSubstr("濃度1[ 2.00]+Dmin"));
                      }},
        SafeEntryCase{"TooLargeAMemoNumberShowsTheOldOne", NoFiles,
                      "11{DOWN*3}100{RET}{RET}{ESC}4{CLR}s{RET}",
                      [](const Outcome& o) {
                        EXPECT_TRUE(Shown(o, "この欄に入らない値です."));
                        EXPECT_FALSE(Shown(o, "数値として読めません"));
                        EXPECT_THAT(o.Record("S.TNK", 63), StartsWith("    "));
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tonark
