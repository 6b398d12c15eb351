// The virtual plotter (tools/plotter) started beside a program test: its
// standard output (the device path it prints) goes to `printed`, its
// standard error to `log` when one is named.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "program/program_run.h"

extern char** environ;

namespace tonark::testing {

// Starts the plotter drawing into `out` with `options`; the device path it
// prints, or "" (and pid -1) when it cannot be started or says nothing.
inline std::string StartVirtualPlotter(const std::string& out, const std::string& printed,
                                       const std::string& log,
                                       const std::vector<std::string>& options, pid_t& pid) {
  const std::string tool =
      (std::filesystem::path(TONARK_BINARY).parent_path() / "tonark_virtual_plotter").string();
  std::filesystem::remove(printed);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  if (!log.empty()) {
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  std::vector<std::string> words = {tool, "--out", out};
  words.insert(words.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const int failed = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    pid = -1;
    return "";
  }
  for (int tries = 0; tries < 500; ++tries) {
    const std::string text = SlurpFile(printed);
    if (text.ends_with("\n")) return text.substr(0, text.size() - 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return "";
}

}  // namespace tonark::testing
