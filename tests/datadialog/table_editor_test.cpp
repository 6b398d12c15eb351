#include "datadialog/table_editor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>

#include "datadialog/data_entry.h"
#include "datadialog/data_entry_harness.h"
#include "format/sjis.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/text_screen.h"

namespace tonark {
namespace {

using ::testing::StartsWith;

class TableEditorTest : public testing::ProgramTest {
 protected:
  // A new data set in an exposure mode.
  void NewSet(int mode) {
    ModelParameters parameters;
    GenerateExposures(mode, exposures_, densities_, parameters);
    pointCount_ = 0;
  }
  // Points with exposures 2, 4, 8, ... and densities 0.1, 0.2, ...
  void Points(int count) {
    NewSet(kExposureRatio2);
    for (int i = 0; i < count; ++i) densities_[static_cast<std::size_t>(i)] = 0.1 * (i + 1);
    pointCount_ = count;
  }
  // Runs the editor in its window; true when it returned.
  bool Table(std::string_view script) {
    Keys(script);
    SetTextWindow(5, 18, 1, 61);
    return Run([&] { changed_ = EditTable("A:\\TONARK.HLP", exposures_, densities_, pointCount_); });
  }
  static bool Reversed(int row, int column) { return Cell(row, column).attribute.reverse; }

  std::array<double, kMaxPairs> exposures_{};
  std::array<double, kMaxPairs> densities_{};
  int pointCount_ = 0;
  int changed_ = -1;
};

TEST_F(TableEditorTest, OpensInTheColumnOfTheMode) {
  for (int mode : {kExposureRatioRoot2, kExposureRatio2}) {
    NewSet(mode);
    Table("");
    EXPECT_TRUE(Reversed(5, 45)) << mode;
    EXPECT_FALSE(Reversed(5, 17)) << mode;
    EXPECT_EQ(Cells(5, 7, 11), "    1");
  }
  NewSet(kExposureTyped);
  Table("");
  EXPECT_TRUE(Reversed(5, 17));
  EXPECT_FALSE(Reversed(5, 45));
}

TEST_F(TableEditorTest, RatioModeDensitiesWalkDownAddingRows) {
  NewSet(kExposureRatioRoot2);
  ASSERT_TRUE(Table("1.2{RET}1.3{RET}.4{RET}{ESC}"));
  EXPECT_EQ(pointCount_, 3);
  EXPECT_EQ(changed_, 1);
  EXPECT_DOUBLE_EQ(densities_[0], 1.2);
  EXPECT_DOUBLE_EQ(densities_[2], 0.4);
  EXPECT_EQ(Cells(7, 17, 50), " 4.000E+00       0.602       0.400");
}

TEST_F(TableEditorTest, TypedExposuresWalkDownWhileTheNextRowIsEmpty) {
  NewSet(kExposureTyped);
  // Row 2 lies beyond the last row: TAB skips its density column.
  ASSERT_TRUE(Table("2{RET}{TAB}{TAB}7{RET}{UP}{UP}{TAB}{TAB}.5{RET}{ESC}"));
  EXPECT_DOUBLE_EQ(exposures_[0], 2.0);
  EXPECT_DOUBLE_EQ(exposures_[1], 7.0);
  EXPECT_DOUBLE_EQ(densities_[0], 0.5);
  EXPECT_DOUBLE_EQ(densities_[1], 0.0);
  EXPECT_EQ(pointCount_, 1);  // row 2 has no density: the open entry row
}

TEST_F(TableEditorTest, LogExposureSetsTheExposure) {
  NewSet(kExposureTyped);
  ASSERT_TRUE(Table("{TAB}0.301{RET}{ESC}"));
  EXPECT_DOUBLE_EQ(exposures_[0], std::pow(10.0, 0.301));
  EXPECT_EQ(Cells(5, 17, 38), " 2.000E+00       0.301");
}

struct RejectedCase {
  const char* name;
  const char* keys;
  const char* message;
  double exposure;  // what row 1 holds afterwards
  friend void PrintTo(const RejectedCase& c, std::ostream* os) { *os << c.name; }
};

class RejectedValue : public TableEditorTest, public ::testing::WithParamInterface<RejectedCase> {};

TEST_P(RejectedValue, KeepsTheCellWithItsMessage) {
  NewSet(kExposureTyped);
  EXPECT_FALSE(Table(GetParam().keys));
  EXPECT_EQ(Row(20).substr(0, std::string(GetParam().message).size()), GetParam().message);
  EXPECT_EQ(LastBeep_ms(), 300);  // after the message's 1500 ms
  EXPECT_EQ(exposures_[0], GetParam().exposure);
  EXPECT_EQ(densities_[0], 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    TableEditor, RejectedValue,
    ::testing::Values(RejectedCase{"ExposureZero", "0{RET}", "定義不可能な露光量です.", 0.0},
                      RejectedCase{"ExposureTooLarge", "2E9{RET}", "数値が大きすぎます.", 0.0},
                      RejectedCase{"LogTooLarge", "{TAB}9.5{RET}", "数値が大きすぎます.", 0.0},
                      RejectedCase{"DensityTooLarge", "2{RET}{UP}{TAB}{TAB}6.5{RET}",
                                   "数値が大きすぎます.", 2.0},
                      RejectedCase{"DensityNegative", "2{RET}{UP}{TAB}{TAB}-0.1{RET}",
                                   "負の写真濃度は存在しません.", 2.0}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused value stays in its cell with its message whichever key tries to
// leave; corrected it is stored, and ESC on it again brings back the value
// the cell had and ends the table.
TEST_F(TableEditorTest, RejectedValueStaysUntilCorrectedOrGivenUp) {
  NewSet(kExposureRatioRoot2);
  ASSERT_TRUE(Table("6.5{RET}{DOWN}{TAB}{ESC}"));
  EXPECT_EQ(Beeps(), 6);  // message and refusal for RET, DOWN and TAB
  EXPECT_THAT(Message(4), StartsWith("数値が大きすぎます."));
  EXPECT_EQ(densities_[0], 0.0);
  EXPECT_EQ(pointCount_, 0);
  EXPECT_EQ(changed_, 0);

  NewSet(kExposureRatioRoot2);
  ASSERT_TRUE(Table("6.5{DOWN}1{DOWN}{ESC}"));
  EXPECT_DOUBLE_EQ(densities_[0], 1.0);
  EXPECT_EQ(pointCount_, 1);

  for (const char* keys : {"7{ESC}{ESC}", "7{RET}{CLR}{DOWN}{UP}{ESC}", "{CLR}{DOWN}{UP}{ESC}"}) {
    Points(3);
    ASSERT_TRUE(Table(keys)) << keys;
    EXPECT_DOUBLE_EQ(densities_[0], 0.1) << keys;
    EXPECT_EQ(Cells(5, 45, 50), " 0.100") << keys;
    EXPECT_EQ(changed_, 0) << keys;
  }
}

// What is typed goes with a key that leaves the cell, as with RET, and the
// key then does what it does; a density on the entry row makes a pair.
TEST_F(TableEditorTest, LeavingKeysStoreWhatWasTyped) {
  struct Case {
    const char* keys;
    int pointCount;
    double density0;
    double density1;
  } cases[] = {
      {"0.5{DOWN}0.6{ESC}", 3, 0.5, 0.6},
      {"0.5{UP}{ESC}", 3, 0.5, 0.2},
      {"0.5{TAB}{ESC}", 3, 0.5, 0.2},
      {"{DOWN*3}0.9{ESC}", 4, 0.1, 0.2},
      {"{DOWN*3}0.9{DOWN}{UP}{ESC}", 4, 0.1, 0.2},
      {"{DOWN*3}0.9{S-LEFT}{ESC}", 4, 0.1, 0.2},
  };
  for (const Case& c : cases) {
    Points(3);
    ASSERT_TRUE(Table(c.keys)) << c.keys;
    EXPECT_EQ(pointCount_, c.pointCount) << c.keys;
    EXPECT_DOUBLE_EQ(densities_[0], c.density0) << c.keys;
    EXPECT_DOUBLE_EQ(densities_[1], c.density1) << c.keys;
    EXPECT_EQ(changed_, 1) << c.keys;
  }
  EXPECT_DOUBLE_EQ(densities_[3], 0.9);
}

TEST_F(TableEditorTest, NotANumberSaysSo) {
  NewSet(kExposureRatioRoot2);
  EXPECT_FALSE(Table("1-{RET}"));
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(Cells(5, 45, 50), "1-    ");
  EXPECT_THAT(Row(20), StartsWith("数値として読めません."));
}

// The entry row holds no pair: SHIFT+DEL and SHIFT+INS there would move
// the exposures generated for the rows below it, and the next densities
// would pair with the wrong exposures. They are refused with a message.
TEST_F(TableEditorTest, GeneratedExposuresStayWithTheirRows) {
  Points(3);
  ASSERT_TRUE(Table("{DOWN*3}{S-DEL}{S-INS}.4{RET}.5{RET}{ESC}"));
  EXPECT_EQ(Beeps(), 2);
  EXPECT_THAT(Message(0), StartsWith("行の挿入･削除は測定値の行でできます."));
  EXPECT_EQ(pointCount_, 5);
  EXPECT_DOUBLE_EQ(exposures_[3], 16.0);
  EXPECT_DOUBLE_EQ(densities_[3], 0.4);
  EXPECT_DOUBLE_EQ(exposures_[4], 32.0);
  EXPECT_DOUBLE_EQ(densities_[4], 0.5);
  EXPECT_DOUBLE_EQ(exposures_[5], 64.0);
}

TEST_F(TableEditorTest, ArrowsStayInsideTheFilledRows) {
  NewSet(kExposureRatioRoot2);
  // DOWN in the empty density cell and UP on row 1 do nothing.
  ASSERT_TRUE(Table("{DOWN}{UP}1{RET}{ESC}"));
  EXPECT_DOUBLE_EQ(densities_[0], 1.0);
  EXPECT_EQ(pointCount_, 1);
}

TEST_F(TableEditorTest, EscRightAfterEntryChangesNothing) {
  NewSet(kExposureRatioRoot2);
  ASSERT_TRUE(Table("{ESC}"));
  EXPECT_EQ(pointCount_, 0);
  EXPECT_EQ(changed_, 0);
  Points(5);
  ASSERT_TRUE(Table("{RET}{ESC}"));  // RET without a change stores nothing
  EXPECT_EQ(pointCount_, 5);
  EXPECT_EQ(changed_, 0);
}

TEST_F(TableEditorTest, FullTableKeepsFiftyAndDeletingClearsFull) {
  Points(50);
  ASSERT_TRUE(Table("{ESC}"));
  EXPECT_EQ(pointCount_, 50);
  EXPECT_EQ(changed_, 0);

  ASSERT_TRUE(Table("{S-DEL}{ESC}"));
  EXPECT_EQ(pointCount_, 49);
  EXPECT_EQ(changed_, 1);
  EXPECT_DOUBLE_EQ(exposures_[0], 4.0);
  EXPECT_EQ(exposures_[49], 0.0);
}

TEST_F(TableEditorTest, InsertIntoAFullTableIsRefused) {
  Points(50);
  ASSERT_TRUE(Table("{S-INS}{ESC}"));
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(pointCount_, 50);
  EXPECT_DOUBLE_EQ(exposures_[49], std::ldexp(1.0, 50));
}

TEST_F(TableEditorTest, LastRowTypedFillsTheTable) {
  Points(49);
  // Row 50, the entry row, is reached from row 49 with DOWN in column 1.
  ASSERT_TRUE(Table("{S-LEFT}{S-LEFT}{DOWN*49}{S-RIGHT}{S-RIGHT}.5{RET}{ESC}"));
  EXPECT_DOUBLE_EQ(densities_[49], 0.5);
  EXPECT_EQ(pointCount_, 50);
}

TEST_F(TableEditorTest, NoRowIsOpenedOnTheEntryRow) {
  Points(49);
  // Row 50 is the entry row: no row is opened there, and an exposure typed
  // there alone makes no point.
  ASSERT_TRUE(Table("{S-LEFT}{S-LEFT}{DOWN*49}{S-INS}3{RET}{ESC}"));
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(pointCount_, 49);
  EXPECT_DOUBLE_EQ(exposures_[49], 3.0);
  // Opened above it, the row pushes the last point into row 50: the table
  // is full.
  Points(49);
  ASSERT_TRUE(Table("{S-INS}3{RET}.05{RET}{ESC}"));
  EXPECT_EQ(pointCount_, 50);
  EXPECT_DOUBLE_EQ(exposures_[49], std::ldexp(1.0, 49));
  EXPECT_DOUBLE_EQ(densities_[49], 0.1 * 49);
}

TEST_F(TableEditorTest, InsertedRowHoldsTheCursorUntilBothValuesAreIn) {
  Points(3);
  ASSERT_TRUE(Table("{S-INS}{ESC}{UP}3{RET}.15{RET}{ESC}"));
  EXPECT_EQ(pointCount_, 4);
  EXPECT_EQ(changed_, 1);
  EXPECT_DOUBLE_EQ(exposures_[0], 3.0);
  EXPECT_DOUBLE_EQ(densities_[0], 0.15);
  EXPECT_DOUBLE_EQ(exposures_[1], 2.0);
  EXPECT_DOUBLE_EQ(densities_[3], 0.3);
}

TEST_F(TableEditorTest, DeletingAnInsertedRowIsNoChange) {
  Points(3);
  ASSERT_TRUE(Table("{S-INS}{S-DEL}{ESC}"));
  EXPECT_EQ(pointCount_, 3);
  EXPECT_EQ(changed_, 0);
  EXPECT_DOUBLE_EQ(exposures_[0], 2.0);
}

TEST_F(TableEditorTest, ScrollsPastTheFourteenthRow) {
  Points(20);
  ASSERT_TRUE(Table("{DOWN*16}{CLR}2{RET}{ESC}"));
  EXPECT_DOUBLE_EQ(densities_[16], 2.0);
  EXPECT_EQ(Cells(18, 7, 11), "   17");
  EXPECT_EQ(Cells(5, 7, 11), "    4");
}

TEST_F(TableEditorTest, ShiftHelp) {
  NewSet(kExposureRatioRoot2);
  // In the density column without a densitometer: nothing happens.
  EXPECT_FALSE(Table("{S-HELP}"));
  EXPECT_EQ(Beeps(), 0);
  EXPECT_EQ(Cells(20, 1, 9), "[ESC]終了");
  // In another column: the position is wrong.
  EXPECT_FALSE(Table("{S-LEFT}{S-HELP}"));
  EXPECT_EQ(LastBeep_ms(), 1500);
  EXPECT_EQ(MessageAtLastBeep(), "入力位置が不適切です.");
}

TEST_F(TableEditorTest, DensitometerReadingsFillTheColumn) {
  NewSet(kExposureRatioRoot2);
  int readings = 0;
  TableDensitometerHooks().readDensity = [&readings](std::span<char> cell) {
    static const char* const kTexts[] = {" 1.230", " 0.450"};
    if (readings == 2) return DensitometerReading{kKeyEsc, 0};
    std::string_view text = kTexts[readings++];
    std::copy(text.begin(), text.end(), cell.begin());
    return DensitometerReading{kKeyRet, 0};
  };
  EXPECT_FALSE(Table("{S-HELP}"));
  EXPECT_EQ(readings, 2);
  EXPECT_DOUBLE_EQ(densities_[0], 1.23);
  EXPECT_DOUBLE_EQ(densities_[1], 0.45);
  EXPECT_EQ(Cells(20, 1, 9), "[ESC]終了");  // back in keyboard mode
}

TEST_F(TableEditorTest, DensitometerStopsAtARowWithoutExposure) {
  NewSet(kExposureTyped);
  exposures_[0] = 2.0;
  int readings = 0;
  TableDensitometerHooks().readDensity = [&readings](std::span<char> cell) {
    ++readings;
    std::string_view text = " 1.000";
    std::copy(text.begin(), text.end(), cell.begin());
    return DensitometerReading{kKeyRet, 0};
  };
  // The reading on row 1 opens row 2, which has no exposure to read for.
  EXPECT_FALSE(Table("{S-HELP}"));
  EXPECT_EQ(readings, 1);
  EXPECT_DOUBLE_EQ(densities_[0], 1.0);
  EXPECT_EQ(LastBeep_ms(), 1500);
  EXPECT_EQ(MessageAtLastBeep(), "露光量が未入力です.");
  EXPECT_EQ(Cell(20, 1).attribute.colour, kWhite);  // the keyboard hint again
  EXPECT_EQ(Cells(20, 1, 9), "[ESC]終了");
}

TEST(TableLines, BuildShowsGeneratedExposuresWithoutDensities) {
  std::array<double, kMaxPairs> exposures{};
  std::array<double, kMaxPairs> densities{};
  exposures[0] = 2.0;
  exposures[1] = 4.0;
  densities[0] = 0.25;
  densities[1] = 0.5;
  TableLines lines;
  BuildTableLines(exposures, densities, 1, lines);
  EXPECT_EQ(lines[0].substr(16, 34), " 2.000E+00       0.301       0.250");
  EXPECT_EQ(lines[1].substr(16, 34), " 4.000E+00       0.602            ");
  EXPECT_EQ(lines[2], std::string(60, ' '));
  EXPECT_EQ(densities[1], 0.0);
}

TEST(SortPoints, EqualExposuresTakeTheOrderOfTheSortSteps) {
  std::array<double, kMaxPairs> exposures{2, 1, 2, 1};
  std::array<double, kMaxPairs> densities{1, 2, 3, 4};
  SortPointsByExposure(4, exposures, densities);
  EXPECT_EQ((std::array<double, 4>{exposures[0], exposures[1], exposures[2], exposures[3]}),
            (std::array<double, 4>{1, 1, 2, 2}));
  EXPECT_EQ((std::array<double, 4>{densities[0], densities[1], densities[2], densities[3]}),
            (std::array<double, 4>{4, 2, 1, 3}));
}

TEST(SortPoints, FiftyPointsInReverseOrder) {
  std::array<double, kMaxPairs> exposures{};
  std::array<double, kMaxPairs> densities{};
  for (int i = 0; i < kMaxPairs; ++i) {
    exposures[static_cast<std::size_t>(i)] = kMaxPairs - i;
    densities[static_cast<std::size_t>(i)] = (kMaxPairs - i) / 10.0;
  }
  SortPointsByExposure(kMaxPairs, exposures, densities);
  for (int i = 0; i < kMaxPairs; ++i) {
    EXPECT_EQ(exposures[static_cast<std::size_t>(i)], i + 1);
    EXPECT_EQ(densities[static_cast<std::size_t>(i)], (i + 1) / 10.0);
  }
}

}  // namespace
}  // namespace tonark
