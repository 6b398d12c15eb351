// How sure the fitted parameters and the figures are: standard errors from
// the linearised model at the fitted point. With the residual variance
// sigma^2 = S / (n - 8), the covariance of the eight parameters is
// sigma^2 (J^T J)^-1 (J the model's Jacobian in the reporting form at the
// measured exposures), and a figure f(p) gets sigma^2 g^T (J^T J)^-1 g with
// g its gradient in the parameters.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "model/derived_quantities.h"
#include "model/model_parameters.h"

namespace tonark {

// Each standard error is missing where it is undefined: fewer than nine
// pairs, a Jacobian without full rank, or a figure that is not computable.
struct FitUncertainty {
  double sigma = 0.0;         // sqrt(S / (n - 8)); 0 when undefined
  int degreesOfFreedom = 0;   // n - 8
  // In the order of ModelParameters (A, S1, C1, S2, C2, S3, C3, DMIN).
  std::array<std::optional<double>, ModelParameters::kCount> parameters;
  // The speed as a log exposure: log10 of the exposure at the sensitivity
  // density (= -log10 of the sensitivity), and its standard error.
  std::optional<double> speedLogExposure;
  std::optional<double> speedLogExposureError;
  std::optional<double> averageGradient;
  std::optional<double> maximumGradient;  // gamma
  std::optional<double> dmin;
  std::optional<double> dmax;

  bool Available() const { return parameters[0].has_value(); }
};

// The standard errors of the parameters and figures of a fitted data set;
// `figures` are those ComputeDerivedQuantities gave for the same data (only
// the ones it could compute get an error).
FitUncertainty ComputeFitUncertainty(std::span<const double> exposures,
                                     std::span<const double> densities, int pointCount,
                                     const ModelParameters& parameters, double fogDensity,
                                     const ReferenceDensities& references,
                                     const DerivedQuantities& figures);

// The partial derivatives of the density and of the gradient (against
// log10 E) with respect to the eight parameters of the reporting form, at a
// fixed exposure.
struct ModelPartials {
  std::array<double, ModelParameters::kCount> density{};
  std::array<double, ModelParameters::kCount> gradient{};
};
ModelPartials ModelPartialsAt(const ModelParameters& parameters, double exposure);

}  // namespace tonark
