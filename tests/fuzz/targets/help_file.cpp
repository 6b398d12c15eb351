// TONARK.HLP: its index and the viewer paging through the section that each
// topic and menu item chooses, with the file's bytes as they come.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backend/headless.h"
#include "platform/dos/file_view.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "shell/program_state.h"
#include "ui/help_viewer.h"
#include "ui/ui_state.h"

namespace {

// A home folder of its own as drive A:, made once.
const std::string& Home() {
  static const std::string home = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "tonark-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  return home;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tonark;
  ResetProgramState();
  if (!ConfigureDrives(Home(), Home(), {}).empty()) std::abort();
  std::ofstream(Home() + "/TONARK.HLP", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  LoadHelpIndex("A:\\TONARK.HLP");
  for (int topic = kHelpMainMenu; topic <= kHelpSettingsMenu; ++topic) {
    for (int item = 1; item <= 11; ++item) {
      Ui().rememberedMenuItem = item;
      const HelpSection section = FindHelpSection(topic);
      if (section.count < 0 || section.first < 1) std::abort();
    }
  }
  static const KeyScriptParse script = ParseKeyScript("{DOWN*3}{ROLLUP}{ROLLUP}{UP}{ROLLDOWN}{ESC}");
  for (int item : {1, 11}) {
    Ui().rememberedMenuItem = item;
    // Each viewer starts with no key held: the ESC that closed the last one
    // is never released by its script, and the next ReadKey would wait for
    // that release.
    Machine().keyboard = KeyboardState{};
    HeadlessBackend backend(script.steps);
    SetBackend(&backend);
    try {
      ShowHelp("A:\\TONARK.HLP", kHelpMainMenu);
    } catch (const InputEnded&) {
    }
    SetBackend(nullptr);
  }
  return 0;
}
