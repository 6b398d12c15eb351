#include "model/second_chance.h"

#include <cminpack.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "model/derived_quantities.h"
#include "model/measured_pairs.h"

namespace tonark {
namespace {

// Slots of the log form: A, b1, C1, b2, C2, b3, C3, DMIN (b_i = ln S_i).
using LogVector = std::array<double, kParameterCount>;
constexpr int kAmplitudeSlot = 0;
constexpr int kDminSlot = 7;
constexpr int kTermSlots[3] = {1, 3, 5};

// lmder's stopping rules: the relative reduction of the sum and the relative
// change of the scaled parameters both below 1e-6; the gradient test is off.
// A sum met to a millionth is the same sum for every figure the program
// shows, and tighter tests only make lmder crawl along the flat valleys
// that curves with few pairs leave between the three terms.
constexpr double kReductionTolerance = 1e-6;
constexpr double kStepTolerance = 1e-6;
constexpr double kGradientTolerance = 0.0;
constexpr int kEvaluationsPerStart = 600;
constexpr int kScaleFromJacobian = 1;      // lmder mode 1: scaling from the column norms
constexpr double kInitialStepBound = 100.0;  // lmder's usual factor

// Two starts that end within this of each other found the same minimum: a
// thousandth of the sum, or a sum so small that the curve is met to the
// digits a data file keeps.
constexpr double kSameSumRelative = 1e-3;
constexpr double kSameSumAbsolute = 1e-12;

// A tenth of a decade in ln E, the unit of the perturbations.
const double kTenthDecade = 0.1 * std::log(10.0);

struct Pairs {
  std::array<double, kMaxPairs> logExposures{};  // ln E, once per fit
  std::array<double, kMaxPairs> densities{};
  int count = 0;
};

// Residuals model - measured, and the Jacobian of the log form (column-major,
// as lmder keeps it).
int Evaluate(void* context, int m, int /*n*/, const double* x, double* residuals, double* jacobian,
             int leadingDimension, int flag) {
  const Pairs& pairs = *static_cast<const Pairs*>(context);
  for (int j = 0; j < kParameterCount; ++j) {
    if (!std::isfinite(x[j])) return -1;  // ends the run; the start is given up
  }
  const double amplitude = x[kAmplitudeSlot];
  for (int i = 0; i < m; ++i) {
    const double logExposure = pairs.logExposures[static_cast<std::size_t>(i)];
    double sum = 0.0;
    for (int slot : kTermSlots) {
      const double b = x[slot];
      const double c = x[slot + 1];
      const double t = 1.0 / (1.0 + std::exp(-c * (logExposure + b)));
      sum += t;
      if (flag == 2) {
        const double slope = amplitude * t * (1.0 - t);
        jacobian[slot * leadingDimension + i] = slope * c;
        jacobian[(slot + 1) * leadingDimension + i] = slope * (logExposure + b);
      }
    }
    if (flag == 2) {
      jacobian[kAmplitudeSlot * leadingDimension + i] = sum;
      jacobian[kDminSlot * leadingDimension + i] = 1.0;
    } else {
      residuals[i] = x[kDminSlot] + amplitude * sum - pairs.densities[static_cast<std::size_t>(i)];
    }
  }
  return 0;
}

bool LogFormFromReportForm(const ModelParameters& p, LogVector& x) {
  const std::array<double, kParameterCount> s = p.ToArray();
  x = s;
  for (int slot : kTermSlots) {
    if (!(s[slot] > 0.0) || !std::isfinite(s[slot])) return false;
    x[slot] = std::log(s[slot]);
  }
  return true;
}

bool LogFormFromFitForm(const FitVector& f, LogVector& x) {
  x = f;
  for (int slot : kTermSlots) {
    const double q = f[slot];
    const double c = f[slot + 1];
    if (!(q > 0.0) || !(c > 0.0) || !std::isfinite(q) || !std::isfinite(c)) return false;
    x[slot] = -std::log(q) / c;  // ln S = -ln Q / C
  }
  return true;
}

ModelParameters ReportFormFromLogForm(const LogVector& x) {
  LogVector s = x;
  for (int slot : kTermSlots) s[slot] = std::exp(x[slot]);
  return ModelParameters::FromArray(s);
}

// The start points, in the order in which they most often reach the lowest
// sum on curves the iteration cannot fit: the given one, all gradation
// factors doubled, then (after the iteration's end point, which the caller
// puts between) the factors halved, the three centres spread apart and drawn
// together about the middle one, and the whole curve moved by three tenths
// of a decade either way.
constexpr int kFirstStarts = 2;  // run before the iteration's end point
int PerturbedStarts(const LogVector& x, std::array<LogVector, 7>& starts) {
  int count = 0;
  starts[count++] = x;
  for (double factor : {2.0, 0.5}) {
    LogVector y = x;
    for (int slot : kTermSlots) y[slot + 1] *= factor;
    starts[count++] = y;
  }
  for (double factor : {1.5, 0.5}) {
    LogVector y = x;
    const double middle = x[3];
    y[1] = middle + factor * (x[1] - middle);
    y[5] = middle + factor * (x[5] - middle);
    starts[count++] = y;
  }
  for (double shift : {3.0, -3.0}) {
    LogVector y = x;
    for (int slot : kTermSlots) y[slot] += shift * kTenthDecade;
    starts[count++] = y;
  }
  return count;
}

bool SameSum(double a, double b) {
  return std::fabs(a - b) <= kSameSumRelative * std::max(a, b) + kSameSumAbsolute;
}

struct Run {
  bool converged = false;
  LogVector x{};
  int evaluations = 0;
};

Run RunFrom(const Pairs& pairs, const LogVector& start) {
  const int m = pairs.count;
  Run run;
  run.x = start;
  std::array<double, kMaxPairs> residuals{};
  std::array<double, kMaxPairs * kParameterCount> jacobian{};
  std::array<double, kParameterCount> diag{}, qtf{}, wa1{}, wa2{}, wa3{};
  std::array<double, kMaxPairs> wa4{};
  std::array<int, kParameterCount> ipvt{};
  int functionEvaluations = 0;
  int jacobianEvaluations = 0;
  const int info =
      lmder(Evaluate, const_cast<Pairs*>(&pairs), m, kParameterCount, run.x.data(),
            residuals.data(), jacobian.data(), m, kReductionTolerance, kStepTolerance,
            kGradientTolerance, kEvaluationsPerStart, diag.data(), kScaleFromJacobian,
            kInitialStepBound, 0, &functionEvaluations, &jacobianEvaluations, ipvt.data(),
            qtf.data(), wa1.data(), wa2.data(), wa3.data(), wa4.data());
  run.evaluations = jacobianEvaluations;
  // 1-4: a tolerance was met; 6-8: no further reduction is possible in
  // double precision, which is convergence too. 0, 5 and a negative value
  // (a parameter gone infinite) are not.
  run.converged = (info >= 1 && info <= 4) || (info >= 6 && info <= 8);
  return run;
}

}  // namespace

bool SecondChanceParametersValid(const ModelParameters& p) {
  for (double c : {p.c1, p.c2, p.c3}) {
    if (!(c > 0.0) || !std::isfinite(c)) return false;
  }
  for (double s : {p.s1, p.s2, p.s3}) {
    if (!(s > 0.0) || !std::isfinite(s)) return false;
  }
  return std::isfinite(p.amplitude) && p.amplitude != 0.0 && std::isfinite(p.dmin);
}

SecondChanceResult SecondChanceFit(std::span<const double> exposures,
                                   std::span<const double> densities, int pointCount,
                                   const FitVector& start, const ModelParameters* iterationEnd) {
  SecondChanceResult result;
  Pairs pairs;
  pairs.count = UsablePairCount(exposures, densities, pointCount);
  if (pairs.count < kMinimumPairs) return result;
  for (int i = 0; i < pairs.count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (!(exposures[k] > 0.0)) return result;
    pairs.logExposures[k] = std::log(exposures[k]);
    pairs.densities[k] = densities[k];
  }

  std::array<LogVector, 8> starts{};
  int count = 0;
  LogVector x{};
  std::array<LogVector, 7> perturbed{};
  const int more = LogFormFromFitForm(start, x) ? PerturbedStarts(x, perturbed) : 0;
  for (int k = 0; k < std::min(more, kFirstStarts); ++k) starts[static_cast<std::size_t>(count++)] = perturbed[k];
  if (iterationEnd != nullptr && LogFormFromReportForm(*iterationEnd, x)) starts[static_cast<std::size_t>(count++)] = x;
  for (int k = kFirstStarts; k < more; ++k) starts[static_cast<std::size_t>(count++)] = perturbed[k];

  // The starts run in turn until two of them agree on the lowest sum found:
  // then no other start is likely to go lower, and the rest are not run.
  double best = std::numeric_limits<double>::infinity();
  int agreeing = 0;  // converged starts that reached the lowest sum
  for (int k = 0; k < count && agreeing < 2; ++k) {
    const Run run = RunFrom(pairs, starts[static_cast<std::size_t>(k)]);
    ++result.starts;
    result.evaluations += run.evaluations;
    if (!run.converged) continue;
    const ModelParameters candidate = ReportFormFromLogForm(run.x);
    if (!SecondChanceParametersValid(candidate)) continue;
    const double sum = ResidualSumOfSquares(exposures, densities, pairs.count, candidate);
    if (result.converged && SameSum(sum, best)) {
      ++agreeing;
    } else if (sum < best) {
      agreeing = 1;
    }
    if (sum < best) {
      best = sum;
      result.converged = true;
      result.parameters = candidate;
      result.sumOfSquares = sum;
    }
  }
  return result;
}

}  // namespace tonark
