#include "model/contrast_measures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/characteristic_model.h"
#include "model/measured_pairs.h"

namespace tonark {
namespace {

constexpr double kLogTolerance = 1e-10;
constexpr int kHalvings = 200;  // the tolerance ends them long before
// The CI meter's arcs, and the distance of the two points it reads.
constexpr double kInnerArc = 0.2;
constexpr double kOuterArc = 2.2;
// The angles of the meter's line that are tried, in steps of a quarter degree
// from the first: below it the two points lie within 0.002 of the base, in
// the reading noise.
constexpr double kFirstAngle = 0.5 * std::numbers::pi / 180.0;
constexpr double kAngleStep = 0.25 * std::numbers::pi / 180.0;
constexpr double kAngleTolerance = 1e-12;
// G-bar: from 0.1 above the base over 1.5 in log E.
constexpr double kGBarRise = 0.1;
constexpr double kGBarSpan = 1.5;

// How far the two points where a line at `angle` from a centre on the base
// meets the arcs lie apart in log E, less the line's own 2.0 cos(angle): 0
// where the line through both points passes the centre; nothing where a
// point is off the stretch.
std::optional<double> MeterGap(const CurveStretch& curve, double base, double angle) {
  const std::optional<double> inner = LogExposureAtDensity(curve, base + kInnerArc * std::sin(angle));
  if (!inner) return std::nullopt;
  const std::optional<double> outer = LogExposureAtDensity(curve, base + kOuterArc * std::sin(angle));
  if (!outer) return std::nullopt;
  return (*outer - *inner) - (kOuterArc - kInnerArc) * std::cos(angle);
}

// The angle in (low, high) where the gap changes sign.
double AngleOfZeroGap(const CurveStretch& curve, double base, double low, double lowGap,
                      double high) {
  for (int k = 0; k < kHalvings && high - low > kAngleTolerance; ++k) {
    const double middle = (low + high) / 2.0;
    const std::optional<double> gap = MeterGap(curve, base, middle);
    if (!gap) return middle;  // cannot happen between two angles with points
    if ((*gap < 0.0) == (lowGap < 0.0)) {
      low = middle;
      lowGap = *gap;
    } else {
      high = middle;
    }
  }
  return (low + high) / 2.0;
}

}  // namespace

CurveStretch ModelStretch(const ModelParameters& parameters, double lowExposure,
                          double highExposure) {
  return {[](const void* curve, double logExposure) {
            return ModelDensity(std::pow(10.0, logExposure),
                                *static_cast<const ModelParameters*>(curve));
          },
          &parameters, std::log10(lowExposure), std::log10(highExposure)};
}

std::optional<double> LogExposureAtDensity(const CurveStretch& curve, double density) {
  double low = curve.lowLog;
  double high = curve.highLog;
  if (!(low < high)) return std::nullopt;
  const double atLow = curve.Density(low) - density;
  const double atHigh = curve.Density(high) - density;
  if (!std::isfinite(atLow) || !std::isfinite(atHigh) || atLow * atHigh > 0.0) return std::nullopt;
  if (atLow == 0.0) return low;
  if (atHigh == 0.0) return high;
  for (int k = 0; k < kHalvings && high - low > kLogTolerance; ++k) {
    const double middle = (low + high) / 2.0;
    const double atMiddle = curve.Density(middle) - density;
    if ((atMiddle < 0.0) == (atLow < 0.0)) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return (low + high) / 2.0;
}

std::optional<double> ContrastIndex(const CurveStretch& curve, double base) {
  if (!(curve.lowLog < curve.highLog) || !(curve.Density(curve.highLog) > curve.Density(curve.lowLog))) {
    return std::nullopt;
  }
  // The meter is slid along the base until its line through the two points
  // meets the centre. Going up in angle, the gap turns from negative (the
  // curve is steeper than the line) to positive at the angle wanted; a curve
  // whose toe is softer than any line has only the opposite turn, taken when
  // there is no other.
  std::optional<double> rising;
  std::optional<double> falling;
  std::optional<double> previousGap;
  double previousAngle = 0.0;
  for (double angle = kFirstAngle; angle < std::numbers::pi / 2.0 && !rising; angle += kAngleStep) {
    const std::optional<double> gap = MeterGap(curve, base, angle);
    if (gap && previousGap && (*gap >= 0.0) != (*previousGap >= 0.0)) {
      const double root = AngleOfZeroGap(curve, base, previousAngle, *previousGap, angle);
      if (*previousGap < 0.0) {
        rising = root;
      } else if (!falling) {
        falling = root;
      }
    }
    previousGap = gap;
    previousAngle = angle;
  }
  const std::optional<double> angle = rising ? rising : falling;
  if (!angle) return std::nullopt;
  // The slope through the two points the curve gives at that angle.
  const std::optional<double> inner = LogExposureAtDensity(curve, base + kInnerArc * std::sin(*angle));
  const std::optional<double> outer = LogExposureAtDensity(curve, base + kOuterArc * std::sin(*angle));
  if (!inner || !outer || !(*outer > *inner)) return std::nullopt;
  return (curve.Density(*outer) - curve.Density(*inner)) / (*outer - *inner);
}

std::optional<double> GBar(const CurveStretch& curve, double base) {
  const std::optional<double> start = LogExposureAtDensity(curve, base + kGBarRise);
  if (!start) return std::nullopt;
  const double end = *start + kGBarSpan;
  if (end > curve.highLog + kLogTolerance) return std::nullopt;
  return (curve.Density(end) - curve.Density(*start)) / kGBarSpan;
}

ContrastFigures ComputeContrastFigures(std::span<const double> exposures, int pointCount,
                                       const ModelParameters& parameters, double fogDensity) {
  ContrastFigures figures;
  figures.base = ReferenceLevelsOf(parameters, fogDensity, {}).base;
  const int held = static_cast<int>(std::min(exposures.size(), static_cast<std::size_t>(kMaxPairs)));
  const int n = std::clamp(pointCount, 0, held);
  if (n < 2 || !parameters.Computed()) return figures;
  const double low = exposures[0];
  const double high = exposures[static_cast<std::size_t>(n - 1)];
  if (!(low > 0.0 && high > low) || !std::isfinite(high)) return figures;
  const CurveStretch curve = ModelStretch(parameters, low, high);
  figures.contrastIndex = ContrastIndex(curve, figures.base);
  figures.gBar = GBar(curve, figures.base);
  return figures;
}

}  // namespace tonark
