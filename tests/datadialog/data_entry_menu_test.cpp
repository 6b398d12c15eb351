// Items 1, 6, 5 and 3 of the main menu as a user goes through them: a new
// measured curve typed in, fitted, scaled and corrected.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "datadialog/data_entry.h"
#include "datadialog/data_entry_harness.h"
#include "datadialog/scale_dialogue.h"
#include "format/number_text.h"
#include "model/derived_quantities.h"
#include "shell/main_program.h"
#include "support/temp_home.h"
#include "shell/work_functions.h"

namespace tonark {
namespace {

class DataEntryMenuTest : public testing::ProgramTest {
 protected:
  // Runs the main menu on the program with the keys; the program keeps its
  // data set when the keys run out.
  void Menu(std::string_view script) {
    Keys(script);
    EXPECT_FALSE(Run([&] {
      if (!started_) {
        started_ = true;
        StartMainProgram(program_);
      }
      RunMainMenu(program_);
    }));
  }
  static std::string Shown(double value, std::string_view descriptor, std::size_t width) {
    return FormatNumberText(value, descriptor, 15).substr(0, width);
  }

  testing::TempHome home_;
  MainProgram program_;
  bool started_ = false;
};

TEST_F(DataEntryMenuTest, TypeFitScaleAndCorrectACurve) {
  const std::vector<std::string> densities = testing::MeasuredDensityTexts("11 min");
  ASSERT_EQ(densities.size(), 21U);
  std::string keys = "1";                           // new data entry
  keys += "1";                                      // exposures in the ratio of the root of 2
  keys += "なし{RET}デルタ100{RET}{RET}";           // screen, film, processor
  keys += "{CLR}20{RET}{CLR}660{RET}DD-X{RET}";     // temperature, time, developer
  keys += "{CLR}" + densities[0] + "{RET}";         // fog density
  keys += "11分現像{RET}";                          // comment: on to the table
  for (const std::string& density : densities) keys += density + "{RET}";
  keys += "{ESC}6";                                 // fit
  Menu(keys);

  const DataSet& data = program_.dataSet;
  ASSERT_EQ(data.pointCount, 21);
  EXPECT_EQ(data.memo[1].trimmed(), ToSjis("デルタ100"));
  EXPECT_EQ(data.memo[3].trimmed(), "20.0");
  EXPECT_EQ(data.memo[4].trimmed(), " 660");
  EXPECT_DOUBLE_EQ(data.fogDensity, 0.11);
  EXPECT_DOUBLE_EQ(data.densities[20], 1.94);
  EXPECT_EQ(data.modified, 1);
  ASSERT_EQ(data.fitStatus, 0);
  ASSERT_TRUE(data.parameters.Computed());

  EXPECT_EQ(Cells(20, 1, 18), " 計算時間   0[SEC]");
  const ModelParameters& p = data.parameters;
  const double ssr = ResidualSumOfSquares(data.exposures, data.densities, 21, p);
  EXPECT_EQ(Cells(12, 11, 27), "  データ組数 : 21");
  EXPECT_EQ(Cells(13, 26, 31), Shown(std::sqrt(ssr / 13), "(F6.3)", 6));
  EXPECT_EQ(Cells(14, 26, 44), " 2.000E+00 ( 0.301)");
  EXPECT_EQ(Cells(15, 26, 44), " 2.048E+03 ( 3.311)");
  EXPECT_EQ(Cells(16, 26, 31), Shown(p.dmin, "(F6.3)", 6));
  EXPECT_EQ(Cells(17, 26, 31), Shown(3 * p.amplitude + p.dmin, "(F6.3)", 6));
  EXPECT_EQ(Cells(5, 4, 26), "    フィルム  デルタ100");

  // Item 5: a multiple of 2 doubles every exposure and halves every S.
  const DataSet fitted = data;
  Menu("5{CLR}2{RET}");
  for (int i = 0; i < kMaxPairs; ++i) {
    EXPECT_EQ(data.exposures[static_cast<std::size_t>(i)],
              2 * fitted.exposures[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(data.parameters.s1, fitted.parameters.s1 / 2);
  EXPECT_EQ(data.parameters.s2, fitted.parameters.s2 / 2);
  EXPECT_EQ(data.parameters.s3, fitted.parameters.s3 / 2);
  EXPECT_EQ(data.parameters.amplitude, fitted.parameters.amplitude);
  EXPECT_EQ(data.densities, fitted.densities);

  // Item 3: one density corrected; the fit is gone.
  Menu("3{UP}{RET}{DOWN*4}{CLR}0.15{RET}{ESC}");
  EXPECT_DOUBLE_EQ(data.densities[4], 0.15);
  EXPECT_EQ(data.pointCount, 21);
  EXPECT_FALSE(data.parameters.Computed());
  EXPECT_EQ(data.exposures, [&] {
    auto doubled = fitted.exposures;
    for (double& e : doubled) e *= 2;
    return doubled;
  }());
}

}  // namespace
}  // namespace tonark
