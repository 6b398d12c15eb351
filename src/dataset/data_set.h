// The one in-memory record of the current experiment: measured pairs, memo,
// fitted parameters and the flags that tell the work functions what it holds.
#pragma once

#include <array>

#include "format/text.h"
#include "model/fit_method.h"
#include "model/fit_status.h"
#include "model/measured_pairs.h"
#include "model/model_parameters.h"

namespace tonark {

inline constexpr int kMemoLines = 7;
inline constexpr int kMemoLineBytes = 40;
inline constexpr int kFileNameBytes = 12;

using MemoLine = FixedText<kMemoLineBytes>;
using Memo = std::array<MemoLine, kMemoLines>;

// The 12-byte file name is all NUL bytes until the first load or save.
struct FileName {
  std::array<char, kFileNameBytes> bytes{};
  std::string_view view() const { return std::string_view(bytes.data(), bytes.size()); }
  void Assign(std::string_view name) {
    bytes.fill(' ');
    for (std::size_t i = 0; i < bytes.size() && i < name.size(); ++i) bytes[i] = name[i];
  }
  friend bool operator==(const FileName&, const FileName&) = default;
};

// True when the data hold work that no load or save has taken: marked
// modified, and holding pairs, a memo, a fog density or parameters (the
// empty data set of the start is marked modified too, but holds nothing).
inline bool HoldsUnsavedWork(int modified, int pointCount, const Memo& memo, double fogDensity,
                             const ModelParameters& parameters) {
  if (modified == 0) return false;
  bool memoWritten = false;
  for (const MemoLine& line : memo) memoWritten = memoWritten || !line.trimmed().empty();
  return pointCount > 0 || memoWritten || fogDensity != 0.0 || parameters.Computed();
}

struct DataSet {
  std::array<double, kMaxPairs> exposures{};  // relative exposures, never logarithms
  std::array<double, kMaxPairs> densities{};
  int pointCount = 0;
  ModelParameters parameters;
  double fogDensity = 0.0;
  Memo memo;
  int fitStatus = kFitNotConverged;
  // Which method gave the parameters; not stored in the data file, so a
  // loaded data set counts as fitted by the iteration.
  FitMethod fitMethod = FitMethod::kIteration;
  int modified = 1;  // 1 = changed since the last load or save
  FileName fileName;

  // Derived states, tested the same way everywhere.
  bool ParametersComputed() const { return parameters.amplitude != 0.0; }
  bool ParametersOnly() const { return exposures[0] == 0.0; }
  bool UnsavedWork() const {
    return HoldsUnsavedWork(modified, pointCount, memo, fogDensity, parameters);
  }

  // The start-up state of every field but the file name.
  void Reset() {
    FileName keep = fileName;
    *this = DataSet{};
    fileName = keep;
  }

  friend bool operator==(const DataSet&, const DataSet&) = default;
};

}  // namespace tonark
