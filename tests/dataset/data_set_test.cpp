/*
 * Tests of DataSet: a new set has no computed parameters, a file name of twelve NUL bytes and
 * blank 40-column memo lines. Reset clears the points, exposures and parameters but keeps the file
 * name. ParametersOnly holds while the first exposure is still zero.
 */
#include "dataset/data_set.h"

#include <gtest/gtest.h>

namespace tonark {
namespace {

TEST(DataSet, StartsWithoutParametersAndKeepsTheFileNameOnReset) {
  DataSet data;
  EXPECT_FALSE(data.ParametersComputed());
  EXPECT_EQ(data.fitStatus, 1);
  EXPECT_EQ(data.modified, 1);
  EXPECT_EQ(data.fileName.view(), std::string_view("\0\0\0\0\0\0\0\0\0\0\0\0", 12));
  EXPECT_EQ(data.memo[6].view(), std::string(40, ' '));

  data.fileName.Assign("SAMPLE.TNK");
  data.pointCount = 3;
  data.exposures[0] = 2.0;
  data.parameters.amplitude = 1.0;
  data.Reset();
  EXPECT_EQ(data.pointCount, 0);
  EXPECT_EQ(data.exposures[0], 0.0);
  EXPECT_FALSE(data.ParametersComputed());
  // The name reads back padded with blanks to its 12 columns.
  EXPECT_EQ(data.fileName.view(), "SAMPLE.TNK  ");
}

TEST(DataSet, ParametersOnlyIsTheFirstExposureAtZero) {
  DataSet data;
  data.pointCount = 12;
  data.parameters.amplitude = 0.9;
  EXPECT_TRUE(data.ParametersOnly());
  data.exposures[0] = 1.0;
  EXPECT_FALSE(data.ParametersOnly());
  // ClearParameters empties only the parameters; the exposures stay as they were.
  ClearParameters(data.parameters);
  EXPECT_FALSE(data.ParametersComputed());
  EXPECT_EQ(data.exposures[0], 1.0);
}

}  // namespace
}  // namespace tonark
