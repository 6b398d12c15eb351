// The README's first measurement, key for key (docs/first-measurement.keys):
// a 16-step wedge typed in the √2 mode, fitted, saved, reported and plotted.
// When this test fails, the README's walkthrough no longer works as written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "datadialog/data_file_io.h"
#include "format/sjis.h"
#include "program/program_run.h"

namespace tonark {
namespace {

class Walkthrough : public testing::ProgramFolder {};

TEST_F(Walkthrough, TheFirstMeasurementOfTheReadmeWorksAsWritten) {
  const std::filesystem::path keys =
      std::filesystem::path(TONARK_SOURCE_DIR) / "docs" / "first-measurement.keys";
  testing::ProgramRun run = Tonark({"--headless", "--keys", keys.string(), "--dump",
                                    (folder_ / "dump.txt").string()});
  ASSERT_EQ(run.status, 0) << run.err;

  DataSet saved;
  ASSERT_TRUE(ReadDataFileAt(saved, folder_ / "FP4TEST.TNK").ok());
  EXPECT_EQ(saved.pointCount, 16);
  EXPECT_EQ(saved.fitStatus, 0);
  EXPECT_TRUE(saved.ParametersComputed());
  EXPECT_DOUBLE_EQ(saved.exposures[0], 2.0);
  EXPECT_DOUBLE_EQ(saved.densities[15], 1.8);
  EXPECT_DOUBLE_EQ(saved.fogDensity, 0.08);

  // The run ends on the plot menu, with the file's name on the status line.
  std::string dump = testing::SlurpFile(folder_ / "dump.txt");
  EXPECT_NE(dump.find("FP4TEST.TNK"), std::string::npos);
  EXPECT_NE(dump.find("特性曲線"), std::string::npos);
}

}  // namespace
}  // namespace tonark
