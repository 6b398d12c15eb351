#include "platform/backend/run_headless.h"

#include <cstdio>
#include <fstream>

#include "platform/backend.h"
#include "platform/backend/headless.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/text_dump.h"

namespace tonark {
namespace {

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

// Writes the dump and the picture of the screen as it stands; false if one
// of them could not be written (reported on stderr).
bool WriteResults(const RunOptions& options) {
  bool ok = true;
  if (!options.dumpFile.empty() && !WriteFile(options.dumpFile, TextDump(Machine()))) {
    std::fprintf(stderr, "tonark: cannot write the screen dump %s\n", options.dumpFile.c_str());
    ok = false;
  }
  if (!options.pngFile.empty()) {
    if (!options.writePng) {
      std::fprintf(stderr, "tonark: no picture writer for %s\n", options.pngFile.c_str());
      ok = false;
    } else if (!options.writePng(Machine(), options.pngFile)) {
      std::fprintf(stderr, "tonark: cannot write the picture %s\n", options.pngFile.c_str());
      ok = false;
    }
  }
  return ok;
}

}  // namespace

int RunWithBackend(Backend& backend, const RunOptions& options, const std::function<int()>& body) {
  Backend* previous = Machine().backend;
  SetBackend(&backend);
  int status = 0;
  try {
    status = body();
  } catch (const InputEnded&) {
    // The key script is used up or the window was closed: a normal end.
    status = 0;
  }
  if (!WriteResults(options) && status == 0) status = 2;
  SetBackend(previous);
  return status;
}

int RunHeadless(const RunOptions& options, const std::function<int()>& body) {
  std::vector<KeyScriptStep> steps;
  if (!options.keysFile.empty() && !LoadKeyScriptFile(options.keysFile, steps)) return 2;
  HeadlessBackend backend(std::move(steps));
  return RunWithBackend(backend, options, body);
}

}  // namespace tonark
