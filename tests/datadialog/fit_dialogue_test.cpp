/*
 * Tests for CalculateParameters and ShowDataSummary on a measured curve of 21 pairs. The cases
 * cover a successful fit with its time and summary panel, the refusal under nine pairs, two kinds
 * of failed fit, a result found by the second method, and summaries without parameters, with
 * parameters only, or not converged. The helpers pass each field of the fixture's DataSet
 * separately, so the tests read the results back from data_. Expected panel text is built with
 * FormatNumberText, so that the figures match the screen's formatting.
 */
#include "datadialog/fit_dialogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "datadialog/data_entry.h"
#include "datadialog/data_entry_harness.h"
#include "format/number_text.h"
#include "model/derived_quantities.h"
#include "model/film_curves.h"
#include "platform/machine.h"

namespace tonark {
namespace {

class FitDialogueTest : public testing::ProgramTest {
 protected:
  // The measured "11 min" curve as a square-root-of-2 data set.
  void SetUp() override {
    // GenerateExposures always takes parameters to clear, and this throwaway set is never used
    // again.
    ModelParameters none;
    GenerateExposures(kExposureRatioRoot2, data_.exposures, data_.densities, none);
    const std::vector<std::string> densities = testing::MeasuredDensityTexts("11 min");
    ASSERT_EQ(densities.size(), 21U);
    for (std::size_t i = 0; i < densities.size(); ++i) data_.densities[i] = std::stod(densities[i]);
    data_.pointCount = 21;
    // The fog density is taken as the first measured density.
    data_.fogDensity = data_.densities[0];
    data_.memo[1].Assign("DELTA 100");
    // Status 1 beforehand lets a successful fit show that it resets the status to 0.
    data_.fitStatus = 1;
    Keys("");
  }
  void Fit() {
    CalculateParameters(data_.exposures, data_.densities, data_.pointCount, data_.parameters,
                        data_.fogDensity, data_.memo, data_.fitStatus, data_.fitMethod);
  }
  void Summary() {
    ShowDataSummary(data_.exposures, data_.densities, data_.pointCount, data_.parameters,
                    data_.fogDensity, data_.memo, data_.fitStatus);
  }
  // Formats at width 15, then keeps only the first `width` characters, the width of the field on
  // the panel.
  static std::string Shown(double value, std::string_view descriptor, std::size_t width) {
    return FormatNumberText(value, descriptor, 15).substr(0, width);
  }

  DataSet data_;
};

TEST_F(FitDialogueTest, MeasuredCurveShowsTimeAndSummary) {
  Fit();
  ASSERT_EQ(data_.fitStatus, 0);
  ASSERT_TRUE(data_.parameters.Computed());
  EXPECT_EQ(Cells(20, 1, 18), " 計算時間   0[SEC]");
  EXPECT_EQ(Cell(20, 2).attribute.colour, kWhite);

  // 21 pairs less the eight model parameters leave 13 degrees of freedom, so the deviation is
  // sqrt(SSR/13).
  const double ssr = ResidualSumOfSquares(data_.exposures, data_.densities, 21, data_.parameters);
  const double deviation = std::sqrt(ssr / 13.0);
  const ModelParameters& p = data_.parameters;
  EXPECT_EQ(Cells(12, 11, 27), "  データ組数 : 21");
  EXPECT_EQ(Cells(13, 11, 31), "    標準偏差 : " + Shown(deviation, "(F6.3)", 6));
  // The smallest exposure is 2, and log10(2) rounds to 0.301.
  EXPECT_EQ(Cells(14, 11, 44), "露光量最小値 :  2.000E+00 ( 0.301)");
  EXPECT_EQ(Cells(15, 11, 44), "露光量最大値 : " + Shown(data_.exposures[20], "(1PE10.3)", 10) +
                                   " (" + Shown(std::log10(data_.exposures[20]), "(F6.3)", 6) +
                                   ")");
  EXPECT_EQ(Cells(16, 11, 31), "最小写真濃度 : " + Shown(p.dmin, "(F6.3)", 6));
  // The panel gives the maximum density as dmin plus three times the amplitude.
  EXPECT_EQ(Cells(17, 11, 31), "最大写真濃度 : " + Shown(3 * p.amplitude + p.dmin, "(F6.3)", 6));
  // The memo form stands above it.
  EXPECT_EQ(Cells(5, 4, 26), "    フィルム  DELTA 100");
}

// Nine pairs is the minimum, so eight are refused before anything is touched. The data set stays
// equal to the copy, its stale parameters included.
TEST_F(FitDialogueTest, EightPairsAreRefusedWithoutAnyChange) {
  data_.pointCount = 8;
  data_.parameters = {1, 2, 3, 4, 5, 6, 7, 8};
  const DataSet before = data_;
  Fit();
  EXPECT_EQ(data_, before);
  EXPECT_EQ(Cells(20, 1, 35), "データ数不足(9組以上必要).計算不可.");
  EXPECT_EQ(Cell(20, 1).attribute.colour, kRed);
  EXPECT_EQ(LastBeep_ms(), 1500);
}

TEST_F(FitDialogueTest, ImpossibleStartClearsParametersAndKeepsTheStatus) {
  // A density of zero makes the starting values impossible. The parameters are cleared but the
  // earlier status 1 stays.
  data_.densities[5] = 0.0;
  data_.parameters = {1, 2, 3, 4, 5, 6, 7, 8};
  Fit();
  EXPECT_FALSE(data_.parameters.Computed());
  EXPECT_EQ(data_.fitStatus, 1);
  // The reason follows in brackets, and nothing of the progress is left.
  EXPECT_EQ(Cells(20, 1, 73),
            "パラメータが計算できませんでした.(初期値不可:濃度0以下のデータあり)      ");
  EXPECT_EQ(Cell(20, 1).attribute.colour, kRed);
}

TEST_F(FitDialogueTest, FailedFitClearsItsProgressBeforeTheMessage) {
  // A straight line in log exposure: the iteration drives a gradation factor
  // to zero, and the second chance finds no valid parameters either.
  const testing::Curve line = testing::LineInLogExposure(12, 0.0);
  std::copy(line.exposures.begin(), line.exposures.end(), data_.exposures.begin());
  std::copy(line.densities.begin(), line.densities.end(), data_.densities.begin());
  data_.pointCount = line.pointCount;
  data_.fogDensity = 0.1;
  data_.fitStatus = 0;
  // The fit starts with the second-chance method and status 0. When it fails, the status becomes 2
  // and the method goes back to iteration.
  data_.fitMethod = FitMethod::kSecondChance;
  data_.parameters = {1, 2, 3, 4, 5, 6, 7, 8};
  Fit();
  EXPECT_EQ(data_.fitStatus, 2);
  EXPECT_EQ(data_.fitMethod, FitMethod::kIteration);
  EXPECT_FALSE(data_.parameters.Computed());
  EXPECT_EQ(LastBeep_ms(), 1500);
  EXPECT_EQ(MessageAtLastBeep(), "パラメータが計算できませんでした.(階調係数Cが0以下になった)");
  EXPECT_EQ(Cell(20, 1).attribute.colour, kRed);
  EXPECT_EQ(Row(12), std::string(80, ' '));  // no summary
}

TEST_F(FitDialogueTest, ASecondChanceResultIsNamedAfterTheTime) {
  // With its exposures as read (10^He), this curve's iteration breaks down
  // and the second chance converges.
  const auto films = testing::ReadFilmCurves(TONARK_TEST_DATA "/delta100-ddx-2017.csv");
  ASSERT_EQ(films.size(), 12U);
  ASSERT_EQ(films[6].name, "11 min");
  const testing::Curve& curve = films[6].curve;
  std::copy(curve.exposures.begin(), curve.exposures.end(), data_.exposures.begin());
  std::copy(curve.densities.begin(), curve.densities.end(), data_.densities.begin());
  data_.pointCount = curve.pointCount;
  data_.fogDensity = films[6].fogDensity;
  // Status 2 going in becomes 0 on convergence. The method's name follows the time in yellow, with
  // no beep.
  data_.fitStatus = 2;
  Fit();
  EXPECT_EQ(data_.fitStatus, 0);
  EXPECT_EQ(data_.fitMethod, FitMethod::kSecondChance);
  EXPECT_TRUE(data_.parameters.Computed());
  EXPECT_EQ(Cells(20, 1, 19), " 計算時間   0[SEC] ");
  EXPECT_EQ(Cells(20, 20, 46), "信頼領域LM法で収束しました.");
  EXPECT_EQ(Cell(20, 20).attribute.colour, kYellow);
  EXPECT_EQ(Beeps(), 0);
  EXPECT_EQ(Cells(12, 11, 27), "  データ組数 : 21");
  // A converged result carries no not-converged mark on row 17.
  EXPECT_EQ(Row(17).find("パラメータ未収束データ"), std::string::npos);
}

// The fixture's parameters were never computed, so the summary panel stays blank and nothing
// beeps.
TEST_F(FitDialogueTest, SummaryWithoutParametersShowsOnlyTheMemo) {
  Summary();
  EXPECT_EQ(Row(12), std::string(80, ' '));
  EXPECT_EQ(Beeps(), 0);
}

// Parameters present with every exposure zero count as a parameters-only data set.
TEST_F(FitDialogueTest, ParametersOnlyDataIsNamedAndNotSummarised) {
  data_.parameters = {1, 2, 3, 4, 5, 6, 7, 0.1};
  data_.exposures.fill(0.0);
  Summary();
  EXPECT_EQ(LastBeep_ms(), 1500);
  EXPECT_EQ(MessageAtLastBeep(), "パラメータのみのデータ");
  EXPECT_EQ(Row(12), std::string(80, ' '));
  EXPECT_EQ(Row(20), std::string(80, ' '));  // the notice goes with the beep
}

// Forcing status 1 after a good fit makes the summary add the yellow not-converged mark.
TEST_F(FitDialogueTest, NotConvergedDataIsMarked) {
  Fit();
  data_.fitStatus = 1;
  Summary();
  EXPECT_EQ(Cells(17, 11, 32), "パラメータ未収束データ");
  EXPECT_EQ(Cell(17, 11).attribute.colour, kYellow);
}

// Eight pairs against eight parameters leave no degrees of freedom, so the deviation field is
// filled with asterisks.
TEST_F(FitDialogueTest, NoDeviationWithoutDegreesOfFreedom) {
  Fit();
  data_.pointCount = 8;  // a hand-made file with parameters and eight pairs
  Summary();
  EXPECT_EQ(Cells(13, 26, 31), "******");
}

}  // namespace
}  // namespace tonark
