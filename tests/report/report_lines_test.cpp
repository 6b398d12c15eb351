/*
 * Checks the line layout of BuildReportLines byte for byte. The report is 8 header lines, a 4-line
 * table head, one row per pair, a closing rule and 15 result lines, which makes pairs + 28 lines,
 * each padded to 60 Shift JIS bytes. A second-chance fit appends one method line. Result figures
 * come either from a DerivedQuantities given directly or are computed from the model when empty
 * ReferenceDensities are passed. CheckReportable and ReportRefusalMessage decide whether a data
 * set can be reported at all.
 */
#include "report/report_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "format/sjis.h"
#include "model/characteristic_model.h"

namespace tonark {
namespace {

// Three equal terms (S = 1, C = 2, A = 1, DMIN = 0): D(1) = 1.5 exactly.
const ModelParameters kEqualTerms{1.0, 1.0, 2.0, 1.0, 2.0, 1.0, 2.0, 0.0};

DataSet Measured(int pairs) {
  DataSet data;
  data.pointCount = pairs;
  data.parameters = kEqualTerms;
  data.fitStatus = kFitConverged;
  data.fogDensity = 0.05;
  for (int i = 0; i < pairs; ++i) {
    // std::max keeps a single pair from dividing by zero; every other count spans 0.01 to 100 on a
    // log scale.
    double exposure = std::pow(10.0, -2.0 + 4.0 * i / std::max(1, pairs - 1));
    data.exposures[static_cast<std::size_t>(i)] = exposure;
    data.densities[static_cast<std::size_t>(i)] = ModelDensity(exposure, kEqualTerms) + 0.01;
  }
  data.fileName.Assign("SAMPLE.TNK");
  data.memo[0].Assign(ToSjis("ハイスピード増感紙"));
  data.memo[1].Assign(ToSjis("Ｘ線フィルム"));
  data.memo[2].Assign("PX-400");
  data.memo[3].Assign("35.0 deg");
  data.memo[4].Assign("90");
  data.memo[5].Assign(ToSjis("現像液 RD-3"));
  data.memo[6].Assign(ToSjis("試験 1"));
  return data;
}

std::string Utf8(const ReportLine& line) { return ToUtf8(line.view()); }
// Expected lines are converted to Shift JIS and padded to 60 bytes, the width every report line
// has.
std::string Line(const std::string& utf8) { return PadText(ToSjis(utf8), 60); }

TEST(ReportLines, HasNPlus28LinesOf60Bytes) {
  // For example, 9 pairs give 8 + 4 + 9 + 1 + 15 = 37 lines.
  for (int pairs : {9, 21, 50}) {
    std::vector<ReportLine> lines = BuildReportLines(Measured(pairs), ReferenceDensities{});
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(pairs + 28)) << pairs;
  }
}

// Parameters from the fit's second chance are named in one more line.
TEST(ReportLines, ASecondChanceFitAddsTheMethodLine) {
  DataSet data = Measured(21);
  const std::vector<ReportLine> iteration = BuildReportLines(data, ReferenceDensities{});
  data.fitMethod = FitMethod::kSecondChance;
  const std::vector<ReportLine> lines = BuildReportLines(data, ReferenceDensities{});
  ASSERT_EQ(lines.size(), 21U + 29U);
  // The 49 lines of the normal fit come first, unchanged, and the method line is appended after
  // them.
  EXPECT_TRUE(std::equal(iteration.begin(), iteration.end(), lines.begin()));
  EXPECT_EQ(Utf8(lines.back()), ToUtf8(Line("             計算方法 : 信頼領域LM法(再計算)")));
}

TEST(ReportLines, HeaderHoldsTheFileNameMemoAndFog) {
  std::vector<ReportLine> lines = BuildReportLines(Measured(9), ReferenceDensities{});
  EXPECT_EQ(lines[0].view(), Line("     ファイル名 : SAMPLE.TNK"));
  EXPECT_EQ(lines[1].view(), Line("         増感紙 : ハイスピード増感紙"));
  EXPECT_EQ(lines[2].view(), Line("       フィルム : Ｘ線フィルム"));
  EXPECT_EQ(lines[3].view(), Line("     現像機型名 : PX-400"));
  // Temperature and time: the first four bytes of memo lines 4 and 5.
  EXPECT_EQ(lines[4].view(), Line("       現像温度 : 35.0[ﾟC] 90  [SEC]"));
  EXPECT_EQ(lines[5].view(), Line("         現像液 : 現像液 RD-3"));
  EXPECT_EQ(lines[6].view(), Line("     カブリ濃度 : 0.050"));
  EXPECT_EQ(lines[7].view(), Line("       実験メモ : 試験 1"));

  DataSet blank = Measured(9);
  blank.memo[3].Assign("");
  blank.memo[4].Assign("");
  blank.fileName = FileName{};  // never loaded or saved: NUL bytes
  lines = BuildReportLines(blank, ReferenceDensities{});
  // An empty memo field still takes four blanks before each unit, which keeps the units in place.
  EXPECT_EQ(lines[4].view(), Line("       現像温度 :     [ﾟC]     [SEC]"));
  // The NUL bytes of the default name leave nothing after the colon once the line is padded.
  EXPECT_EQ(lines[0].view(), Line("     ファイル名 :"));
}

TEST(ReportLines, TableRowsPlaceEachNumberInItsColumns) {
  DataSet data = Measured(9);
  data.exposures[0] = 1.0;
  data.densities[0] = 1.6;  // the model gives 1.5 at exposure 1
  data.exposures[1] = 0.1;
  data.densities[1] = 0.02;  // the model gives 0.0297, a negative residual
  std::vector<ReportLine> lines = BuildReportLines(data, ReferenceDensities{});
  const std::string rule = Line(" ---------------------------------------------------------");
  EXPECT_EQ(lines[8].view(), rule);
  EXPECT_EQ(lines[9].view(), Line("  番号    比露光量  露光量対数     写真濃度"));
  EXPECT_EQ(lines[10].view(), Line("           [J/㎡]              測定値    計算値      残差"));
  EXPECT_EQ(lines[11].view(), rule);
  // Residual = measured - computed: 1.600 - 1.500 = 0.100, and log10(1) = 0.000.
  EXPECT_EQ(lines[12].view(), Line("    1    1.000E+00    0.000     1.600     1.500     0.100"));
  // 0.020 - 0.0297 = -0.0097, which rounds to -0.010, while the computed value rounds to 0.030.
  EXPECT_EQ(lines[13].view(), Line("    2    1.000E-01   -1.000     0.020     0.030    -0.010"));
  // The ninth pair is at i = 8: 10^(-2 + 4*8/8) = 100, with log 2.000, computed 3.000, measured
  // 3.010.
  EXPECT_EQ(lines[20].view(), Line("    9    1.000E+02    2.000     3.010     3.000     0.010"));
  EXPECT_EQ(lines[21].view(), rule);
}

TEST(ReportLines, ResultsShowTheFiguresWithTheirDescriptors) {
  DataSet data = Measured(9);
  // The six middle values alternate S and C: 1.23456e-2 prints as S1, 2.5 as C1, 3.0 as S2, and so
  // on.
  data.parameters = {0.8, 1.23456e-2, 2.5, 3.0, 1.75, 0.5, -0.25, 0.12};
  DerivedQuantities q;
  q.sumOfSquares = 1.234e-4;
  q.standardDeviation = 0.0111;
  q.standardDeviationDefined = true;
  q.dmin = 0.12;
  q.dmax = 2.52;
  q.averageGradient = 2.3456;
  q.averageGradientDefined = true;
  q.maximumGradient = -3.4539;
  q.sensitivity = 123.4;
  q.sensitivityDefined = true;
  q.exposureAtDensityOne = 0.5;
  q.exposureAtDensityOneDefined = true;
  // Given quantities are printed as they stand, rounded: 2.3456 gives 2.346, and 123.4 gives
  // 1.234E+02.
  std::vector<ReportLine> lines = BuildReportLines(data, q);
  ASSERT_EQ(lines.size(), 37u);
  // Each value starts at column 25, the descriptor's leading blank included.
  const char* expected[] = {
      "           残差平方和 :  1.234E-04",
      "             標準偏差 :  0.011",
      "",
      "    最小写真濃度 DMIN :  0.120",
      "    最大写真濃度 DMAX :  2.520",
      "          感度因子 S1 :  1.23456E-02",
      "          感度因子 S2 :  3.00000E+00",
      "          感度因子 S3 :  5.00000E-01",
      "          階調因子 C1 :  2.50000E+00",
      "          階調因子 C2 :  1.75000E+00",
      "          階調因子 C3 : -2.50000E-01",
      "           平均階調度 :  2.346",
      "   最大階調度(ガンマ) : -3.454",
      "                 感度 :  1.234E+02",
      "    写真濃度1.0露光量 :  5.000E-01",
  };
  for (std::size_t k = 0; k < 15; ++k) {
    EXPECT_EQ(Utf8(lines[22 + k]), ToUtf8(Line(expected[k]))) << k;
  }

  // A figure that cannot be computed is not a number: its field is filled
  // with asterisks, the line keeps its layout.
  q.standardDeviationDefined = false;  // eight pairs or fewer
  q.averageGradientDefined = false;    // a reference density not reached
  q.sensitivityDefined = false;
  q.exposureAtDensityOneDefined = false;
  lines = BuildReportLines(data, q);
  // Fixed-point fields take six asterisks and exponent fields take ten; DMIN, DMAX and the maximum
  // gradient have no defined flag and stay numeric.
  EXPECT_EQ(Utf8(lines[23]), ToUtf8(Line("             標準偏差 : ******")));
  EXPECT_EQ(Utf8(lines[33]), ToUtf8(Line("           平均階調度 : ******")));
  EXPECT_EQ(Utf8(lines[35]), ToUtf8(Line("                 感度 : **********")));
  EXPECT_EQ(Utf8(lines[36]), ToUtf8(Line("    写真濃度1.0露光量 : **********")));
}

TEST(ReportLines, FiguresComeFromTheModelAndTheReferenceDensities) {
  // Three equal terms over 0.01 .. 100: the steepest gradient is 1.5 ln 10 at
  // exposure 1, and density 1.0 lies between the measured exposures.
  DataSet data = Measured(21);
  std::vector<ReportLine> lines = BuildReportLines(data, ReferenceDensities{});
  EXPECT_EQ(Utf8(lines[21 + 13 + 12]), ToUtf8(Line("   最大階調度(ガンマ) :  3.454")));
  EXPECT_EQ(Utf8(lines[21 + 13 + 3]), ToUtf8(Line("    最小写真濃度 DMIN :  0.000")));
  EXPECT_EQ(Utf8(lines[21 + 13 + 4]), ToUtf8(Line("    最大写真濃度 DMAX :  3.000")));
  // Every residual is 0.010, so the sum of squares is 21e-4.
  EXPECT_EQ(Utf8(lines[21 + 13]), ToUtf8(Line("           残差平方和 :  2.100E-03")));
}

TEST(ReportLines, RefusesDataWithoutParametersOrWithoutMeasurements) {
  DataSet data = Measured(9);
  EXPECT_EQ(CheckReportable(data), ReportRefusal::kNone);
  data.exposures[0] = 0.0;
  EXPECT_EQ(CheckReportable(data), ReportRefusal::kParametersOnly);
  EXPECT_EQ(ToUtf8(ReportRefusalMessage(CheckReportable(data))), "パラメータのみのデータ．計算不可");
  ClearParameters(data.parameters);
  // Once the parameters are cleared, this refusal is the one reported, even though the first
  // exposure is still zero.
  EXPECT_EQ(CheckReportable(data), ReportRefusal::kParametersNotComputed);
  EXPECT_EQ(ToUtf8(ReportRefusalMessage(CheckReportable(data))), "パラメータ未計算．計算不可");
}

}  // namespace
}  // namespace tonark
