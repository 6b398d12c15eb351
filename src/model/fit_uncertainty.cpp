#include "model/fit_uncertainty.h"

#include <algorithm>
#include <cmath>

#include "model/characteristic_model.h"
#include "model/measured_pairs.h"

namespace tonark {
namespace {

constexpr int kP = ModelParameters::kCount;
constexpr int kAmplitude = 0;
constexpr int kDmin = 7;
constexpr int kSensitivitySlots[3] = {1, 3, 5};
// A column of R this much smaller than the largest (after the columns are
// scaled to unit length) counts as dependent on the others: the Jacobian
// has no full rank and no parameter has a standard error.
constexpr double kRankTolerance = 1e-10;

using Vector = std::array<double, kP>;

// The triangular factor R of the Jacobian with unit-length columns
// (Householder QR), and the column lengths that were divided out.
struct Factor {
  std::array<Vector, kP> r{};  // r[row][column], upper triangle
  Vector columnLength{};
  bool fullRank = false;
};

Factor Factorise(std::array<Vector, kMaxPairs>& rows, int n) {
  Factor f;
  for (int j = 0; j < kP; ++j) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += rows[i][j] * rows[i][j];
    f.columnLength[j] = std::sqrt(sum);
    if (!(f.columnLength[j] > 0.0) || !std::isfinite(f.columnLength[j])) return f;
    for (int i = 0; i < n; ++i) rows[i][j] /= f.columnLength[j];
  }
  for (int k = 0; k < kP; ++k) {
    double norm = 0.0;
    for (int i = k; i < n; ++i) norm += rows[i][k] * rows[i][k];
    norm = std::sqrt(norm);
    const double alpha = rows[k][k] > 0.0 ? -norm : norm;
    // v = x - alpha e1, stored in place of the column below the diagonal.
    rows[k][k] -= alpha;
    double vv = 0.0;
    for (int i = k; i < n; ++i) vv += rows[i][k] * rows[i][k];
    if (vv > 0.0) {
      for (int j = k + 1; j < kP; ++j) {
        double dot = 0.0;
        for (int i = k; i < n; ++i) dot += rows[i][k] * rows[i][j];
        const double scale = 2.0 * dot / vv;
        for (int i = k; i < n; ++i) rows[i][j] -= scale * rows[i][k];
      }
    }
    f.r[k][k] = alpha;
    for (int j = k + 1; j < kP; ++j) f.r[k][j] = rows[k][j];
  }
  double largest = 0.0;
  for (int k = 0; k < kP; ++k) largest = std::max(largest, std::fabs(f.r[k][k]));
  f.fullRank = largest > 0.0;
  for (int k = 0; k < kP; ++k) {
    if (!(std::fabs(f.r[k][k]) > kRankTolerance * largest)) f.fullRank = false;
  }
  return f;
}

// sqrt(g^T (J^T J)^-1 g) = |R^-T (g / columnLength)|.
double SpreadOf(const Factor& f, const Vector& gradient) {
  Vector z{};
  double sum = 0.0;
  for (int k = 0; k < kP; ++k) {
    double value = gradient[k] / f.columnLength[k];
    for (int j = 0; j < k; ++j) value -= f.r[j][k] * z[j];
    z[k] = value / f.r[k][k];
    sum += z[k] * z[k];
  }
  return std::sqrt(sum);
}

Vector Unit(int slot) {
  Vector v{};
  v[slot] = 1.0;
  return v;
}

// The change of a reference density with the parameters: nothing when the
// base is the fog, DMIN (or DMAX for a falling model) when it is the
// model's lower density.
Vector LevelGradient(const ModelParameters& p, const ReferenceLevels& levels) {
  Vector g{};
  if (!levels.baseIsModelLow) return g;
  g[kDmin] = 1.0;
  if (3.0 * p.amplitude + p.dmin < p.dmin) g[kAmplitude] = 3.0;
  return g;
}

// d(log10 E)/dp of the exposure E at which the model reaches a reference
// density: the model density and the level move together, so
// G dx + dD/dp = dLevel/dp.
std::optional<Vector> LogExposureGradient(const ModelParameters& p, double exposure,
                                          const Vector& levelGradient) {
  const ModelPartials partials = ModelPartialsAt(p, exposure);
  const double slope = ModelDensityAndGradient(p, exposure).gradient;
  if (!(std::fabs(slope) > 0.0) || !std::isfinite(slope)) return std::nullopt;
  Vector g{};
  for (int j = 0; j < kP; ++j) g[j] = (levelGradient[j] - partials.density[j]) / slope;
  return g;
}

bool AllFinite(const ModelParameters& p) {
  for (double v : p.ToArray()) {
    if (!std::isfinite(v)) return false;
  }
  return p.s1 > 0.0 && p.s2 > 0.0 && p.s3 > 0.0;
}

}  // namespace

ModelPartials ModelPartialsAt(const ModelParameters& p, double exposure) {
  const Vector v = p.ToArray();
  const double ln10 = std::log(10.0);
  ModelPartials m;
  m.density[kDmin] = 1.0;
  for (int slot : kSensitivitySlots) {
    const double s = v[slot];
    const double c = v[slot + 1];
    const double logSE = std::log(s * exposure);
    const double t = 1.0 / (std::exp(-c * logSE) + 1.0);
    const double h = t * (1.0 - t);  // dT / d(C ln SE)
    const double a = p.amplitude;
    m.density[kAmplitude] += t;
    m.density[slot] = a * c * h / s;
    m.density[slot + 1] = a * h * logSE;
    // G = A ln10 sum C h, and dh/dT = 1 - 2T.
    m.gradient[kAmplitude] += ln10 * c * h;
    m.gradient[slot] = a * ln10 * c * (1.0 - 2.0 * t) * c * h / s;
    m.gradient[slot + 1] = a * ln10 * (h + c * (1.0 - 2.0 * t) * h * logSE);
  }
  return m;
}

FitUncertainty ComputeFitUncertainty(std::span<const double> exposures,
                                     std::span<const double> densities, int pointCount,
                                     const ModelParameters& parameters, double fogDensity,
                                     const ReferenceDensities& references,
                                     const DerivedQuantities& figures) {
  FitUncertainty u;
  const int n = UsablePairCount(exposures, densities, pointCount);
  if (n <= kParameterCount || !parameters.Computed() || !AllFinite(parameters)) return u;
  for (int i = 0; i < n; ++i) {
    if (!(exposures[static_cast<std::size_t>(i)] > 0.0)) return u;
  }
  const double sum = ResidualSumOfSquares(exposures, densities, n, parameters);
  u.degreesOfFreedom = n - kParameterCount;
  u.sigma = std::sqrt(sum / u.degreesOfFreedom);
  if (!std::isfinite(u.sigma)) return u;

  std::array<Vector, kMaxPairs> rows{};
  for (int i = 0; i < n; ++i) {
    rows[i] = ModelPartialsAt(parameters, exposures[static_cast<std::size_t>(i)]).density;
  }
  const Factor factor = Factorise(rows, n);
  if (!factor.fullRank) return u;
  const auto error = [&](const Vector& gradient) -> std::optional<double> {
    const double e = u.sigma * SpreadOf(factor, gradient);
    if (!std::isfinite(e)) return std::nullopt;
    return e;
  };
  for (int j = 0; j < kP; ++j) u.parameters[j] = error(Unit(j));
  u.dmin = error(Unit(kDmin));
  Vector dmaxGradient = Unit(kDmin);
  dmaxGradient[kAmplitude] = 3.0;
  u.dmax = error(dmaxGradient);

  const double low = exposures[0];
  const double high = exposures[static_cast<std::size_t>(n - 1)];
  const ReferenceLevels levels = ReferenceLevelsOf(parameters, fogDensity, references);
  const Vector levelGradient = LevelGradient(parameters, levels);
  if (figures.sensitivityDefined) {
    const std::optional<double> es =
        ExposureReachingDensity(parameters, levels.sensitivity, low, high);
    if (es) {
      u.speedLogExposure = std::log10(*es);
      if (auto g = LogExposureGradient(parameters, *es, levelGradient)) {
        u.speedLogExposureError = error(*g);
      }
    }
  }
  if (figures.averageGradientDefined) {
    const auto ea = ExposureReachingDensity(parameters, levels.gradientFirst, low, high);
    const auto eb = ExposureReachingDensity(parameters, levels.gradientSecond, low, high);
    if (ea && eb) {
      const auto ga = LogExposureGradient(parameters, *ea, levelGradient);
      const auto gb = LogExposureGradient(parameters, *eb, levelGradient);
      const double distance = std::log10(*eb / *ea);
      if (ga && gb && distance != 0.0) {
        // AG = (d2 - d1) / (x_b - x_a): dAG = -AG (dx_b - dx_a) / (x_b - x_a).
        Vector g{};
        for (int j = 0; j < kP; ++j) {
          g[j] = -figures.averageGradient * ((*gb)[j] - (*ga)[j]) / distance;
        }
        u.averageGradient = error(g);
      }
    }
  }
  if (low > 0.0 && high > low) {
    // At the steepest point the gradient does not change with the exposure,
    // so it moves with the parameters as at a fixed exposure; at an end of
    // the range the exposure is fixed anyway.
    const MaximumGradient steepest = FindMaximumGradient(parameters, low, high);
    if (steepest.exposureAtMaximum > 0.0) {
      u.maximumGradient = error(ModelPartialsAt(parameters, steepest.exposureAtMaximum).gradient);
    }
  }
  return u;
}

}  // namespace tonark
