// Plots through the main menu, headless with key scripts: three data sets on
// one characteristic sheet, then a gradient, a residual and a combined sheet
// of the last one, and the erase; HELP on the plot menu.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>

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
// NO to the new-axes question; pen 1 with dotted lines.
constexpr const char* kSecondCurve = "81n{RET}{RET}{DOWN}{RET}{ESC}{ESC}";
// Pen 3 with the one-dot chain.
constexpr const char* kThirdCurve = "81n{RET}{DOWN}{DOWN}{RET}{DOWN}{DOWN}{RET}{ESC}";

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
