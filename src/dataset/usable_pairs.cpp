/*
 * Tests each pair of a data set against fixed exposure and density limits, and reports the first
 * pair that fails, numbered from 1.
 */
#include "dataset/usable_pairs.h"

#include <algorithm>
#include <cmath>

namespace tonark {
namespace {

constexpr double kLargestExposure = 1.0e9;
constexpr double kSmallestExposure = 1.0e-9;  // log exposure -9
constexpr double kLargestDensity = 6.0;

}  // namespace

// Written so that a NaN fails each test.
bool UsableExposure(double exposure) {
  return exposure >= kSmallestExposure && exposure <= kLargestExposure;
}
bool UsableDensity(double density) { return density >= 0.0 && density <= kLargestDensity; }

UnusablePair FindUnusablePair(const DataSet& data) {
  // A negative count checks nothing, and one above kMaxPairs checks only kMaxPairs pairs.
  const int count = std::clamp(data.pointCount, 0, kMaxPairs);
  for (int i = 0; i < count; ++i) {
    const double exposure = data.exposures[static_cast<std::size_t>(i)];
    const double density = data.densities[static_cast<std::size_t>(i)];
    // The exposure is tested first, so a pair with both values bad reports its exposure.
    if (!UsableExposure(exposure)) return {i + 1, true};
    if (!UsableDensity(density)) return {i + 1, false};
  }
  return {};
}

}  // namespace tonark
