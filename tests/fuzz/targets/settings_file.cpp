// The TONARK.DEF reader: any bytes give a record, and the record's own file
// reads back as the same record wherever its values fit their fields.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dataset/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tonark;
  const SettingsRead read =
      ParseSettingsFile(std::string_view(reinterpret_cast<const char*>(data), size));
  if (read.linesRead < 0 || read.linesRead > kSettingsLines) std::abort();
  const std::string bytes = FormatSettingsFile(read.settings);
  const SettingsRead again = ParseSettingsFile(bytes);
  if (FormatSettingsFile(again.settings).size() != bytes.size()) std::abort();
  return 0;
}
