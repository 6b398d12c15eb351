// The TONARK.DEF reader: any bytes give a record whose values are all in
// range, and the record's own file reads back whole as the same bytes.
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
  // The program's own file reads back whole, every value in its range, and
  // writes again as the same bytes.
  if (again.Damaged() || again.linesRead != kSettingsLines) std::abort();
  if (!(UsableSettings(again.settings) == again.settings)) std::abort();
  if (FormatSettingsFile(again.settings) != bytes) std::abort();
  return 0;
}
