// The example data sets in samples/ and the measured fixture are exactly what
// the sample generator makes from the current fit.
#include <gtest/gtest.h>

#include "program/program_run.h"

namespace tonark {
namespace {

class Samples : public testing::ProgramFolder {};

TEST_F(Samples, TheCommittedFilesAreWhatTheGeneratorMakes) {
  const std::filesystem::path source = TONARK_SOURCE_DIR;
  const std::filesystem::path generator =
      std::filesystem::path(TONARK_BINARY).parent_path() / "tonark_make_samples";
  testing::ProgramRun run = testing::RunShell(
      testing::ShellQuote(generator.string()) + " " + testing::ShellQuote(folder_.string()) + " " +
          testing::ShellQuote((source / "tests/data/delta100-ddx-2017.csv").string()) +
          " '7.5 min' " + testing::ShellQuote((folder_ / "DELTA100.TNK").string()),
      folder_);
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* name : {"MEDICAL.TNK", "LOWCONT.TNK", "WEDGE21.TNK", "REPEAT.TNK", "PARAMS.TNK"}) {
    EXPECT_EQ(testing::SlurpFile(folder_ / name), testing::SlurpFile(source / "samples" / name))
        << name << " is out of date: run tonark_make_samples samples (see the README)";
  }
  EXPECT_EQ(testing::SlurpFile(folder_ / "DELTA100.TNK"),
            testing::SlurpFile(source / "tests/data/DELTA100.TNK"));
}

}  // namespace
}  // namespace tonark
