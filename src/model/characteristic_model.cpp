/*
 * Evaluates the three-term logistic density curve in two parameterisations. ModelDensity,
 * ModelDensityAndGradient and GradientChange take the report form with S_i. FitDensity and
 * FitDensityPartials take the fit form with Q_i = S_i^(-C_i) and give the iteration its densities
 * and Jacobian rows. The two conversion functions map one form onto the other.
 */
#include "model/characteristic_model.h"

#include <cmath>

namespace tonark {
namespace {

// Slots of the fit vector: each term has its Q (or S) and its C side by side.
constexpr int kAmplitudeSlot = 0;
constexpr int kDminSlot = 7;
// Q_i sits at each of these slots and its C_i at the slot after, so the slots 2, 4 and 6 tested in
// FitDensity are the gradation factors.
constexpr int kTermSlots[3] = {1, 3, 5};

double Term(double sensitivity, double gradation, double exposure) {
  return 1.0 / (std::pow(sensitivity * exposure, -gradation) + 1.0);
}

}  // namespace

double ModelDensity(double exposure, const ModelParameters& p) {
  const double t1 = Term(p.s1, p.c1, exposure);
  const double t2 = Term(p.s2, p.c2, exposure);
  const double t3 = Term(p.s3, p.c3, exposure);
  return p.dmin + p.amplitude * (t1 + t2 + t3);
}

DensityAndGradient ModelDensityAndGradient(const ModelParameters& p, double exposure) {
  const double t1 = Term(p.s1, p.c1, exposure);
  const double t2 = Term(p.s2, p.c2, exposure);
  const double t3 = Term(p.s3, p.c3, exposure);
  DensityAndGradient result;
  result.density = p.dmin + p.amplitude * (t1 + t2 + t3);
  // Each term has dT/d(ln E) = C T (1 - T); the factor ln 10 turns that into a slope against log10
  // E.
  result.gradient = p.amplitude * std::log(10.0) *
                    (p.c1 * (t1 - t1 * t1) + p.c2 * (t2 - t2 * t2) + p.c3 * (t3 - t3 * t3));
  return result;
}

double GradientChange(double exposure, const ModelParameters& p) {
  const double t1 = Term(p.s1, p.c1, exposure);
  const double t2 = Term(p.s2, p.c2, exposure);
  const double t3 = Term(p.s3, p.c3, exposure);
  // C^2 T (2T^2 - 3T + 1) equals C^2 T (1 - T)(1 - 2T), the ln E derivative of C T (1 - T); the
  // common factor A ln 10 is left out.
  return p.c1 * p.c1 * t1 * (2.0 * t1 * t1 - 3.0 * t1 + 1.0) +
         p.c2 * p.c2 * t2 * (2.0 * t2 * t2 - 3.0 * t2 + 1.0) +
         p.c3 * p.c3 * t3 * (2.0 * t3 * t3 - 3.0 * t3 + 1.0);
}

double FitDensity(double exposure, const FitVector& f) {
  if (f[2] <= 0.0 || f[4] <= 0.0 || f[6] <= 0.0) return kFitFailureValue;
  // E^(-C) as exp(-C ln E): the iteration takes ln E once per fit and
  // must get the very same values.
  const double logExposure = std::log(exposure);
  double sum = 0.0;
  for (int slot : kTermSlots) {
    sum += 1.0 / (f[slot] * std::exp(-f[slot + 1] * logExposure) + 1.0);
  }
  return f[kDminSlot] + f[kAmplitudeSlot] * sum;
}

FitPartials FitDensityPartials(double exposure, const FitVector& f) {
  const double logExposure = std::log(exposure);
  const double amplitude = f[kAmplitudeSlot];
  FitPartials row;
  double sum = 0.0;
  for (int slot : kTermSlots) {
    const double u = std::exp(-f[slot + 1] * logExposure);
    const double v = f[slot] * u;
    const double t = 1.0 / (v + 1.0);
    const double w = amplitude * (t * t);
    // With u = E^(-C) and t the term, dt/dQ = -t^2 u and dt/dC = t^2 Q u ln E, each then scaled by
    // the amplitude.
    row.derivatives[slot] = -w * u;
    row.derivatives[slot + 1] = w * v * logExposure;
    sum += t;
  }
  row.derivatives[kAmplitudeSlot] = sum;
  row.derivatives[kDminSlot] = 1.0;
  row.density = f[kDminSlot] + amplitude * sum;
  return row;
}

ModelParameters FitFormToReportForm(const FitVector& f) {
  FitVector s = f;
  for (int slot : kTermSlots) s[slot] = std::pow(f[slot], -1.0 / f[slot + 1]);
  return ModelParameters::FromArray(s);
}

FitVector ReportFormToFitForm(const ModelParameters& parameters) {
  FitVector f = parameters.ToArray();
  // Worked: S = 2, C = 1 gives Q = 0.5, and FitFormToReportForm takes 0.5^(-1/1) back to 2.
  for (int slot : kTermSlots) f[slot] = std::pow(f[slot], -f[slot + 1]);
  return f;
}

}  // namespace tonark
