// The virtual plotter (tools/plotter) started beside a program test: its
// standard output (the device path it prints) goes to `printed`, its
// standard error to `log` when one is named.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "program/program_run.h"
#include "program/tool_spawn.h"

namespace tonark::testing {

// Starts the plotter drawing into `out` with `options`; the device path it
// prints, or "" (and pid -1) when it cannot be started or says nothing.
inline std::string StartVirtualPlotter(const std::string& out, const std::string& printed,
                                       const std::string& log,
                                       const std::vector<std::string>& options, pid_t& pid) {
  std::filesystem::remove(printed);
  std::vector<std::string> arguments = {"--out", out};
  arguments.insert(arguments.end(), options.begin(), options.end());
  if (!SpawnTool("tonark_virtual_plotter", arguments, {"", printed, log}, pid)) return "";
  for (int tries = 0; tries < 500; ++tries) {
    const std::string text = SlurpFile(printed);
    if (text.ends_with("\n")) return text.substr(0, text.size() - 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return "";
}

}  // namespace tonark::testing
