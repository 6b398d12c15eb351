// A small dense linear solver for the fit's damped normal equations.
#pragma once

#include <span>

namespace tonark {

inline constexpr int kMaxSystemSize = 8;

// Results of SolveLinearSystem.
enum LinearSystemError : int {
  kSystemSolved = 0,
  kSystemZeroLine = 1,   // a row or a column is entirely zero (or n is out of range)
  kSystemNoPivot = 2,    // no usable pivot of magnitude kMinimumPivot or more
};

inline constexpr double kMinimumPivot = 1e-12;

// Solves the n x n system matrix * solution = rightHandSide, n from 1 to
// kMaxSystemSize. Row i of the matrix starts at matrix[i * leadingDimension].
// Rows and columns are equilibrated by their largest element, then Gaussian
// elimination with complete pivoting runs on a private copy: the caller's
// matrix and right-hand side are left as they were, so the fit can re-damp
// the same matrix after a rejected step. The solution is written only when
// the result is kSystemSolved.
int SolveLinearSystem(int n, int leadingDimension, std::span<const double> matrix,
                      std::span<const double> rightHandSide, std::span<double> solution);

}  // namespace tonark
