// The virtual densitometer (tools/densitometer) started beside a program
// test: it prints its device path into `folder`/device.txt and its log into
// `folder`/densitometer.log.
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

// Starts the densitometer on `table` with `options` (with `table` "-" its
// input is the file stdin.txt of `folder`) and waits until it has sent every
// reading, so that they all wait on the line when the program looks. The
// device path it prints, or "" (and pid -1) when it cannot be started.
inline std::string StartVirtualDensitometer(const std::filesystem::path& folder,
                                            const std::filesystem::path& table,
                                            const std::vector<std::string>& options,
                                            pid_t& pid) {
  const std::string tool =
      (std::filesystem::path(TONARK_BINARY).parent_path() / "tonark_virtual_densitometer")
          .string();
  const std::string printed = (folder / "device.txt").string();
  const std::string log = (folder / "densitometer.log").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string input = (folder / "stdin.txt").string();
  if (table == "-") posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  std::vector<std::string> words = {tool};
  words.insert(words.end(), options.begin(), options.end());
  words.push_back(table.string());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const int failed = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    pid = -1;
    return "";
  }
  for (int tries = 0; tries < 1000; ++tries) {
    const std::string device = SlurpFile(printed);
    if (device.ends_with("\n") && SlurpFile(log).find("readings sent") != std::string::npos) {
      return device.substr(0, device.size() - 1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return "";
}

}  // namespace tonark::testing
