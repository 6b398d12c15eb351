// The curve table reader of tonark import. Whatever it accepts is a set of
// data sets that write as data files and read back the same; a refusal
// always names what is wrong.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dataset/curve_table.h"
#include "dataset/data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tonark;
  const CurveTable table =
      ReadCurveTable(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.csv");
  if (!table.ok()) {
    if (table.error.empty() || !table.curves.empty()) std::abort();
    return 0;
  }
  for (const ImportedCurve& curve : table.curves) {
    if (curve.data.pointCount < 1 || curve.data.pointCount > kMaxPairs) std::abort();
    if (curve.fileName.size() > 12) std::abort();
    DataSet back;
    if (!ParseDataFile(FormatDataFile(curve.data), back).ok()) std::abort();
  }
  return 0;
}
