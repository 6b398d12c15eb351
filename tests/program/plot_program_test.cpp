// Plots through the main menu, headless with key scripts: three data sets on
// one characteristic sheet, then a gradient, a residual and a combined sheet
// of the last one, and the erase; HELP on the plot menu.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <vector>

#include "format/sjis.h"
#include "platform/png.h"
#include "program/program_run.h"

namespace tonark {
namespace {

using ::testing::StartsWith;

// Each load takes the next file of the browser's list (HOME, then LOWCONT,
// MEDICAL, WEDGE21); "8" opens the plot menu, "1" a characteristic curve.
constexpr const char* kLoadNext = "2{DOWN}{RET}";
// New axes with the ranges offered, pen and line type as offered, no
// label (ESC), back to the main menu (ESC).
constexpr const char* kFirstCurve = "81{RET*5}{RET}{RET}{ESC}{ESC}";
// NO to the new-axes question; pen 1 (up from the offered pen 2) with
// dotted lines (offered).
constexpr const char* kSecondCurve = "81n{RET}{UP}{RET}{RET}{ESC}{ESC}";
// Pen 3 with the one-dot chain (one down from the offered pen 2 and dashes).
constexpr const char* kThirdCurve = "81n{RET}{DOWN}{RET}{DOWN}{RET}{ESC}";

class PlotProgram : public testing::ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    for (const char* name : {"LOWCONT.TNK", "MEDICAL.TNK", "WEDGE21.TNK"}) {
      std::filesystem::copy_file(std::filesystem::path(TONARK_SOURCE_DIR) / "samples" / name,
                                 folder_ / name);
    }
  }
  // Runs the keys; the dump and picture are those of the screen at the end.
  void Run(const std::string& keys, const std::string& png = "screen.png") {
    std::ofstream(folder_ / "keys.txt", std::ios::binary) << keys;
    testing::ProgramRun run =
        Tonark({"--headless", "--keys", (folder_ / "keys.txt").string(), "--dump",
                (folder_ / "dump.txt").string(), "--png", (folder_ / png).string()});
    ASSERT_EQ(run.status, 0) << run.err;
  }
  std::string DumpRow(int r) {
    std::stringstream in(testing::SlurpFile(folder_ / "dump.txt"));
    std::string row;
    for (int k = 1; k <= r && std::getline(in, row); ++k) {
    }
    return row;
  }
  // n columns of row r from column c (1-based), as UTF-8.
  std::string Cells(int r, int c, int n) {
    return ToUtf8(ToSjis(DumpRow(r)).substr(static_cast<std::size_t>(c - 1),
                                             static_cast<std::size_t>(n)));
  }
  std::string Picture(const std::string& png) { return testing::SlurpFile(folder_ / png); }
  // The colours inside the plot area of a picture (dots x 0..485, rows
  // 21..360 from the top).
  std::set<std::uint32_t> PlotColours(const std::string& png) {
    PngPicture picture;
    EXPECT_EQ(ReadPng((folder_ / png).string(), picture), PngStatus::kOk);
    std::set<std::uint32_t> colours;
    if (picture.width != 640 || picture.height != 400) return colours;
    for (int y = 21; y <= 360; ++y) {
      for (int x = 0; x < 486; ++x) colours.insert(picture.dots[static_cast<std::size_t>(y * 640 + x)]);
    }
    return colours;
  }
  static std::string ThreeCurves() {
    return std::string(kLoadNext) + kFirstCurve + kLoadNext + kSecondCurve + kLoadNext +
           kThirdCurve;
  }
};

TEST_F(PlotProgram, ThePlotMenuAndTheAxesDialogue) {
  Run(std::string(kLoadNext) + "8");
  EXPECT_THAT(Cells(1, 63, 18), StartsWith(" LOWCONT.TNK"));
  EXPECT_EQ(Cells(3, 63, 18), " 特性曲線         ");
  EXPECT_EQ(Cells(8, 63, 18), " 外部ﾌﾟﾛｯﾀ出力    ");
  EXPECT_THAT(DumpRow(20), StartsWith("[ESC]戻る"));
  EXPECT_EQ(Cells(20, 74, 7), "[HELP] ");

  Run(std::string(kLoadNext) + "81");
  EXPECT_EQ(Cells(12, 63, 17), " 座標軸新規作成  ");
  EXPECT_EQ(Cells(13, 63, 17), "X軸左端[     0.0]");
  EXPECT_EQ(Cells(16, 63, 17), "Y軸上端[     4.0]");
  EXPECT_EQ(Cells(17, 63, 7), "終   了");

  // After the first curve, the same kind asks whether to make new axes.
  Run(std::string(kLoadNext) + kFirstCurve + kLoadNext + "81");
  EXPECT_EQ(Cells(12, 63, 17), "新規作成 [YES/NO]");
}

TEST_F(PlotProgram, ThreeCurvesThenTheOtherSheetsThenErase) {
  Run(std::string(kLoadNext) + kFirstCurve, "one.png");
  Run(ThreeCurves(), "three.png");
  EXPECT_THAT(Cells(1, 63, 18), StartsWith(" WEDGE21.TNK"));
  EXPECT_EQ(Cells(3, 63, 18), " 特性曲線         ");
  // White paper with black axes and curves and the blue grid; the third
  // curve adds the red of pen 3.
  EXPECT_EQ(PlotColours("one.png").size(), 3u);
  EXPECT_EQ(PlotColours("three.png").size(), 4u);

  // The gradient sheet, stopped at the line-type choice.
  Run(ThreeCurves() + "2{RET*5}{RET}");
  EXPECT_EQ(Cells(12, 63, 9), " 線種選択");
  EXPECT_EQ(Cells(13, 63, 9), " 実   線 ");
  Run(ThreeCurves() + "2{RET*5}{RET}{RET}{ESC}", "gradient.png");
  // Residual axes have no range dialogue, only pen and line type.
  Run(ThreeCurves() + "3", "residual-pen.png");
  EXPECT_EQ(Cells(10, 63, 11), "   ペン選択");
  Run(ThreeCurves() + "3{RET}{RET}{ESC}", "residual.png");
  // The combined sheet asks for two ranges, the second with the question.
  Run(ThreeCurves() + "4{RET*5}");
  EXPECT_EQ(Cells(20, 61, 20), "階調曲線の座標軸入力");
  EXPECT_EQ(Cells(12, 63, 17), "新規作成 [YES/NO]");
  Run(ThreeCurves() + "4{RET*5}{RET}{RET*5}{RET}{RET}{ESC}", "combined.png");
  EXPECT_NE(Picture("gradient.png"), Picture("residual.png"));
  EXPECT_NE(Picture("residual.png"), Picture("combined.png"));

  // Erase leaves exactly the screen of a plot menu that never drew.
  Run(ThreeCurves() + "4{RET*5}{RET}{RET*5}{RET}{RET}{ESC}5", "erased.png");
  Run(std::string(kLoadNext) + kLoadNext + kLoadNext + "85", "empty.png");
  EXPECT_EQ(Picture("erased.png"), Picture("empty.png"));
  EXPECT_EQ(PlotColours("erased.png").size(), 1u);
}

// The pens (SP) and line types (LT) the parallel plotter's job of the sheet
// selects, pen 0 (put away) left out; the frame is drawn solid in pen 1.
TEST_F(PlotProgram, AFurtherCurveIsOfferedAnUnusedPenAndLineType) {
  // A further curve on the same axes, pen and line type as offered.
  const std::string further = "81n{RET}{RET}{RET}{ESC}{ESC}";
  const std::string output = "86{DOWN*2}{RET}";
  struct Case {
    const char* what;
    std::string keys;
    std::set<std::string> selections;
  };
  const Case cases[] = {
      {"one curve: pen 1, solid", std::string(kLoadNext) + kFirstCurve,
       {"SP     1", "LT"}},
      {"three curves as offered: pens 1-3, three line types",
       std::string(kLoadNext) + kFirstCurve + kLoadNext + further + kLoadNext + further,
       {"SP     1", "SP     2", "SP     3", "LT", "LT     1  0.30", "LT     3  0.80"}},
      {"after pen 3 and dashes chosen first, pen 4 and the one-dot chain",
       std::string(kLoadNext) + "81{RET*5}{DOWN*2}{RET}{DOWN*2}{RET}{ESC}{ESC}" + kLoadNext +
           further,
       {"SP     1", "SP     3", "SP     4", "LT", "LT     3  0.80", "LT     4  1.50"}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(folder_ / "home" / "spool");
    Run(c.keys + output);
    std::string job;
    if (std::filesystem::exists(folder_ / "home" / "spool")) {
      for (const auto& e : std::filesystem::directory_iterator(folder_ / "home" / "spool")) {
        if (e.path().extension() != ".svg") job = testing::SlurpFile(e.path());
      }
    }
    ASSERT_FALSE(job.empty()) << c.what;
    std::set<std::string> selections;
    std::stringstream records(job);
    for (std::string r; std::getline(records, r, ';');) {
      while (!r.empty() && (r.front() == '\r' || r.front() == '\n')) r.erase(0, 1);
      if ((r.starts_with("SP") && r != "SP     0") || r.starts_with("LT")) selections.insert(r);
    }
    EXPECT_EQ(selections, c.selections) << c.what;
  }
}

// What the plot menu says on the way to a curve matches the state: the word
// about unsaved data only for changed data, the question about new axes
// after refused limits only when there are axes to keep.
TEST_F(PlotProgram, MessagesOnTheWayToACurveMatchTheState) {
  const std::string unsaved = "データ編集後，磁気ディスク未記録データです.";
  const std::string refused = "座標設定値・不適当";
  const std::string question = "新規作成 [YES/NO]";
  const std::string equalLimits = "81{RET}{CLR}0{RET}{RET}{RET}{RET}";
  struct Case {
    const char* what;
    std::string keys;
    std::vector<std::string> shown;
    std::vector<std::string> notShown;
  };
  const Case cases[] = {
      {"fresh start", "81", {}, {unsaved}},
      {"a loaded file", std::string(kLoadNext) + "81", {}, {unsaved}},
      {"a loaded file with a density changed",
       std::string(kLoadNext) + "3{RET*8}0.08{RET}{ESC}81", {unsaved}, {}},
      {"equal limits on a fresh start", equalLimits, {refused}, {question, unsaved}},
      {"equal limits with axes on the sheet",
       std::string(kLoadNext) + kFirstCurve + "81{RET}" + equalLimits.substr(2),
       {refused, question},
       {}},
  };
  for (const Case& c : cases) {
    std::ofstream(folder_ / "keys.txt", std::ios::binary) << c.keys;
    const testing::ProgramRun run =
        Tonark({"--headless", "--keys", (folder_ / "keys.txt").string(), "--trace",
                (folder_ / "trace.txt").string()});
    ASSERT_EQ(run.status, 0) << c.what << run.err;
    const std::string trace = testing::SlurpFile(folder_ / "trace.txt");
    // The question's screens before the refusal do not count.
    const std::size_t from = trace.find(refused);
    for (const std::string& text : c.shown) {
      EXPECT_NE(trace.find(text, text == question ? from : 0), std::string::npos)
          << c.what << ": " << text;
    }
    for (const std::string& text : c.notShown) {
      EXPECT_EQ(trace.find(text), std::string::npos) << c.what << ": " << text;
    }
  }
}

// Ranges whose ticks and numbers cannot be drawn apart are refused as equal
// limits are: the message, and the dialogue again.
TEST_F(PlotProgram, UnreadableAxisRangesAreRefused) {
  const struct {
    const char* limits;  // X left, X right, Y bottom, Y top
    bool refused;
  } cases[] = {
      {"{CLR}-300{RET}{CLR}300{RET}{RET}{RET}", true},
      {"{RET}{CLR}0.001{RET}{RET}{RET}", true},
      {"{RET}{RET}{RET}{CLR}0.1{RET}", true},
      {"{CLR}-3{RET}{CLR}8{RET}{RET}{RET}", true},
      {"{CLR}-1{RET}{CLR}5{RET}{RET}{RET}", false},
      {"{RET}{CLR}0.2{RET}{RET}{CLR}10{RET}", false},
      {"{CLR}3.5{RET}{CLR}0{RET}{RET}{RET}", false},
  };
  for (const auto& c : cases) {
    std::ofstream(folder_ / "keys.txt", std::ios::binary)
        << kLoadNext << "81" << c.limits << "{RET}";
    const testing::ProgramRun run =
        Tonark({"--headless", "--keys", (folder_ / "keys.txt").string(), "--trace",
                (folder_ / "trace.txt").string(), "--dump", (folder_ / "dump.txt").string()});
    ASSERT_EQ(run.status, 0) << c.limits << run.err;
    const std::string trace = testing::SlurpFile(folder_ / "trace.txt");
    EXPECT_EQ(trace.find("座標設定値・不適当") != std::string::npos, c.refused) << c.limits;
    // Taken: the pen choice; refused: the range dialogue again.
    EXPECT_EQ(Cells(10, 63, 11) == "   ペン選択", !c.refused) << c.limits;
  }
}

TEST_F(PlotProgram, HelpOnThePlotMenu) {
  Run(std::string(kLoadNext) + "8{HELP}");
  EXPECT_THAT(DumpRow(2), StartsWith("  【特性曲線】"));
  Run(std::string(kLoadNext) + "8{DOWN}{HELP}");
  EXPECT_THAT(DumpRow(2), StartsWith("  【階調度曲線】"));
  // Back in the plot menu, on the item where HELP was pressed, with the
  // sheet as it was (the message row keeps only "[HELP]").
  Run(std::string(kLoadNext) + kFirstCurve + "8");
  std::vector<std::string> before;
  for (int r = 1; r <= 19; ++r) before.push_back(DumpRow(r));
  Run(std::string(kLoadNext) + kFirstCurve + "8{HELP}{ESC}");
  for (int r = 1; r <= 19; ++r) EXPECT_EQ(DumpRow(r), before[static_cast<std::size_t>(r - 1)]) << r;
  EXPECT_EQ(Cells(20, 74, 7), "[HELP] ");
}

}  // namespace
}  // namespace tonark
