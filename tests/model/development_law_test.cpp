// The laws of contrast over development time, on synthetic development
// series with known parameters and noise.
#include "model/development_law.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace tonark {
namespace {

// Gaussian noise from the standard Mersenne Twister by Box and Muller, the
// same numbers with any standard library.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : engine_(seed) {}
  double Next(double sigma) {
    const double u1 = (static_cast<double>(engine_()) + 1.0) / 4294967297.0;
    const double u2 = static_cast<double>(engine_()) / 4294967296.0;
    return sigma * std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * M_PI * u2);
  }

 private:
  std::mt19937 engine_;
};

struct Series {
  DevelopmentLawKind kind;
  double first;   // G∞ or a
  double second;  // τ or b
  std::vector<double> times;
  int repeats;
  double sigma;
};

double TrueContrast(const Series& s, double t) {
  DevelopmentLaw law;
  law.kind = s.kind;
  law.first = s.first;
  law.second = s.second;
  return LawContrast(law, t);
}

std::vector<DevelopmentPoint> Readings(const Series& s, std::uint32_t seed) {
  Noise noise(seed);
  std::vector<DevelopmentPoint> points;
  for (double t : s.times) {
    for (int r = 0; r < s.repeats; ++r) points.push_back({t, TrueContrast(s, t) + noise.Next(s.sigma)});
  }
  return points;
}

// The time at which the true law reaches `contrast`.
double TrueTime(const Series& s, double contrast) {
  if (s.kind == DevelopmentLawKind::kSaturating) return -s.second * std::log1p(-contrast / s.first);
  return std::pow(10.0, (contrast - s.first) / s.second);
}

const Series kSeries[] = {
    // Six times, twice each, as a film test develops them.
    {DevelopmentLawKind::kSaturating, 1.6, 600.0, {240, 330, 450, 660, 1020, 1320}, 2, 0.03},
    {DevelopmentLawKind::kSaturating, 0.9, 200.0, {60, 120, 180, 300, 480}, 1, 0.01},
    {DevelopmentLawKind::kSaturating, 2.4, 900.0, {300, 600, 900, 1500, 2400, 3600}, 3, 0.05},
    {DevelopmentLawKind::kLogTimeLine, -1.6, 0.9, {240, 330, 450, 660, 1020, 1320}, 2, 0.03},
    {DevelopmentLawKind::kLogTimeLine, -0.5, 0.6, {120, 240, 480, 960}, 2, 0.02},
};

TEST(DevelopmentLaw, SyntheticSeriesGiveBackTheirLawAndTheTimeForATarget) {
  std::uint32_t seed = 11;
  for (const Series& s : kSeries) {
    const std::vector<DevelopmentPoint> points = Readings(s, seed++);
    const DevelopmentLaws laws = FitDevelopmentLaws(points);
    SCOPED_TRACE(testing::Message() << "law " << static_cast<int>(s.kind) << " " << s.first << " "
                                    << s.second);
    ASSERT_TRUE(laws.chosen.has_value());
    EXPECT_EQ(*laws.chosen, s.kind);
    const DevelopmentLaw& law = laws.Chosen();
    ASSERT_TRUE(law.firstError && law.secondError);
    EXPECT_NEAR(law.first, s.first, 3.0 * *law.firstError);
    EXPECT_NEAR(law.second, s.second, 3.0 * *law.secondError);
    EXPECT_EQ(law.DegreesOfFreedom(), static_cast<int>(points.size()) - 2);

    // A target inside the series' contrasts: the true time lies in the range.
    const double target = TrueContrast(s, 0.5 * (s.times.front() + s.times.back()));
    const TargetTime time = TimeForContrast(law, target);
    ASSERT_EQ(time.reach, TargetTime::Reach::kReached);
    ASSERT_TRUE(time.low && time.high && time.error);
    EXPECT_LE(*time.low, TrueTime(s, target));
    EXPECT_GE(*time.high, TrueTime(s, target));
    EXPECT_LT(*time.error, 0.1 * time.seconds);
    EXPECT_NEAR(LawContrast(law, time.seconds), target, 1e-9);
  }
}

// The stated 95 % range holds the true time about 95 times in 100.
TEST(DevelopmentLaw, TheRangeOfTheTimeCoversTheTrueTimeAsOftenAsItSays) {
  for (const Series& s : {kSeries[0], kSeries[3]}) {
    const double target = TrueContrast(s, 500.0);
    int covered = 0;
    constexpr int kRuns = 400;
    for (int run = 0; run < kRuns; ++run) {
      const DevelopmentLaw law = s.kind == DevelopmentLawKind::kSaturating
                                     ? FitSaturatingLaw(Readings(s, 1000 + run))
                                     : FitLogTimeLine(Readings(s, 1000 + run));
      const TargetTime time = TimeForContrast(law, target);
      ASSERT_TRUE(time.low && time.high);
      if (*time.low <= 500.0 && 500.0 <= *time.high) ++covered;
    }
    EXPECT_GE(covered, kRuns * 90 / 100) << static_cast<int>(s.kind);
    EXPECT_LE(covered, kRuns * 99 / 100) << static_cast<int>(s.kind);
  }
}

TEST(DevelopmentLaw, ExactReadingsGiveTheLawItself) {
  const Series& s = kSeries[0];
  const DevelopmentLaw law = FitSaturatingLaw(Readings({s.kind, s.first, s.second, s.times, 1, 0.0}, 1));
  ASSERT_TRUE(law.fitted);
  EXPECT_NEAR(law.first, 1.6, 1e-7);
  EXPECT_NEAR(law.second, 600.0, 1e-4);
  EXPECT_NEAR(TimeForContrast(law, 0.8).seconds, 600.0 * std::log(2.0), 1e-4);
  EXPECT_NEAR(*TimeForContrast(law, 0.8).error, 0.0, 1e-4);
}

TEST(DevelopmentLaw, WhatTheLawsCannotDo) {
  // One time only: no law at all.
  EXPECT_FALSE(FitDevelopmentLaws(std::vector<DevelopmentPoint>{{300, 0.6}, {300, 0.62}}).chosen);

  // Two points: the law goes through both and has no errors.
  const DevelopmentLaws two = FitDevelopmentLaws(std::vector<DevelopmentPoint>{{300, 0.6}, {600, 0.9}});
  ASSERT_TRUE(two.chosen);
  EXPECT_NEAR(two.Chosen().sumOfSquares, 0.0, 1e-12);
  EXPECT_FALSE(two.Chosen().firstError);
  const TargetTime between = TimeForContrast(two.Chosen(), 0.75);
  EXPECT_EQ(between.reach, TargetTime::Reach::kReached);
  EXPECT_GT(between.seconds, 300.0);
  EXPECT_LT(between.seconds, 600.0);
  EXPECT_FALSE(between.low);

  // Contrast that grows in proportion to the time never saturates within the
  // search: the saturating law is not taken, the line in log time is.
  const std::vector<DevelopmentPoint> linear = {{100, 0.2}, {200, 0.4}, {300, 0.6}, {400, 0.8}};
  const DevelopmentLaws proportional = FitDevelopmentLaws(linear);
  EXPECT_FALSE(proportional.saturating.fitted);
  EXPECT_EQ(proportional.chosen, DevelopmentLawKind::kLogTimeLine);

  // Targets beyond the saturating law: at or above G∞, at or below 0.
  const Series& s = kSeries[0];
  const DevelopmentLaw law = FitSaturatingLaw(Readings(s, 5));
  ASSERT_TRUE(law.fitted);
  EXPECT_EQ(TimeForContrast(law, law.first).reach, TargetTime::Reach::kAboveReach);
  EXPECT_EQ(TimeForContrast(law, 5.0).reach, TargetTime::Reach::kAboveReach);
  EXPECT_EQ(TimeForContrast(law, 0.0).reach, TargetTime::Reach::kBelowReach);
  EXPECT_EQ(TimeForContrast(law, -0.3).reach, TargetTime::Reach::kBelowReach);

  // Contrast falling with time: the line does not grow, nothing is reached;
  // a target so far up that the time overflows is beyond reach.
  const std::vector<DevelopmentPoint> falling = {{100, 0.9}, {200, 0.8}, {400, 0.7}};
  const DevelopmentLaws down = FitDevelopmentLaws(falling);
  EXPECT_FALSE(down.saturating.fitted);
  ASSERT_EQ(down.chosen, DevelopmentLawKind::kLogTimeLine);
  EXPECT_EQ(TimeForContrast(down.Chosen(), 0.5).reach, TargetTime::Reach::kNotIncreasing);
  const DevelopmentLaw line = FitLogTimeLine(Readings(kSeries[3], 3));
  EXPECT_EQ(TimeForContrast(line, 1e6).reach, TargetTime::Reach::kAboveReach);
  EXPECT_EQ(TimeForContrast(line, -1e6).reach, TargetTime::Reach::kBelowReach);
}

TEST(DevelopmentLaw, StudentQuantiles) {
  EXPECT_DOUBLE_EQ(StudentT975(1), 12.706);
  EXPECT_DOUBLE_EQ(StudentT975(10), 2.228);
  EXPECT_DOUBLE_EQ(StudentT975(30), 2.042);
  EXPECT_NEAR(StudentT975(60), 2.000, 0.001);
  EXPECT_NEAR(StudentT975(1000), 1.962, 0.001);
}

}  // namespace
}  // namespace tonark
