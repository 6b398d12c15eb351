// Contrast figures that film testers read off a characteristic curve, each on
// the smooth curve rather than the readings: the contrast index (CI), the
// G-bar, gamma and the average gradient. All are slopes against log10 E.
//
// Both CI and G-bar start from the base-plus-fog level: the caller passes it
// (the figures of a data set take the same base as the speed and the average
// gradient, see ReferenceLevelsOf).
#pragma once

#include <optional>
#include <span>

#include "model/derived_quantities.h"
#include "model/model_parameters.h"

namespace tonark {

// A characteristic curve as density over log10 exposure, rising (or at
// least not falling) over [lowLog, highLog], the stretch it is trusted on:
// densityOf(curve, log10 E).
struct CurveStretch {
  double (*densityOf)(const void* curve, double logExposure) = nullptr;
  const void* curve = nullptr;
  double lowLog = 0.0;
  double highLog = 0.0;
  double Density(double logExposure) const { return densityOf(curve, logExposure); }
};

// The model's curve over the measured exposures [lowExposure, highExposure]
// (both above 0); it refers to `parameters`, which must outlive it.
CurveStretch ModelStretch(const ModelParameters& parameters, double lowExposure,
                          double highExposure);

// The log exposure in [lowLog, highLog] at which the curve reaches `density`
// (bisection to 1e-10 in log E); nothing when it does not cross it there.
std::optional<double> LogExposureAtDensity(const CurveStretch& curve, double density);

// The contrast index as the CI meter measures it: a centre on the base level
// and the arcs of radius 0.2 and 2.2 around it (log E and density in the same
// units) meet the curve at two points 2.0 apart, that is on one straight line
// through the centre; CI is the slope of that line. Nothing when no such pair
// of points lies on the stretch (a curve that never gets 2.2 sin(angle) above
// the base, a falling curve).
std::optional<double> ContrastIndex(const CurveStretch& curve, double base);

// G-bar: the slope from the point 0.1 above the base to the point 1.5 log E
// further along the curve; nothing when either lies off the stretch.
std::optional<double> GBar(const CurveStretch& curve, double base);

// CI and G-bar of a fitted data set, on the model's curve over the measured
// exposures (first to last, the table being sorted), from the base the speed
// and the average gradient use: the memo's fog density, or the model's lower
// density when the fog is 0 or within 0.02 of it.
struct ContrastFigures {
  double base = 0.0;
  std::optional<double> contrastIndex;
  std::optional<double> gBar;
};
ContrastFigures ComputeContrastFigures(std::span<const double> exposures, int pointCount,
                                       const ModelParameters& parameters, double fogDensity);

}  // namespace tonark
