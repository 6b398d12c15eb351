// Which method gave a fit's parameters. The data file does not store it: it
// lives with the data set in memory, from the fit until the pairs change or
// another data set is loaded.
#pragma once

namespace tonark {

enum class FitMethod {
  kIteration,    // the program's own damped Gauss-Newton iteration
  kSecondChance, // the trust-region Levenberg-Marquardt run after it failed
};

}  // namespace tonark
