// A tool built beside the program (the virtual plotter, the virtual
// densitometer) started as a process of its own beside a program test.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace tonark::testing {

// The files a tool's standard streams are opened on; "" leaves a stream as
// the test's own.
struct ToolStreams {
  std::string input;
  std::string output;
  std::string errors;
};

// Starts the tool `name` from the program's build folder with `arguments`.
// False, with pid -1, when it cannot be started.
inline bool SpawnTool(const std::string& name, const std::vector<std::string>& arguments,
                      const ToolStreams& streams, pid_t& pid) {
  const std::string tool = (std::filesystem::path(TONARK_BINARY).parent_path() / name).string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!streams.input.empty()) {
    posix_spawn_file_actions_addopen(&actions, 0, streams.input.c_str(), O_RDONLY, 0);
  }
  const int written = O_WRONLY | O_CREAT | O_TRUNC;
  if (!streams.output.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, streams.output.c_str(), written, 0644);
  }
  if (!streams.errors.empty()) {
    posix_spawn_file_actions_addopen(&actions, 2, streams.errors.c_str(), written, 0644);
  }
  std::vector<std::string> words = {tool};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const int failed = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) pid = -1;
  return failed == 0;
}

}  // namespace tonark::testing
