// The .TNK reader. What it accepts must write back to bytes that read as the
// same data set.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dataset/data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tonark;
  DataSet first;
  const DataFileResult read =
      ParseDataFile(std::string_view(reinterpret_cast<const char*>(data), size), first);
  if (!read.ok()) return 0;
  DataSet second;
  if (!ParseDataFile(FormatDataFile(first), second).ok()) std::abort();
  if (FormatDataFile(second) != FormatDataFile(first)) std::abort();
  return 0;
}
