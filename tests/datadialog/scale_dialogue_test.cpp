#include "datadialog/scale_dialogue.h"

#include <gtest/gtest.h>

#include <string>

#include "datadialog/data_entry_harness.h"
#include "platform/machine.h"

namespace tonark {
namespace {

class ScaleDialogueTest : public testing::ProgramTest {
 protected:
  void SetUp() override {
    data_.exposures = {2, 4, 8};
    data_.pointCount = 3;
    data_.parameters = {1, 0.5, 2, 0.25, 2, 0.125, 2, 0.1};
    data_.modified = 0;  // as loaded
  }
  bool Scale(std::string_view script) {
    Keys(script);
    return Run([&] { ScaleExposures(data_.exposures, data_.parameters, data_.modified); });
  }

  DataSet data_;
};

TEST_F(ScaleDialogueTest, MultipleIsRelativeToTheLoadedData) {
  ASSERT_TRUE(Scale("{CLR}2{RET}"));
  EXPECT_EQ(data_.exposures[0], 4.0);
  EXPECT_EQ(data_.exposures[2], 16.0);
  EXPECT_EQ(data_.exposures[3], 0.0);  // unused slots stay 0
  EXPECT_EQ(data_.parameters.s1, 0.25);
  EXPECT_EQ(data_.parameters.s3, 0.0625);
  EXPECT_EQ(data_.parameters.amplitude, 1.0);
  EXPECT_EQ(data_.parameters.c2, 2.0);
  EXPECT_EQ(data_.modified, 1);

  // The same multiple again changes nothing; 3 is 1.5 times the data now.
  ASSERT_TRUE(Scale("{CLR}2{RET}"));
  EXPECT_EQ(data_.exposures[0], 4.0);
  ASSERT_TRUE(Scale("{CLR}3{RET}"));
  EXPECT_EQ(data_.exposures[0], 6.0);
  EXPECT_EQ(ScaleDialogue().exposureMultiple, 3.0);
}

TEST_F(ScaleDialogueTest, SameMultipleLeavesTheModifiedMark) {
  ScaleDialogue().exposureMultiple = 2.0;
  data_.modified = 1;
  ASSERT_TRUE(Scale("{RET}"));
  EXPECT_EQ(data_.exposures[0], 2.0);
  EXPECT_EQ(Cells(17, 63, 79), " 倍数値  [ 2.000]");
  // The label stands reversed over columns 63 to 70, the brackets do not.
  EXPECT_TRUE(Cell(17, 63).attribute.reverse);
  EXPECT_TRUE(Cell(17, 70).attribute.reverse);
  EXPECT_FALSE(Cell(17, 71).attribute.reverse);
  data_.modified = 0;  // saved since: the saved data are the new reference
  ASSERT_TRUE(Scale("{ESC}"));
  EXPECT_EQ(Cells(17, 73, 78), " 1.000");
  EXPECT_EQ(data_.modified, 0);
}

class RefusedMultiple : public ScaleDialogueTest,
                        public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedMultiple, IsNamedAndNeverKept) {
  const DataSet before = data_;
  EXPECT_FALSE(Scale(std::string("{CLR}") + GetParam() + "{RET}"));
  EXPECT_EQ(MessageAtLastBeep(), "定義不可能な値です.");
  EXPECT_EQ(LastBeep_ms(), 1500);
  EXPECT_EQ(Cells(17, 73, 78), " 1.000");  // the multiple in force again

  ASSERT_TRUE(Scale(std::string("{CLR}") + GetParam() + "{RET}{ESC}"));
  EXPECT_EQ(data_, before);
  EXPECT_EQ(ScaleDialogue().exposureMultiple, 1.0);
  // The next scaling divides by the multiple in force, never by 0.
  data_.modified = 1;
  ASSERT_TRUE(Scale("{CLR}2{RET}"));
  EXPECT_EQ(data_.exposures[0], 4.0);
}

INSTANTIATE_TEST_SUITE_P(ScaleDialogue, RefusedMultiple, ::testing::Values("0", "-1"));

}  // namespace
}  // namespace tonark
