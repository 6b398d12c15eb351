#include "model/linear_system.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace tonark {
namespace {

using Matrix = std::array<std::array<double, kMaxSystemSize>, kMaxSystemSize>;
using Vector = std::array<double, kMaxSystemSize>;

bool ArgumentsFit(int n, int leadingDimension, std::span<const double> matrix,
                  std::span<const double> rightHandSide, std::span<double> solution) {
  if (n < 1 || n > kMaxSystemSize || leadingDimension < n) return false;
  const std::size_t size = static_cast<std::size_t>(n);
  return matrix.size() >= (size - 1) * static_cast<std::size_t>(leadingDimension) + size &&
         rightHandSide.size() >= size && solution.size() >= size;
}

// The largest |x| of n elements `stride` apart; a NaN is passed over, as
// fmax would.
double LargestMagnitude(const double* x, int stride, int n) {
  double largest = 0.0;
  for (int k = 0; k < n; ++k) {
    const double magnitude = std::fabs(x[k * stride]);
    if (magnitude > largest) largest = magnitude;
  }
  return largest;
}

// Divides each row (and its right-hand side) by its largest magnitude, then
// each column by its own, remembering the column divisors.
bool Equilibrate(int n, Matrix& a, Vector& b, Vector& columnScale) {
  for (int i = 0; i < n; ++i) {
    const double largest = LargestMagnitude(a[i].data(), 1, n);
    if (largest == 0.0) return false;
    for (int j = 0; j < n; ++j) a[i][j] /= largest;
    b[i] /= largest;
  }
  // The column maxima row by row and the divisions row by row, so that the
  // compiler can take two columns at a time; each element still gets the
  // one division by its column's largest magnitude.
  Vector largest{};
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const double magnitude = std::fabs(a[i][j]);
      largest[j] = magnitude > largest[j] ? magnitude : largest[j];
    }
  }
  for (int j = 0; j < n; ++j) {
    if (largest[j] == 0.0) return false;
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) a[i][j] /= largest[j];
  }
  columnScale = largest;
  return true;
}

}  // namespace

int SolveLinearSystem(int n, int leadingDimension, std::span<const double> matrix,
                      std::span<const double> rightHandSide, std::span<double> solution) {
  if (!ArgumentsFit(n, leadingDimension, matrix, rightHandSide, solution)) return kSystemZeroLine;

  Matrix a{};
  Vector b{};
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) a[i][j] = matrix[static_cast<std::size_t>(i * leadingDimension + j)];
    b[i] = rightHandSide[static_cast<std::size_t>(i)];
  }
  Vector columnScale{};
  if (!Equilibrate(n, a, b, columnScale)) return kSystemZeroLine;

  // column[k] is the original column now standing at position k.
  std::array<int, kMaxSystemSize> column{};
  for (int k = 0; k < n; ++k) column[k] = k;

  for (int k = 0; k < n; ++k) {
    int pivotRow = k;
    int pivotColumn = k;
    double largest = -1.0;
    for (int i = k; i < n; ++i) {
      for (int j = k; j < n; ++j) {
        if (std::fabs(a[i][j]) > largest) {
          largest = std::fabs(a[i][j]);
          pivotRow = i;
          pivotColumn = j;
        }
      }
    }
    // Written so that a NaN left by overflowing input counts as no pivot.
    if (!(largest >= kMinimumPivot)) return kSystemNoPivot;
    std::swap(a[k], a[pivotRow]);
    std::swap(b[k], b[pivotRow]);
    if (pivotColumn != k) {
      for (int i = 0; i < n; ++i) std::swap(a[i][k], a[i][pivotColumn]);
      std::swap(column[k], column[pivotColumn]);
    }
    for (int i = k + 1; i < n; ++i) {
      const double factor = a[i][k] / a[k][k];
      for (int j = k + 1; j < n; ++j) a[i][j] -= factor * a[k][j];
      b[i] -= factor * b[k];
    }
  }

  Vector x{};
  for (int k = n - 1; k >= 0; --k) {
    double sum = b[k];
    for (int j = k + 1; j < n; ++j) sum -= a[k][j] * x[j];
    x[k] = sum / a[k][k];
  }
  for (int k = 0; k < n; ++k) {
    const int original = column[k];
    solution[static_cast<std::size_t>(original)] = x[k] / columnScale[original];
  }
  return kSystemSolved;
}

}  // namespace tonark
