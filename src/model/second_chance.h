// The second chance of the fit: when the program's own iteration fails or
// stops at its limit, a trust-region Levenberg-Marquardt method (MINPACK's
// lmder: scaled parameters, steps accepted only on a real decrease of the
// sum) runs from the same start values and from a few perturbed ones, and
// stops as soon as two of them agree.
//
// It works in a form of the model where every parameter has the same kind of
// size: T_i = 1 / (1 + exp(-C_i (ln E + b_i))) with b_i = ln S_i, so that the
// term centres are log exposures instead of the powers Q_i = S_i^(-C_i) the
// iteration uses, which span many decades.
#pragma once

#include <span>

#include "model/characteristic_model.h"
#include "model/model_parameters.h"

namespace tonark {

struct SecondChanceResult {
  bool converged = false;      // some start converged to valid parameters
  ModelParameters parameters;  // reporting form (S_i); all 0.0 unless converged
  double sumOfSquares = 0.0;   // ResidualSumOfSquares of those parameters
  int starts = 0;              // start points tried
  int evaluations = 0;         // Jacobians evaluated over all starts
};

// Valid parameters: every C_i > 0, every S_i positive and finite, A and DMIN
// finite.
bool SecondChanceParametersValid(const ModelParameters& parameters);

// Runs the method from `start` (fit form, as the start estimate gives it),
// from perturbations of it and, when given, from where the iteration stopped
// (`iterationEnd`, reporting form), in the order most likely to succeed,
// until two starts agree on the lowest sum found (within a thousandth);
// starts that converge to valid parameters with a lower sum replace it.
// The lowest is returned. Allocates nothing.
SecondChanceResult SecondChanceFit(std::span<const double> exposures,
                                   std::span<const double> densities, int pointCount,
                                   const FitVector& start,
                                   const ModelParameters* iterationEnd = nullptr);

}  // namespace tonark
