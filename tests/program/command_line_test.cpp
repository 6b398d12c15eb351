// The tonark binary's command line, end to end: help, version, refusals,
// and the home created on first start.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program/program_run.h"

namespace {

using tonark::testing::ProgramRun;
using tonark::testing::RunShell;
using tonark::testing::ShellQuote;

// Each test gets its own fresh folder under the system temp directory and deletes it afterwards.
// The program's home and any relative files it writes land in that folder.
class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in the buffer in place, so after the call `pattern` holds the
    // name of the folder it created.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tonark-program-XXXXXX").string();
    // A failed ASSERT inside SetUp ends the test before its body runs, so no test runs without its
    // folder.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  // remove_all also deletes whatever the program made inside, such as the home folder and saved
  // data files.
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Runs tonark in the test's folder with $TONARK_HOME pointing into it
  // (the home is not made beforehand: the program's start makes it).
  ProgramRun Tonark(const std::vector<std::string>& arguments) {
    // Each word goes through ShellQuote, so paths with spaces or shell characters arrive as single
    // arguments. The TONARK_HOME assignment applies only to this one command. The cd makes names
    // such as X.TNK resolve in the folder.
    std::string command = "cd " + ShellQuote(folder_.string()) + " && TONARK_HOME=" +
                          ShellQuote((folder_ / "home").string()) + " " +
                          ShellQuote(TONARK_BINARY);
    // Arguments are appended in order, each quoted separately, so an empty string or a value like
    // "E=/tmp" reaches the program unchanged.
    for (const auto& argument : arguments) command += " " + ShellQuote(argument);
    return RunShell(command, folder_);
  }

  std::filesystem::path folder_;
};

TEST_F(CommandLineTest, HelpListsEveryOptionAndTheKeys) {
  ProgramRun run = Tonark({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  for (const char* word : {"usage: tonark [COLOUR [STYLE]]", "--headless", "--keys", "--dump",
                           "--png", "--scale", "--home", "--drive", "--com", "--printer",
                           "--version", "tonark fit", "tonark report", "--json", "ROLL UP",
                           "HELP", "COPY"}) {
    // Streaming the word into the failure message tells which expected text is missing from the
    // help output.
    EXPECT_NE(run.out.find(word), std::string::npos) << word;
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ / "home"));  // help touches nothing
}

TEST_F(CommandLineTest, Version) {
  ProgramRun run = Tonark({"--version"});
  EXPECT_EQ(run.status, 0);
  // rfind with position 0 can only match at the very start, so this checks that the output begins
  // with "tonark ".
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
  // Each bad command line must fail with a non-zero status and print nothing on stdout; the
  // failure message names the case by its first argument.
  for (const auto& c : cases) {
    ProgramRun run = Tonark(c.arguments);
    EXPECT_NE(run.status, 0) << c.arguments[0];
    EXPECT_EQ(run.out, "") << c.arguments[0];
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

TEST_F(CommandLineTest, AHomeThatCannotBeMadeIsRefused) {
  // A regular file named "file" is created, so the home asked for beneath it cannot be created
  // because its parent is not a folder.
  std::ofstream(folder_ / "file") << "x";
  ProgramRun run = Tonark({"--home", (folder_ / "file" / "home").string(), "report", "X.TNK"});
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("cannot use"), std::string::npos) << run.err;
}

TEST_F(CommandLineTest, TheHomeIsCreatedOnFirstStart) {
  // A batch command on a missing file fails, but only after the start-up has
  // made the home.
  ProgramRun run = Tonark({"report", "MISSING.TNK"});
  EXPECT_NE(run.status, 0);
  // With no --home option, the start-up creates the home that TONARK_HOME names.
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "home"));
  // The status is ignored here; only the creation of the home given by --home, which wins over
  // TONARK_HOME, is checked.
  Tonark({"--home", (folder_ / "other").string(), "report", "MISSING.TNK"});
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "other"));
}

TEST_F(CommandLineTest, StartUpNumbersAreArgumentsNotOptions) {
  // An empty key script lets a headless run end at once with status 0, so any error would come
  // from the arguments alone.
  std::ofstream(folder_ / "keys.txt") << "";
  // Four forms of trailing start-up numbers, slash-joined, separate words, a single number and
  // none, must all be accepted without a complaint on stderr.
  for (const std::vector<std::string>& numbers :
       {std::vector<std::string>{"/3/1"}, {"3", "1"}, {"/4"}, {}}) {
    std::vector<std::string> arguments{"--headless", "--keys", (folder_ / "keys.txt").string()};
    arguments.insert(arguments.end(), numbers.begin(), numbers.end());
    ProgramRun run = Tonark(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
  }
}

// Without a display the window cannot open: the old program's two lines on
// missing graphics follow the screens' language, and the rest names
// --headless in both.
TEST_F(CommandLineTest, AWindowThatCannotOpenSaysSoInTheScreensLanguage) {
  std::ofstream(folder_ / "keys.txt") << "";
  struct Case {
    const char* language;
    const char* says;
    bool japanese;
  } cases[] = {
      {"ja", "このプログラムは拡張グラフィック機能を使用します.\n", true},
      {"en", "This program uses extended graphics functions.\n", false},
  };
  for (const Case& c : cases) {
    // env -u clears both display variables and SDL_VIDEODRIVER forces x11, so the window cannot
    // open whatever the machine offers.
    const std::string command =
        "cd " + ShellQuote(folder_.string()) + " && env -u DISPLAY -u WAYLAND_DISPLAY " +
        "SDL_VIDEODRIVER=x11 TONARK_HOME=" + ShellQuote((folder_ / "home").string()) + " " +
        ShellQuote(TONARK_BINARY) + " --language " + c.language + " --keys keys.txt";
    const ProgramRun run = RunShell(command, folder_);
    EXPECT_EQ(run.status, 1) << c.language << ": " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("tonark --headless"), std::string::npos) << run.err;
    bool high = false;
    // The cast matters because plain char may be signed, which would make high bytes negative.
    // Only the Japanese message may contain bytes of 0x80 or more; the English one must be plain
    // ASCII.
    for (char ch : run.err) high = high || static_cast<unsigned char>(ch) >= 0x80;
    EXPECT_EQ(high, c.japanese) << run.err;
  }
}

}  // namespace
