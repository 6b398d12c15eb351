#include "model/parameter_calculation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/derived_quantities.h"
#include "model/fit_steps.h"
#include "model/start_estimate.h"
#include "model/film_curves.h"
#include "model/synthetic_curve.h"

namespace tonark {
namespace {

using testing::Curve;
using testing::kSyntheticFilm;
using testing::SyntheticCurve;

const ModelParameters kEarlier{0.5, 0.1, 1.0, 0.01, 1.0, 0.001, 1.0, 0.1};

ParameterCalculation Calculate(const Curve& curve, double fog, ModelParameters& parameters,
                               int& fitStatus) {
  return CalculateParameterFit(curve.exposures, curve.densities, curve.pointCount, fog, parameters,
                               fitStatus);
}

TEST(CalculateParameterFit, EightPairsChangeNothing) {
  ModelParameters parameters = kEarlier;
  int fitStatus = kFitConverged;
  const ParameterCalculation calculation =
      Calculate(SyntheticCurve(kSyntheticFilm, 8), 0.16, parameters, fitStatus);
  EXPECT_EQ(calculation.outcome, FitOutcome::kTooFewPairs);
  EXPECT_EQ(parameters, kEarlier);
  EXPECT_EQ(fitStatus, kFitConverged);
}

TEST(CalculateParameterFit, NoStartValuesClearsTheParametersButKeepsTheStatus) {
  Curve curve = SyntheticCurve(kSyntheticFilm, 20);
  curve.densities[11] = 0.0;
  for (int status : {kFitConverged, kFitNotConverged}) {
    ModelParameters parameters = kEarlier;
    int fitStatus = status;
    const ParameterCalculation calculation = Calculate(curve, 0.16, parameters, fitStatus);
    EXPECT_EQ(calculation.outcome, FitOutcome::kNoStartValues);
    EXPECT_EQ(calculation.failure, FitFailure::kNonPositiveDensity);
    EXPECT_FALSE(parameters.Computed());
    EXPECT_EQ(fitStatus, status);
  }
}

TEST(CalculateParameterFit, AFailedFitClearsTheParametersAndSetsStatusTwo) {
  // A straight line in log exposure drives a gradation factor to 0.
  const Curve line = testing::LineInLogExposure(12, 0.0);
  ModelParameters parameters = kEarlier;
  int fitStatus = kFitConverged;
  const ParameterCalculation calculation = Calculate(line, 0.1, parameters, fitStatus);
  EXPECT_EQ(calculation.outcome, FitOutcome::kFitFailed);
  EXPECT_EQ(calculation.failure, FitFailure::kNonPositiveGradation);
  EXPECT_FALSE(parameters.Computed());
  EXPECT_EQ(fitStatus, kFitFailed);
}

// Four pairs at one exposure count once for the start values but every one
// of them counts in the fit.
TEST(CalculateParameterFit, RepeatedExposuresAllCountInTheFit) {
  Curve curve = SyntheticCurve(kSyntheticFilm, 12);
  for (int i = 5; i <= 7; ++i) curve.exposures[i] = curve.exposures[4];
  curve.densities[5] = curve.densities[4] + 0.02;
  curve.densities[6] = curve.densities[4] - 0.01;
  curve.densities[7] = curve.densities[4] + 0.01;
  ModelParameters parameters;
  int fitStatus = kFitNotConverged;
  const ParameterCalculation calculation = Calculate(curve, 0.16, parameters, fitStatus);
  ASSERT_EQ(calculation.outcome, FitOutcome::kConverged);
  EXPECT_EQ(fitStatus, kFitConverged);
  const double all = ResidualSumOfSquares(curve.exposures, curve.densities, 12, parameters);
  EXPECT_NEAR(calculation.sumOfSquares, all, 1e-12);
  // The spread of the repeats alone leaves at least this much.
  EXPECT_GT(all, 0.0002);
}

// Expected results of the measured film curves, written down once from this
// program's own run. Parameters and sums are held to 1e-7 relative, finer
// than the six digits a data file stores, so that any change a user could
// see is caught.
struct FilmResult {
  const char* name;
  int fitStatus;
  int iterations;
  double sumOfSquares;
  ModelParameters parameters;
  double averageGradient;
  double maximumGradient;
  double sensitivity;
  double exposureAtDensityOne;
  double standardDeviation;
  FitMethod method = FitMethod::kIteration;
};

// An average gradient or sensitivity of 0 stands for "not computable": the
// curve does not reach the reference densities within the measured
// exposures (the short developments never reach 2.0 above fog, and "4 min"
// not even 1.0 above it).
const FilmResult kFilmResults[] = {
    {"4 min", 0, 7, 0.000247144487,
     {0.337398471, 0.0541601498, 1.82279519, 0.0100606076, 1.95209539, 0.00241246355, 2.15688451, 0.0858590677},
     0, 0.523193621, 0, 664.773809, 0.00436017366},
    {"4 min 3e", 0, 31, 0.000344290682,
     {0.398217953, 0.102531431, 1.7792978, 0.0156892987, 1.47805885, 0.00218302881, 1.27123729, 0.10735701},
     0, 0.493928017, 0.00184866271, 277.739623, 0.00514625093},
    {"5.5 min", 0, 13, 0.00089640916,
     {0.395253561, 0.0535629689, 1.88261447, 0.0101523228, 1.92250317, 0.0023107126, 2.31598569, 0.0749058976},
     0, 0.634258294, 0.00202680659, 373.554738, 0.00830388769},
    {"5.5 min 3e", 0, 11, 0.000207292881,
     {0.449155733, 0.106491953, 1.7175159, 0.0193972339, 1.57133071, 0.00274438688, 1.77177653, 0.0790360021},
     0, 0.552577775, 0.00425668931, 164.625483, 0.00399319499},
    {"7.5 min", 0, 8, 0.000490681574,
     {0.498920537, 0.0573332051, 1.87341043, 0.00872707541, 1.93680337, 0.00202015148, 2.0772307, 0.092834295},
     0, 0.741462489, 0.00401874215, 184.664056, 0.00614367451},
    {"7.5 min 3e", 0, 16, 0.000302856198,
     {0.543517343, 0.113139013, 1.81208758, 0.0213230908, 1.61508772, 0.00288232628, 1.89107958, 0.0987917588},
     0, 0.711194418, 0.010163786, 67.0071061, 0.00482665833},
    // The noisy steepest step of this curve starts the terms too far right;
    // the iteration wanders and its system turns singular after 22
    // iterations. The second chance converges instead; its row holds only
    // the bound its sum of squares must meet.
    {"11 min", 0, 22, 3.9e-4, {}, 0, 0, 0, 0, 0, FitMethod::kSecondChance},
    {"11 min 3e", 0, 20, 0.000692107778,
     {0.771702185, 0.115182009, 1.84194987, 0.0178409206, 1.25446653, 0.0021671755, 1.33019147, 0.100054412},
     0.820549541, 1.02556107, 0.0299166483, 25.2258996, 0.00729651011},
    {"17 min", 0, 17, 0.000787319982,
     {0.79937563, 0.069025884, 2.27291531, 0.0142201052, 2.07609714, 0.00267119761, 2.24588305, 0.132308575},
     1.09304176, 1.15750053, 0.021141028, 35.5633949, 0.00778222818},
    {"17 min 3e", 0, 15, 0.00101822646,
     {0.966666842, 0.116711769, 2.00311946, 0.0264917097, 1.36654715, 0.00264112374, 1.4535776, 0.117330704},
     1.14224651, 1.47155125, 0.0590521195, 13.3979324, 0.00885014758},
    {"22 min", 0, 11, 0.00144919395,
     {0.900567678, 0.0664383367, 2.13635784, 0.0132276737, 1.89298374, 0.00254679241, 1.80445566, 0.157201984},
     1.21266758, 1.28711409, 0.0261549827, 28.2322096, 0.0105582412},
    {"22 min 3e", 0, 10, 0.0014729597,
     {1.0276753, 0.126908402, 2.03910838, 0.0282741124, 1.64099836, 0.00284996555, 1.61432609, 0.160106706},
     1.27833756, 1.53598895, 0.0686172745, 11.3740262, 0.010644463},
};

void ExpectClose(double actual, double expected, const std::string& what) {
  EXPECT_NEAR(actual, expected, 1e-7 * std::fabs(expected) + 1e-12) << what;
}

TEST(CalculateParameterFit, MeasuredFilmCurvesGiveTheRecordedResults) {
  const auto films = testing::ReadFilmCurves(TONARK_TEST_DATA "/delta100-ddx-2017.csv");
  ASSERT_EQ(films.size(), std::size(kFilmResults));
  for (std::size_t k = 0; k < films.size(); ++k) {
    const testing::FilmCurve& film = films[k];
    const FilmResult& expected = kFilmResults[k];
    ASSERT_EQ(film.name, expected.name);
    ASSERT_EQ(film.curve.pointCount, 21);
    ModelParameters parameters;
    int fitStatus = kFitNotConverged;
    const ParameterCalculation calculation =
        CalculateParameterFit(film.curve.exposures, film.curve.densities, 21, film.fogDensity,
                              parameters, fitStatus);
    EXPECT_EQ(fitStatus, expected.fitStatus) << film.name;
    EXPECT_EQ(calculation.iterations, expected.iterations) << film.name;
    EXPECT_EQ(calculation.method, expected.method) << film.name;
    const DerivedQuantities q = ComputeReportQuantities(
        film.curve.exposures, film.curve.densities, 21, parameters, film.fogDensity, {});
    if (expected.method == FitMethod::kIteration) {
      ExpectClose(calculation.sumOfSquares, expected.sumOfSquares, film.name + " sum");
      for (int slot = 0; slot < 8; ++slot) {
        ExpectClose(parameters.ToArray()[slot], expected.parameters.ToArray()[slot],
                    film.name + " slot " + std::to_string(slot));
      }
      ExpectClose(q.averageGradient, expected.averageGradient, film.name + " average gradient");
      ExpectClose(q.maximumGradient, expected.maximumGradient, film.name + " maximum gradient");
      ExpectClose(q.sensitivity, expected.sensitivity, film.name + " sensitivity");
      EXPECT_EQ(q.averageGradientDefined, expected.averageGradient != 0) << film.name;
      EXPECT_EQ(q.sensitivityDefined, expected.sensitivity != 0) << film.name;
      ExpectClose(q.exposureAtDensityOne, expected.exposureAtDensityOne, film.name + " density 1.0");
      ExpectClose(q.standardDeviation, expected.standardDeviation, film.name + " deviation");
    } else {
      EXPECT_LE(calculation.sumOfSquares, expected.sumOfSquares) << film.name;
      EXPECT_NEAR(q.sumOfSquares, calculation.sumOfSquares, 1e-15) << film.name;
    }
    // Sensible figures: a fit within the reading error of a densitometer,
    // DMIN near the fog, a maximum gradient that grows with development.
    EXPECT_LT(q.standardDeviation, 0.015) << film.name;
    EXPECT_NEAR(q.dmin, film.fogDensity, 0.04) << film.name;
    EXPECT_GT(q.maximumGradient, 0.45) << film.name;
  }
}

// The same densities typed in the square-root-of-2 mode (exposures 2, 2.83,
// 4, ...): iteration counts and sums of squares as the iteration has always
// given them, and "5.5 min 3e", where the iteration meets a gradation factor
// <= 0, converged by the second chance.
struct Root2Result {
  const char* name;
  int iterations;
  double sumOfSquares;  // for the second chance: the bound it must meet
  FitMethod method = FitMethod::kIteration;
};

const Root2Result kRoot2Results[] = {
    {"4 min", 7, 0.000247144486764958},
    {"4 min 3e", 36, 0.000344290682167466},
    {"5.5 min", 17, 0.000896409159958696},
    {"5.5 min 3e", 8, 0.000207293, FitMethod::kSecondChance},
    {"7.5 min", 12, 0.000490681574181816},
    {"7.5 min 3e", 20, 0.000302856198369328},
    {"11 min", 18, 0.00038390806061802},
    {"11 min 3e", 29, 0.000692107777901962},
    {"17 min", 19, 0.000787319981711717},
    {"17 min 3e", 18, 0.001018226457584671},
    {"22 min", 15, 0.001449193948809312},
    {"22 min 3e", 14, 0.001472959700203907},
};

TEST(CalculateParameterFit, MeasuredFilmCurvesTypedInTheRootTwoModeAllConverge) {
  const auto films = testing::ReadFilmCurves(TONARK_TEST_DATA "/delta100-ddx-2017.csv");
  ASSERT_EQ(films.size(), std::size(kRoot2Results));
  const double root2 = static_cast<double>(std::sqrt(2.0F));
  for (std::size_t k = 0; k < films.size(); ++k) {
    const Root2Result& expected = kRoot2Results[k];
    ASSERT_EQ(films[k].name, expected.name);
    Curve curve = films[k].curve;
    for (int i = 0; i < 50; ++i) curve.exposures[static_cast<std::size_t>(i)] = std::pow(root2, i + 2);
    ModelParameters parameters;
    int fitStatus = kFitFailed;
    const ParameterCalculation calculation =
        Calculate(curve, films[k].fogDensity, parameters, fitStatus);
    EXPECT_EQ(fitStatus, kFitConverged) << expected.name;
    EXPECT_EQ(calculation.method, expected.method) << expected.name;
    if (expected.method == FitMethod::kIteration) {
      EXPECT_EQ(calculation.iterations, expected.iterations) << expected.name;
      ExpectClose(calculation.sumOfSquares, expected.sumOfSquares, films[k].name + " sum");
    } else {
      EXPECT_LE(calculation.sumOfSquares, expected.sumOfSquares * (1 + 1e-6)) << expected.name;
    }
  }
}

// Curves without a shoulder, as a normally developed negative gives them: a
// toe rising into a straight line of gradient g, read to two decimals. The
// iteration fails on some of them or stops at its limit; every one gets
// parameters that follow the readings.
TEST(CalculateParameterFit, CurvesWithoutAShoulderConverge) {
  int secondChances = 0;
  for (int pairs : {9, 12, 15, 21, 30}) {
    for (double gradient : {0.5, 0.7, 1.0}) {
      Curve curve;
      curve.pointCount = pairs;
      for (int i = 0; i < pairs; ++i) {
        const double logExposure = 3.0 * i / (pairs - 1);
        const double density =
            0.1 + gradient * 0.3 * std::log1p(std::exp((logExposure - 1.0) / 0.3));
        curve.exposures[static_cast<std::size_t>(i)] = std::pow(10.0, logExposure);
        curve.densities[static_cast<std::size_t>(i)] = std::round(density * 100.0) / 100.0;
      }
      ModelParameters parameters;
      int fitStatus = kFitFailed;
      const ParameterCalculation calculation =
          Calculate(curve, curve.densities[0], parameters, fitStatus);
      const std::string name = std::to_string(pairs) + " pairs, g " + std::to_string(gradient);
      EXPECT_EQ(fitStatus, kFitConverged) << name;
      ASSERT_TRUE(parameters.Computed()) << name;
      // Within the rounding of the readings.
      EXPECT_LT(std::sqrt(calculation.sumOfSquares / pairs), 0.005) << name;
      if (calculation.method == FitMethod::kSecondChance) ++secondChances;
    }
  }
  EXPECT_GE(secondChances, 5);
}

// A single logistic step leaves the three terms free to trade places; the
// iteration crawls along that valley to its limit, and the second chance
// meets the curve to rounding.
TEST(CalculateParameterFit, TheSecondChanceTakesOverAtTheIterationLimit) {
  Curve curve;
  curve.pointCount = 15;
  for (int i = 0; i < 15; ++i) {
    const double logExposure = 3.0 * i / 14.0;
    curve.exposures[static_cast<std::size_t>(i)] = std::pow(10.0, logExposure);
    curve.densities[static_cast<std::size_t>(i)] =
        0.1 + 2.0 / (1.0 + std::pow(10.0, -2.0 * (logExposure - 1.5)));
  }
  const FitResult iteration = FitParameters(
      curve.exposures, curve.densities, 15,
      EstimateStartParameters(curve.exposures, curve.densities, 15, curve.densities[0]).parameters);
  ASSERT_EQ(iteration.fitStatus, kFitNotConverged);
  ModelParameters parameters;
  int fitStatus = kFitFailed;
  const ParameterCalculation calculation = Calculate(curve, curve.densities[0], parameters, fitStatus);
  EXPECT_EQ(fitStatus, kFitConverged);
  EXPECT_EQ(calculation.outcome, FitOutcome::kConverged);
  EXPECT_EQ(calculation.method, FitMethod::kSecondChance);
  EXPECT_EQ(calculation.iterations, kIterationLimit);
  EXPECT_LT(calculation.sumOfSquares, iteration.sumOfSquares);
  EXPECT_GT(calculation.secondChanceStarts, 1);
}

}  // namespace
}  // namespace tonark
