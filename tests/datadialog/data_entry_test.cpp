/*
 * Tests for the data entry dialogue: GenerateExposures on its own, and then NewDataEntry and
 * EditData driven by scripted keys. In each helper, Keys queues the script before Run starts the
 * dialogue, and the bool says whether the dialogue returned or was left waiting for more keys.
 * Each test starts from the fixture's data set, which has three unsorted pairs, computed
 * parameters, a fog density, a memo line and a file name. The tests then check the data set and
 * the screen cells.
 */
#include "datadialog/data_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "datadialog/data_entry_harness.h"
#include "format/sjis.h"
#include "platform/keyboard.h"
#include "platform/machine.h"

namespace tonark {
namespace {

// Root-2 mode starts near 2 and multiplies by about √2 per slot. It also zeroes the densities that
// were filled with 1.0 and clears the parameters. Ratio-2 mode gives exact powers of two, so slot
// 49 holds 2^50 = 1125899906842624. Typed mode leaves every exposure at zero.
TEST(GenerateExposures, EachModeFillsAllFiftySlots) {
  std::array<double, kMaxPairs> exposures{};
  std::array<double, kMaxPairs> densities{};
  densities.fill(1.0);
  ModelParameters parameters{1, 2, 3, 4, 5, 6, 7, 8};
  GenerateExposures(kExposureRatioRoot2, exposures, densities, parameters);
  EXPECT_NEAR(exposures[0], 1.99999993, 5e-9);
  EXPECT_NEAR(exposures[1], 2.82842698, 5e-9);
  EXPECT_NEAR(exposures[2], 3.99999973, 5e-9);
  EXPECT_EQ(densities[49], 0.0);
  EXPECT_FALSE(parameters.Computed());

  GenerateExposures(kExposureRatio2, exposures, densities, parameters);
  EXPECT_EQ(exposures[0], 2.0);
  EXPECT_EQ(exposures[49], 1125899906842624.0);

  GenerateExposures(kExposureTyped, exposures, densities, parameters);
  EXPECT_EQ(exposures, (std::array<double, kMaxPairs>{}));
}

// SetUp gives every test a data set whose pairs are not in exposure order and whose eight
// parameter values count as computed, so that any sort or clearing shows up.
class DataEntryTest : public testing::ProgramTest {
 protected:
  void SetUp() override {
    data_.exposures = {8, 2, 4};  // an order the sort would change
    data_.densities = {0.3, 0.1, 0.2};
    data_.pointCount = 3;
    data_.parameters = {1, 2, 3, 4, 5, 6, 7, 8};
    data_.fogDensity = 0.05;
    data_.memo[0].Assign("screen");
    data_.modified = 0;
    data_.fileName.Assign("S1.TNK");
  }
  // NewDataEntry also takes the file name, which choosing a mode resets; EditData below does not.
  bool New(std::string_view script) {
    Keys(script);
    return Run([&] {
      NewDataEntry("A:\\TONARK.HLP", data_.exposures, data_.densities, data_.pointCount,
                   data_.parameters, data_.fogDensity, data_.memo, data_.modified, data_.fileName);
    });
  }
  bool Edit(std::string_view script) {
    Keys(script);
    return Run([&] {
      EditData("A:\\TONARK.HLP", data_.exposures, data_.densities, data_.pointCount,
               data_.parameters, data_.fogDensity, data_.memo, data_.modified);
    });
  }

  DataSet data_;
};

TEST_F(DataEntryTest, EscInTheModeMenuKeepsTheDataSet) {
  const DataSet before = data_;
  ASSERT_TRUE(New("{ESC}"));
  EXPECT_EQ(data_, before);
  EXPECT_EQ(Row(15).substr(62), std::string(18, ' '));  // panel cleared
}

// Exposures[0] near 2 shows that RET chose item 1, the root-2 mode, from a fresh menu.
TEST_F(DataEntryTest, ChoosingAModeEmptiesTheDataSetEvenWhenTheMemoIsLeft) {
  ASSERT_TRUE(New("{RET}{ESC}"));
  EXPECT_EQ(data_.pointCount, 0);
  EXPECT_NEAR(data_.exposures[0], 1.99999993, 5e-9);
  EXPECT_EQ(data_.densities, (std::array<double, kMaxPairs>{}));
  EXPECT_FALSE(data_.parameters.Computed());
  EXPECT_EQ(data_.fogDensity, 0.0);
  EXPECT_EQ(data_.memo[0].trimmed(), "");
  EXPECT_EQ(data_.fileName.view(), std::string(12, ' '));
  EXPECT_EQ(data_.modified, 0);  // nothing typed yet
  // The twelve file name cells on row 1 are blanked along with the stored name.
  EXPECT_EQ(Cells(1, 64, 75), std::string(12, ' '));
}

TEST_F(DataEntryTest, TheMenuRemembersTheLastMode) {
  // Key 2 picks the ratio-2 mode, so exposures[2] is 2^3 = 8.
  ASSERT_TRUE(New("2{ESC}"));
  EXPECT_EQ(data_.exposures[2], 8.0);
  EXPECT_EQ(DataEntry().exposureModeSelection, 2);
  // False because, after the mode is chosen, the dialogue waits in the memo for keys that never
  // come.
  EXPECT_FALSE(New("{RET}"));  // opens on item 2: RET chooses it again
  EXPECT_TRUE(Cell(16, 63).attribute.reverse);
  ASSERT_TRUE(New("{ESC}"));
  // ESC is stored as the selection itself, and the next menu opens with its bar on item 1 again
  // (row 15).
  EXPECT_EQ(DataEntry().exposureModeSelection, kKeyEsc);
  EXPECT_FALSE(New(""));
  EXPECT_TRUE(Cell(15, 63).attribute.reverse);  // back on item 1 after ESC
  EXPECT_EQ(Cells(15, 63, 79), " 露光量比√2倍   ");
  EXPECT_EQ(Cells(16, 63, 79), " 露光量比 2 倍   ");
  EXPECT_EQ(Cells(17, 63, 79), " 任意露光量      ");
  EXPECT_EQ(Cells(20, 1, 9), "[ESC]戻る");
}

TEST_F(DataEntryTest, NewEntryThroughMemoAndTable) {
  // Key 3 picks typed exposures. {UP}{RET} jumps to the memo's last line and ends the form there.
  // The table then gets a single pair: exposure 4, then density 1.5 in the density column.
  ASSERT_TRUE(New("3{UP}{RET}4{RET}{UP}{TAB}{TAB}1.5{RET}{ESC}"));
  EXPECT_EQ(data_.pointCount, 1);
  EXPECT_EQ(data_.exposures[0], 4.0);
  EXPECT_EQ(data_.densities[0], 1.5);
  EXPECT_EQ(data_.modified, 1);
  EXPECT_EQ(Cells(3, 9, 52), "番号  比露光量[J/㎡]  露光量対数    写真濃度");
  EXPECT_EQ(Cells(2, 1, 54), std::string(6, ' ') + std::string(48, '-'));
}

TEST_F(DataEntryTest, EditWithoutChangeKeepsOrderAndParameters) {
  const DataSet before = data_;
  // Leaving the memo and the table with no edit keeps the unsorted order, the parameters and
  // modified at 0.
  ASSERT_TRUE(Edit("{UP}{RET}{ESC}"));
  EXPECT_EQ(data_, before);
}

TEST_F(DataEntryTest, EditedTableIsSortedAndParametersCleared) {
  // The cursor starts on row 1, which holds exposure 8 with density 0.3, and .35 replaces that
  // density. After the sort by exposure, that pair lands at index 2 and 2 moves to index 0.
  ASSERT_TRUE(Edit("{UP}{RET}{CLR}.35{RET}{ESC}"));
  EXPECT_EQ(data_.exposures[0], 2.0);
  EXPECT_EQ(data_.exposures[2], 8.0);
  EXPECT_EQ(data_.densities[2], 0.35);
  EXPECT_FALSE(data_.parameters.Computed());
  EXPECT_EQ(data_.modified, 1);
  EXPECT_EQ(data_.pointCount, 3);
}

TEST_F(DataEntryTest, EscInTheMemoSkipsTheTable) {
  const DataSet before = data_;
  // ESC in the memo returns before the table is ever shown.
  ASSERT_TRUE(Edit("{ESC}"));
  EXPECT_EQ(data_, before);
}

}  // namespace
}  // namespace tonark
