// TONARK.DEF in the program directory: read at start-up and by the batch
// commands, replaced all or nothing when the settings are written.
#include "settings/settings_file_io.h"

#include "dataset/settings_file.h"
#include "platform/dos/whole_file.h"
#include "platform/ports/hard_copy.h"

namespace tonark {

void ReadSettingsFile(std::string_view programDirectory, SettingsRecord& settings) {
  // A settings file is 19 short lines; a huge file of that name is not one.
  constexpr std::size_t kMaxSettingsBytes = 64 * 1024;
  FileBytes file = ReadWholeFile(SettingsPath(programDirectory), kMaxSettingsBytes);
  settings = file.error == 0 ? ParseSettingsFile(file.bytes).settings : SettingsRecord{};
  // The screen hard copy speaks the printer family chosen in the settings.
  SetPrinterModel(settings.printerModel);
}

int WriteSettingsFile(std::string_view programDirectory, const SettingsRecord& settings) {
  return WriteWholeFile(SettingsPath(programDirectory), FormatSettingsFile(settings));
}

}  // namespace tonark
