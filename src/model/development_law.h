// Contrast over development time: a development series (several strips of
// one film developed for different times) is summed up by a two-parameter
// law through its contrast figures, and the law gives the time for a wanted
// contrast.
//
// Two laws are fitted, each by least squares:
//   saturating     G(t) = G∞ (1 - exp(-t / τ))     (G∞ > 0, τ > 0)
//   log-time line  G(t) = a + b log10(t / 1 s)
// With two parameters each, the law with the smaller residual sum of squares
// is the one that describes the series better (the same as the smaller
// residual standard deviation or information criterion); a tie (sums within
// 1e-9 of the sum of the squared contrasts, as with two points, which both
// laws meet) goes to the saturating law. The saturating law counts only when its best τ lies inside
// the range searched (τ from 1/50 of the shortest to 50 times the longest
// time): at either end the series shows no saturation (or no growth), and
// its G∞ and τ would mean nothing.
#pragma once

#include <optional>
#include <span>

namespace tonark {

struct DevelopmentPoint {
  double seconds = 0.0;   // the development time, above 0
  double contrast = 0.0;  // gamma or average gradient of that strip
};

enum class DevelopmentLawKind { kSaturating, kLogTimeLine };

// One fitted law. For the saturating law first = G∞ and second = τ (s); for
// the line first = a and second = b (contrast per decade of time).
struct DevelopmentLaw {
  DevelopmentLawKind kind = DevelopmentLawKind::kSaturating;
  bool fitted = false;  // false: the law does not describe the series
  double first = 0.0;
  double second = 0.0;
  double sumOfSquares = 0.0;
  int points = 0;
  // Standard errors from s^2 (J^T J)^-1 with s^2 = S / (n - 2), and the
  // covariance of the two; missing with two points (no degree of freedom
  // is left) or a singular J^T J.
  std::optional<double> firstError;
  std::optional<double> secondError;
  double covariance = 0.0;

  int DegreesOfFreedom() const { return points - 2; }
};

// The law's contrast at a time (s).
double LawContrast(const DevelopmentLaw& law, double seconds);

// Least squares of each law through the points. Both need two distinct
// times; the saturating law also a best τ inside its search range and
// G∞ > 0.
DevelopmentLaw FitSaturatingLaw(std::span<const DevelopmentPoint> points);
DevelopmentLaw FitLogTimeLine(std::span<const DevelopmentPoint> points);

struct DevelopmentLaws {
  DevelopmentLaw saturating;
  DevelopmentLaw logTimeLine;
  // The law chosen (the smaller residual sum; the saturating law on a tie);
  // nothing when neither was fitted (fewer than two distinct times).
  std::optional<DevelopmentLawKind> chosen;
  const DevelopmentLaw& Chosen() const {
    return *chosen == DevelopmentLawKind::kSaturating ? saturating : logTimeLine;
  }
};
DevelopmentLaws FitDevelopmentLaws(std::span<const DevelopmentPoint> points);

// The time for a contrast, and how sure it is.
struct TargetTime {
  enum class Reach {
    kReached,
    kAboveReach,     // the law never gets so high (at or above G∞, say)
    kBelowReach,     // the law is above it already at any time above 0
    kNotIncreasing,  // the law does not grow with time (b <= 0)
  };
  Reach reach = Reach::kNotIncreasing;
  double seconds = 0.0;
  // Through the derivatives of the time in the two parameters; missing where
  // the law's errors are.
  std::optional<double> error;
  // The 95 % range: seconds ± t(0.975, n - 2) error, its low end not below 0.
  std::optional<double> low;
  std::optional<double> high;
};
TargetTime TimeForContrast(const DevelopmentLaw& law, double contrast);

// The 97.5 % quantile of Student's t with the given degrees of freedom (1 and
// up): a table to 30, then 1.96 + 2.4 / dof.
double StudentT975(int degreesOfFreedom);

}  // namespace tonark
