/*
 * Fits contrast against development time with two laws, G∞ (1 - e^(-t/τ)) and a straight line in
 * log10 t, and chooses the one with the smaller residual sum. The saturating fit solves G∞
 * linearly at each τ, scans τ on a log grid and refines it by golden sections. Both fits share
 * SetErrors for standard errors and covariance. TimeForContrast inverts a law and carries those
 * errors into a Student-t interval.
 */
#include "model/development_law.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tonark {
namespace {

// τ is searched from the shortest time / kTauSpan to the longest × kTauSpan,
// first on a grid even in log τ, then by golden sections around the best
// grid point.
constexpr double kTauSpan = 50.0;
constexpr int kTauGrid = 400;
constexpr int kGoldenSteps = 100;
// Residual sums closer than this fraction of the sum of the squared contrasts
// count as equal.
constexpr double kTieFraction = 1e-9;

bool TwoDistinctTimes(std::span<const DevelopmentPoint> points) {
  for (const DevelopmentPoint& p : points) {
    if (p.seconds != points[0].seconds) return true;
  }
  return false;
}

// For a fixed τ the best G∞ is linear: sum g f / sum f^2.
struct SaturatingAtTau {
  double gInfinity = 0.0;
  double sumOfSquares = 0.0;
};

SaturatingAtTau SaturatingFitAt(std::span<const DevelopmentPoint> points, double tau) {
  double ff = 0.0;
  double gf = 0.0;
  for (const DevelopmentPoint& p : points) {
    // -expm1(-t/τ) is 1 - e^(-t/τ) without the loss of digits when t/τ is small.
    const double f = -std::expm1(-p.seconds / tau);
    ff += f * f;
    gf += p.contrast * f;
  }
  SaturatingAtTau at;
  at.gInfinity = ff > 0.0 ? gf / ff : 0.0;
  for (const DevelopmentPoint& p : points) {
    const double r = p.contrast - at.gInfinity * -std::expm1(-p.seconds / tau);
    at.sumOfSquares += r * r;
  }
  return at;
}

// The standard errors of a two-parameter least-squares fit from its
// Jacobian rows (∂G/∂first, ∂G/∂second at each point).
template <typename Row>
void SetErrors(DevelopmentLaw& law, std::span<const DevelopmentPoint> points, Row row) {
  law.points = static_cast<int>(points.size());
  // Without a degree of freedom left the errors are not set, and TimeForContrast then gives no
  // interval.
  if (law.DegreesOfFreedom() < 1) return;
  double a11 = 0.0;
  double a12 = 0.0;
  double a22 = 0.0;
  for (const DevelopmentPoint& p : points) {
    const std::array<double, 2> j = row(p.seconds);
    a11 += j[0] * j[0];
    a12 += j[0] * j[1];
    a22 += j[1] * j[1];
  }
  const double det = a11 * a22 - a12 * a12;
  // A determinant lost in the rounding of its products counts as singular.
  if (!(det > 1e-12 * a11 * a22) || !std::isfinite(det)) return;
  const double s2 = law.sumOfSquares / law.DegreesOfFreedom();
  // The inverse of the normal matrix [a11 a12; a12 a22] is [a22 -a12; -a12 a11] / det; scaled by
  // the residual variance s2, its diagonal gives the variances and its off-diagonal the
  // covariance.
  law.firstError = std::sqrt(s2 * a22 / det);
  law.secondError = std::sqrt(s2 * a11 / det);
  law.covariance = -s2 * a12 / det;
}

}  // namespace

double LawContrast(const DevelopmentLaw& law, double seconds) {
  if (law.kind == DevelopmentLawKind::kSaturating) {
    return law.first * -std::expm1(-seconds / law.second);
  }
  // Worked: first 0.4 and second 0.5 at 100 s give 0.4 + 0.5 × 2 = 1.4.
  return law.first + law.second * std::log10(seconds);
}

DevelopmentLaw FitSaturatingLaw(std::span<const DevelopmentPoint> points) {
  DevelopmentLaw law;
  law.kind = DevelopmentLawKind::kSaturating;
  law.points = static_cast<int>(points.size());
  if (!TwoDistinctTimes(points)) return law;
  double shortest = points[0].seconds;
  double longest = points[0].seconds;
  for (const DevelopmentPoint& p : points) {
    shortest = std::min(shortest, p.seconds);
    longest = std::max(longest, p.seconds);
  }
  const double lowLog = std::log(shortest / kTauSpan);
  const double highLog = std::log(longest * kTauSpan);
  // Worked: times from 60 to 600 s give τ from 1.2 to 30000 s, in 399 equal steps of ln τ.
  const double step = (highLog - lowLog) / (kTauGrid - 1);
  int best = 0;
  double bestSum = 0.0;
  for (int k = 0; k < kTauGrid; ++k) {
    const double sum = SaturatingFitAt(points, std::exp(lowLog + k * step)).sumOfSquares;
    if (k == 0 || sum < bestSum) {
      best = k;
      bestSum = sum;
    }
  }
  // Golden sections in log τ between the grid neighbours of the best point.
  double a = lowLog + std::max(best - 1, 0) * step;
  double b = lowLog + std::min(best + 1, kTauGrid - 1) * step;
  const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
  double c = b - ratio * (b - a);
  double d = a + ratio * (b - a);
  double fc = SaturatingFitAt(points, std::exp(c)).sumOfSquares;
  double fd = SaturatingFitAt(points, std::exp(d)).sumOfSquares;
  for (int k = 0; k < kGoldenSteps && b - a > 1e-12; ++k) {
    // c and d split [a, b] in the golden ratio; the part beyond the worse point is dropped and the
    // kept point is reused, so each step evaluates only one new τ.
    if (fc < fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - ratio * (b - a);
      fc = SaturatingFitAt(points, std::exp(c)).sumOfSquares;
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + ratio * (b - a);
      fd = SaturatingFitAt(points, std::exp(d)).sumOfSquares;
    }
  }
  double tau = std::exp(fc < fd ? c : d);
  // Should the refinement end worse than the best grid point, the grid τ is kept.
  if (std::min(fc, fd) > bestSum) tau = std::exp(lowLog + best * step);
  const SaturatingAtTau at = SaturatingFitAt(points, tau);
  law.first = at.gInfinity;
  law.second = tau;
  law.sumOfSquares = at.sumOfSquares;
  // At an end of the search range the series shows no saturation (or no
  // growth): G∞ and τ would mean nothing.
  if (best == 0 || best == kTauGrid - 1 || !(at.gInfinity > 0.0)) return law;
  law.fitted = true;
  const double gInfinity = law.first;
  SetErrors(law, points, [&](double t) {
    const double e = std::exp(-t / tau);
    // The rows are ∂G/∂G∞ = 1 - e^(-t/τ) and ∂G/∂τ = -G∞ t e^(-t/τ) / τ².
    return std::array<double, 2>{1.0 - e, -gInfinity * t / (tau * tau) * e};
  });
  return law;
}

DevelopmentLaw FitLogTimeLine(std::span<const DevelopmentPoint> points) {
  DevelopmentLaw law;
  law.kind = DevelopmentLawKind::kLogTimeLine;
  law.points = static_cast<int>(points.size());
  if (!TwoDistinctTimes(points)) return law;
  const double n = static_cast<double>(points.size());
  double meanX = 0.0;
  double meanY = 0.0;
  for (const DevelopmentPoint& p : points) {
    meanX += std::log10(p.seconds) / n;
    meanY += p.contrast / n;
  }
  double sxx = 0.0;
  double sxy = 0.0;
  for (const DevelopmentPoint& p : points) {
    const double dx = std::log10(p.seconds) - meanX;
    sxx += dx * dx;
    sxy += dx * (p.contrast - meanY);
  }
  law.second = sxy / sxx;
  law.first = meanY - law.second * meanX;
  for (const DevelopmentPoint& p : points) {
    const double r = p.contrast - LawContrast(law, p.seconds);
    law.sumOfSquares += r * r;
  }
  law.fitted = true;
  SetErrors(law, points,
            [](double t) { return std::array<double, 2>{1.0, std::log10(t)}; });
  return law;
}

DevelopmentLaws FitDevelopmentLaws(std::span<const DevelopmentPoint> points) {
  DevelopmentLaws laws;
  laws.saturating = FitSaturatingLaw(points);
  laws.logTimeLine = FitLogTimeLine(points);
  // Sums that differ by rounding only (two points, which both laws meet
  // exactly) are a tie.
  double total = 0.0;
  for (const DevelopmentPoint& p : points) total += p.contrast * p.contrast;
  const double tie = kTieFraction * total;
  // The saturating law wins a tie and whenever the line is not fitted; with neither fitted, chosen
  // is left as initialised.
  if (laws.saturating.fitted &&
      (!laws.logTimeLine.fitted ||
       laws.saturating.sumOfSquares <= laws.logTimeLine.sumOfSquares + tie)) {
    laws.chosen = DevelopmentLawKind::kSaturating;
  } else if (laws.logTimeLine.fitted) {
    laws.chosen = DevelopmentLawKind::kLogTimeLine;
  }
  return laws;
}

TargetTime TimeForContrast(const DevelopmentLaw& law, double contrast) {
  TargetTime target;
  // ∂t/∂first and ∂t/∂second.
  double dFirst = 0.0;
  double dSecond = 0.0;
  if (law.kind == DevelopmentLawKind::kSaturating) {
    const double gInfinity = law.first;
    const double tau = law.second;
    if (!law.fitted || !(gInfinity > 0.0)) return target;
    if (!(contrast > 0.0)) {
      target.reach = TargetTime::Reach::kBelowReach;
      return target;
    }
    if (!(contrast < gInfinity)) {
      target.reach = TargetTime::Reach::kAboveReach;
      return target;
    }
    // Worked: G∞ 1, τ 100 s and contrast 0.5 give t = -100 ln 0.5 ≈ 69.3 s, dt/dG∞ = -100 and
    // dt/dτ ≈ 0.693.
    target.seconds = -tau * std::log1p(-contrast / gInfinity);
    dFirst = -tau * contrast / (gInfinity * (gInfinity - contrast));
    dSecond = target.seconds / tau;
  } else {
    const double a = law.first;
    const double b = law.second;
    if (!law.fitted || !(b > 0.0)) return target;
    // Worked: a 0.4, b 0.5 and contrast 0.65 give t = 10^0.5 ≈ 3.16 s. A line that does not rise
    // returned the default target above.
    target.seconds = std::pow(10.0, (contrast - a) / b);
    dFirst = -target.seconds * std::log(10.0) / b;
    dSecond = -target.seconds * std::log(10.0) * (contrast - a) / (b * b);
  }
  // pow overflowing to infinity puts the contrast beyond any finite time; underflow to 0 puts it
  // below any positive time.
  if (!std::isfinite(target.seconds)) {
    target.reach = TargetTime::Reach::kAboveReach;
    return target;
  }
  if (!(target.seconds > 0.0)) {
    target.reach = TargetTime::Reach::kBelowReach;
    return target;
  }
  target.reach = TargetTime::Reach::kReached;
  if (law.firstError && law.secondError) {
    // First-order propagation of the gradient (dFirst, dSecond) through the parameters'
    // covariance; rounding can make it slightly negative, hence the clamp at 0.
    const double variance = dFirst * dFirst * *law.firstError * *law.firstError +
                            2.0 * dFirst * dSecond * law.covariance +
                            dSecond * dSecond * *law.secondError * *law.secondError;
    target.error = std::sqrt(std::max(variance, 0.0));
    const double half = StudentT975(law.DegreesOfFreedom()) * *target.error;
    target.low = std::max(target.seconds - half, 0.0);
    target.high = target.seconds + half;
  }
  return target;
}

double StudentT975(int degreesOfFreedom) {
  static constexpr double kTable[] = {12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306,
                                      2.262,  2.228, 2.201, 2.179, 2.160, 2.145, 2.131, 2.120,
                                      2.110,  2.101, 2.093, 2.086, 2.080, 2.074, 2.069, 2.064,
                                      2.060,  2.056, 2.052, 2.048, 2.045, 2.042};
  // Entry k - 1 holds k degrees of freedom, e.g. 3 gives 3.182; fewer than one takes the
  // one-degree value.
  if (degreesOfFreedom < 1) return kTable[0];
  if (degreesOfFreedom <= 30) return kTable[degreesOfFreedom - 1];
  // Past 30 the value tends to the normal 1.96, e.g. 40 gives 1.96 + 0.06 = 2.02.
  return 1.96 + 2.4 / degreesOfFreedom;
}

}  // namespace tonark
