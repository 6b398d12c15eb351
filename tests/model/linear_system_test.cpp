#include "model/linear_system.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace tonark {
namespace {

TEST(SolveLinearSystem, NeedsPivotingAndLeavesItsInputsAlone) {
  // A zero in the first diagonal place: plain elimination would divide by 0.
  const std::array<double, 9> matrix{0, 2, 1,  //
                                     1, 1, 1,  //
                                     4, 0, 3};
  const std::array<double, 3> rhs{7, 6, 13};  // solution 1, 2, 3
  const auto matrixBefore = matrix;
  const auto rhsBefore = rhs;
  std::array<double, 3> x{};
  ASSERT_EQ(SolveLinearSystem(3, 3, matrix, rhs, x), kSystemSolved);
  EXPECT_NEAR(x[0], 1.0, 1e-14);
  EXPECT_NEAR(x[1], 2.0, 1e-14);
  EXPECT_NEAR(x[2], 3.0, 1e-14);
  EXPECT_EQ(matrix, matrixBefore);
  EXPECT_EQ(rhs, rhsBefore);
}

// Rows and columns ten orders of magnitude apart, as the normal equations of
// the fit are (the Q slots are huge beside A and DMIN).
TEST(SolveLinearSystem, SolvesABadlyScaledSystem) {
  constexpr int n = 8;
  std::array<double, n * n> matrix{};
  std::array<double, n> expected{};
  std::array<double, n> rhs{};
  for (int i = 0; i < n; ++i) expected[i] = (i + 1) * std::pow(10.0, (i % 3) * 5 - 5);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const double value = 1.0 / (i + j + 1) + (i == j ? 1.0 : 0.0);
      matrix[i * n + j] = value * std::pow(10.0, (i % 4) * 3) / std::pow(10.0, (j % 3) * 5 - 5);
    }
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) rhs[i] += matrix[i * n + j] * expected[j];
  }
  std::array<double, n> x{};
  ASSERT_EQ(SolveLinearSystem(n, n, matrix, rhs, x), kSystemSolved);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(x[i], expected[i], 1e-12 * expected[i]) << i;
}

TEST(SolveLinearSystem, ReadsRowsAtTheLeadingDimension) {
  // A 2 x 2 system in the corner of a 3-wide table; the third column is noise.
  const std::array<double, 5> matrix{2, 1, 99, 1, 3};
  const std::array<double, 2> rhs{5, 10};  // solution 1, 3
  std::array<double, 2> x{};
  ASSERT_EQ(SolveLinearSystem(2, 3, matrix, rhs, x), kSystemSolved);
  EXPECT_NEAR(x[0], 1.0, 1e-15);
  EXPECT_NEAR(x[1], 3.0, 1e-15);
}

struct BadSystem {
  const char* name;
  int n;
  std::vector<double> matrix;
  int error;
};

TEST(SolveLinearSystem, ReportsWhyItCannotSolve) {
  const double nan = std::nan("");
  const BadSystem cases[] = {
      {"zero row", 2, {1, 2, 0, 0}, kSystemZeroLine},
      {"zero column", 2, {0, 2, 0, 3}, kSystemZeroLine},
      {"dependent rows", 2, {1, 2, 2, 4}, kSystemNoPivot},
      {"dependent up to rounding", 3, {1, 1, 1, 1, 1 + 1e-14, 1, 2, 2, 2}, kSystemNoPivot},
      {"not a number", 2, {nan, nan, nan, nan}, kSystemZeroLine},
      {"no rows", 0, {}, kSystemZeroLine},
      {"more rows than it holds", 9, std::vector<double>(81, 1.0), kSystemZeroLine},
  };
  for (const BadSystem& c : cases) {
    std::vector<double> rhs(static_cast<std::size_t>(std::max(c.n, 1)), 1.0);
    std::vector<double> x(rhs.size(), -7.0);
    EXPECT_EQ(SolveLinearSystem(c.n, c.n, c.matrix, rhs, x), c.error) << c.name;
    EXPECT_EQ(x[0], -7.0) << c.name << ": the solution is written only when solved";
  }
}

}  // namespace
}  // namespace tonark
