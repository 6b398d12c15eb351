// tonark import --force in a folder where a data file's name is a symbolic
// link: the link is not followed, and nothing of the table is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "program/program_run.h"

namespace tonark {
namespace {

namespace fs = std::filesystem;

class ImportLinks : public testing::ProgramFolder {};

TEST_F(ImportLinks, ALinkInTheOutputFolderIsNeverWrittenThrough) {
  struct Case {
    const char* what;
    bool dangling;
  };
  const Case cases[] = {{"a link to a file of the user's", false}, {"a link to nowhere", true}};
  for (const Case& c : cases) {
    const fs::path out = folder_ / (c.dangling ? "out2" : "out1");
    fs::create_directory(out);
    std::ofstream(folder_ / "t.csv") << "He,4 min,5.5 min\n0,0.1,0.2\n0.15,0.3,0.4\n";
    const fs::path victim = folder_ / (c.dangling ? "nowhere.txt" : "victim.txt");
    if (!c.dangling) std::ofstream(victim) << "keep me";
    fs::create_symlink(victim, out / "5_5MIN.TNK");
    const testing::ProgramRun run =
        Tonark({"import", "t.csv", "-o", out.filename().string(), "--force"});
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_NE(run.err.find("is a symbolic link"), std::string::npos) << c.what << run.err;
    EXPECT_EQ(fs::exists(victim), !c.dangling) << c.what;
    if (!c.dangling) {
      EXPECT_EQ(testing::SlurpFile(victim), "keep me");
    }
    EXPECT_TRUE(fs::is_symlink(out / "5_5MIN.TNK")) << c.what;
    EXPECT_FALSE(fs::exists(out / "4MIN.TNK")) << c.what << ": nothing of the table is written";
  }
}

}  // namespace
}  // namespace tonark
