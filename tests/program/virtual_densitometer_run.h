// The virtual densitometer (tools/densitometer) started beside a program
// test: it prints its device path into `folder`/device.txt and its log into
// `folder`/densitometer.log.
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

// Starts the densitometer on `table` with `options` (with `table` "-" its
// input is the file stdin.txt of `folder`) and waits until it has sent every
// reading, so that they all wait on the line when the program looks. The
// device path it prints, or "" (and pid -1) when it cannot be started.
inline std::string StartVirtualDensitometer(const std::filesystem::path& folder,
                                            const std::filesystem::path& table,
                                            const std::vector<std::string>& options,
                                            pid_t& pid) {
  const std::string printed = (folder / "device.txt").string();
  const std::string log = (folder / "densitometer.log").string();
  std::vector<std::string> arguments = options;
  arguments.push_back(table.string());
  const ToolStreams streams = {table == "-" ? (folder / "stdin.txt").string() : "", printed, log};
  if (!SpawnTool("tonark_virtual_densitometer", arguments, streams, pid)) return "";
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
