// Running the program on a back end, and ending it cleanly when its input
// ends (key script used up, window closed): the program's entry point calls
// one of these with the program's body.
#pragma once

#include <functional>
#include <string>

#include "platform/machine.h"

namespace tonark {

class Backend;

struct RunOptions {
  std::string keysFile;  // key script (required for headless)
  std::string dumpFile;  // text dump written at the end, if not empty
  std::string pngFile;   // picture written at the end, if not empty
  // Writes the picture of the screen as a PNG; returns false on failure.
  // Supplied by the window code (frame composition); without it --png fails.
  std::function<bool(const MachineState&, const std::string& path)> writePng;
  // Every screen the program shows, in order, as text dumps (each after a
  // line "@@ screen N, T ms"), if not empty.
  std::string traceFile;
};

// Runs body (the program, returning its exit status) with `backend`
// attached. When input ends, or body returns, the dump and the picture are
// written. Exit status: body's status, 0 when the input ended, 2 when a
// dump or picture could not be written.
int RunWithBackend(Backend& backend, const RunOptions& options, const std::function<int()>& body);

// Reads the key script, runs body on the headless back end. A script that
// cannot be read or parsed is reported on stderr and gives status 2.
int RunHeadless(const RunOptions& options, const std::function<int()>& body);

}  // namespace tonark
