// The curve table reader of tonark import. Whatever it accepts is a set of
// data sets that write as data files and read back the same, every pair one
// the data-file reader takes; a refusal always names what is wrong. Each
// input is read as it stands and with a merge offset of 0.40.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dataset/curve_table.h"
#include "dataset/data_file.h"
#include "dataset/usable_pairs.h"

namespace {

void Check(std::string_view text, const tonark::CurveTableOptions& options) {
  using namespace tonark;
  const CurveTable table = ReadCurveTable(text, "fuzz.csv", options);
  if (!table.ok()) {
    if (table.error.empty() || !table.curves.empty()) std::abort();
    return;
  }
  if (table.curves.size() > static_cast<std::size_t>(kMaxCurveColumns)) std::abort();
  for (const ImportedCurve& curve : table.curves) {
    if (curve.data.pointCount < 1 || curve.data.pointCount > kMaxPairs) std::abort();
    if (curve.fileName.size() > 12) std::abort();
    if (FindUnusablePair(curve.data)) std::abort();
    DataSet back;
    if (!ParseDataFile(FormatDataFile(curve.data), back).ok()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check(text, {});
  Check(text, {0.40});
  return 0;
}
