// The characteristic-curve model: three logistic terms in the exposure on top
// of a minimum density. The reporting form uses the sensitivity factors S_i;
// the fit works with Q_i = S_i^(-C_i) in their slots instead.
#pragma once

#include <array>

#include "model/model_parameters.h"

namespace tonark {

// The eight parameters in slot order (A, Q1, C1, Q2, C2, Q3, C3, DMIN) while
// the fit runs; slots 2, 4 and 6 hold Q_i rather than S_i.
using FitVector = std::array<double, ModelParameters::kCount>;

// Returned by FitDensity (and FitResidualSum) when a gradation factor is not
// positive; callers compare against exactly this value.
inline constexpr double kFitFailureValue = 999.9;

struct DensityAndGradient {
  double density = 0.0;
  double gradient = 0.0;  // dD / d(log10 E)
};

// D(E) = DMIN + A (T1 + T2 + T3), T_i = 1 / ((S_i E)^(-C_i) + 1).
// The exposure and the parameters are not checked: E > 0 and computed
// parameters are the caller's business.
double ModelDensity(double exposure, const ModelParameters& parameters);

// Density and its slope against log10 E at one exposure.
DensityAndGradient ModelDensityAndGradient(const ModelParameters& parameters, double exposure);

// Proportional to the change of the gradient with ln E; only its sign is
// used, to find where the gradient is steepest.
double GradientChange(double exposure, const ModelParameters& parameters);

// The density in the fit form, or kFitFailureValue when any C_i <= 0.
double FitDensity(double exposure, const FitVector& fitParameters);

// One row of the fit's Jacobian: the partial derivatives of the fit form at
// one exposure, and the fit-form density there.
struct FitPartials {
  FitVector derivatives{};
  double density = 0.0;
};
FitPartials FitDensityPartials(double exposure, const FitVector& fitParameters);

// S_i = Q_i^(-1/C_i) for the three terms; the other slots are copied.
ModelParameters FitFormToReportForm(const FitVector& fitParameters);

// Q_i = S_i^(-C_i): the inverse of FitFormToReportForm.
FitVector ReportFormToFitForm(const ModelParameters& parameters);

}  // namespace tonark
