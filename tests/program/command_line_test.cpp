// The tonark binary's command line, end to end: help, version, refusals,
// and the home created on first start.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tonark-program-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Runs tonark in the test's folder with $TONARK_HOME pointing into it.
  Outcome Tonark(const std::vector<std::string>& arguments) {
    std::string command = "cd " + Quote(folder_.string()) + " && TONARK_HOME=" +
                          Quote((folder_ / "home").string()) + " " + Quote(TONARK_BINARY);
    for (const auto& argument : arguments) command += " " + Quote(argument);
    command += " >" + Quote((folder_ / "out").string()) + " 2>" + Quote((folder_ / "err").string());
    command += " </dev/null";
    int raw = std::system(command.c_str());
    Outcome run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = Slurp(folder_ / "out");
    run.err = Slurp(folder_ / "err");
    return run;
  }

  std::filesystem::path folder_;
};

TEST_F(CommandLineTest, HelpListsEveryOptionAndTheKeys) {
  Outcome run = Tonark({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  for (const char* word : {"usage: tonark [COLOUR [STYLE]]", "--headless", "--keys", "--dump",
                           "--png", "--scale", "--home", "--drive", "--com", "--printer",
                           "--version", "tonark fit", "tonark report", "--json", "ROLL UP",
                           "HELP", "COPY"}) {
    EXPECT_NE(run.out.find(word), std::string::npos) << word;
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ / "home"));  // help touches nothing
}

TEST_F(CommandLineTest, Version) {
  Outcome run = Tonark({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.rfind("tonark ", 0), 0u);
}

TEST_F(CommandLineTest, BadCommandLinesFailWithAMessage) {
  struct Case {
    std::vector<std::string> arguments;
    std::string says;
  } cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--scale", "0"}, "--scale 0"},
      {{"--drive", "E=/tmp"}, "the next one is D:"},
      {{"--json"}, "--json belongs to"},
      {{"fit"}, "needs a data file"},
      {{"--headless", "--drive", "D=/no/such/folder"}, "/no/such/folder does not exist"},
  };
  for (const auto& c : cases) {
    Outcome run = Tonark(c.arguments);
    EXPECT_NE(run.status, 0) << c.arguments[0];
    EXPECT_EQ(run.out, "") << c.arguments[0];
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

TEST_F(CommandLineTest, AHomeThatCannotBeMadeIsRefused) {
  std::ofstream(folder_ / "file") << "x";
  Outcome run = Tonark({"--home", (folder_ / "file" / "home").string(), "report", "X.TNK"});
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("cannot use"), std::string::npos) << run.err;
}

TEST_F(CommandLineTest, TheHomeIsCreatedOnFirstStart) {
  // A batch command on a missing file fails, but only after the start-up has
  // made the home.
  Outcome run = Tonark({"report", "MISSING.TNK"});
  EXPECT_NE(run.status, 0);
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "home"));
  Tonark({"--home", (folder_ / "other").string(), "report", "MISSING.TNK"});
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "other"));
}

}  // namespace
