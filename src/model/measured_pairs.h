// Limits shared by the fit and the derived quantities, and the guard that
// keeps every loop over the pairs inside the arrays it was given.
#pragma once

#include <algorithm>
#include <span>

namespace tonark {

inline constexpr int kMaxPairs = 50;       // slots of a data set
inline constexpr int kMinimumPairs = 9;    // eight parameters need at least nine pairs
inline constexpr int kParameterCount = 8;  // what the standard deviation's degrees of freedom lose

// pointCount limited to what the arrays hold (and to the 50 slots), never
// below 0: a damaged count must not read past the data.
inline int UsablePairCount(std::span<const double> exposures, std::span<const double> densities,
                           int pointCount) {
  const int held = static_cast<int>(std::min({exposures.size(), densities.size(),
                                              static_cast<std::size_t>(kMaxPairs)}));
  return std::clamp(pointCount, 0, held);
}

}  // namespace tonark
