#include "platform/backend/run_headless.h"

#include <cstdio>
#include <fstream>
#include <optional>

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

// Passes everything to the back end that shows the machine, and writes the
// text dump of each screen it is given to show: a message that stands only
// for the length of its beep is in the trace although the final dump no
// longer shows it.
class TracingBackend : public Backend {
 public:
  TracingBackend(Backend& shown, std::ofstream& out) : shown_(shown), out_(out) {}

  void Present(const MachineState& state) override {
    ++screens_;
    out_ << "@@ screen " << screens_ << ", " << shown_.Now_ms() << " ms\n" << TextDump(state);
    out_.flush();
    shown_.Present(state);
  }
  InputStatus CollectInput(InputNeed need, std::vector<KeyEvent>& events) override {
    return shown_.CollectInput(need, events);
  }
  void Sound(bool on) override { shown_.Sound(on); }
  void Sleep(int ms) override { shown_.Sleep(ms); }
  std::int64_t Now_ms() override { return shown_.Now_ms(); }
  int TimeOfDaySeconds() override { return shown_.TimeOfDaySeconds(); }
  bool HasMouse() override { return shown_.HasMouse(); }

 private:
  Backend& shown_;
  std::ofstream& out_;
  int screens_ = 0;
};

}  // namespace

int RunWithBackend(Backend& backend, const RunOptions& options, const std::function<int()>& body) {
  std::ofstream trace;
  std::optional<TracingBackend> tracing;
  if (!options.traceFile.empty()) {
    trace.open(options.traceFile, std::ios::binary | std::ios::trunc);
    if (!trace) {
      std::fprintf(stderr, "tonark: cannot write the screen trace %s\n",
                   options.traceFile.c_str());
      return 2;
    }
    tracing.emplace(backend, trace);
  }
  Backend* previous = Machine().backend;
  SetBackend(tracing ? static_cast<Backend*>(&*tracing) : &backend);
  int status = 0;
  try {
    status = body();
  } catch (const InputEnded&) {
    // The key script is used up or the window was closed: a normal end.
    status = 0;
  }
  if (!WriteResults(options) && status == 0) status = 2;
  if (trace.is_open() && !trace && status == 0) {
    std::fprintf(stderr, "tonark: cannot write the screen trace %s\n", options.traceFile.c_str());
    status = 2;
  }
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
