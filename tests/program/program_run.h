// Runs the tonark binary in a folder of its own and collects what it did.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tonark::testing {

struct ProgramRun {
  int status = -1;  // exit status; -1 when the program did not exit normally
  std::string out;
  std::string err;
};

inline std::string SlurpFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A shell word that stands for `text` exactly.
inline std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs `command` (a shell command line) with stdout and stderr caught in
// files of `folder`. The program's screens are Japanese there unless the
// command asks for English (--language en, or a locale of its own).
inline ProgramRun RunShell(const std::string& command, const std::filesystem::path& folder) {
  std::string full = "export LC_ALL=ja_JP.UTF-8; " + command + " >" + ShellQuote((folder / "stdout").string()) + " 2>" +
                     ShellQuote((folder / "stderr").string()) + " </dev/null";
  int raw = std::system(full.c_str());
  ProgramRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = SlurpFile(folder / "stdout");
  run.err = SlurpFile(folder / "stderr");
  return run;
}

// A fresh temporary folder with a home folder for the program in it.
class ProgramFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tonark-batch-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::filesystem::create_directory(folder_ / "home");
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // tonark with `arguments`, started in the folder, its home in home/, in
  // the environment settings of `locale_` (a Japanese locale unless a test
  // says otherwise, so that the help is the same wherever the tests run).
  ProgramRun Tonark(const std::vector<std::string>& arguments) {
    std::string command = "cd " + ShellQuote(folder_.string()) + " && " + locale_ + " " +
                          ShellQuote(TONARK_BINARY) +
                          " --home " + ShellQuote((folder_ / "home").string());
    for (const auto& argument : arguments) command += " " + ShellQuote(argument);
    return RunShell(command, folder_);
  }

  std::filesystem::path folder_;
  std::string locale_ = "LC_ALL=ja_JP.UTF-8";
};

}  // namespace tonark::testing
