// Measured pairs made from known model parameters, for the fit tests.
#pragma once

#include <array>
#include <cmath>

#include "model/characteristic_model.h"

namespace tonark::testing {

// A film-like curve from which the fit finds its way back.
inline const ModelParameters kSyntheticFilm{0.9, 0.066, 2.1, 0.013, 1.9, 0.0025, 1.8, 0.16};

struct Curve {
  std::array<double, 50> exposures{};
  std::array<double, 50> densities{};
  int pointCount = 0;
};

// count pairs evenly spaced in log exposure from 10^firstLog to 10^lastLog,
// with the model's exact densities.
inline Curve SyntheticCurve(const ModelParameters& parameters, int count, double firstLog = 0.0,
                            double lastLog = 3.0) {
  Curve curve;
  curve.pointCount = count;
  for (int i = 0; i < count; ++i) {
    curve.exposures[i] = std::pow(10.0, firstLog + (lastLog - firstLog) * i / (count - 1));
    curve.densities[i] = ModelDensity(curve.exposures[i], parameters);
  }
  return curve;
}

// D = 0.1 + 0.5 log10 E over three decades, with an optional zigzag of
// +-zigzag from pair to pair.
inline Curve LineInLogExposure(int pairs, double zigzag) {
  Curve curve;
  curve.pointCount = pairs;
  for (int i = 0; i < pairs; ++i) {
    const double logExposure = 3.0 * i / (pairs - 1);
    curve.exposures[i] = std::pow(10.0, logExposure);
    curve.densities[i] = 0.1 + 0.5 * logExposure + (i % 2 == 1 ? zigzag : -zigzag);
  }
  return curve;
}

}  // namespace tonark::testing
