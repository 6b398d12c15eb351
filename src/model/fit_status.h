// How a fit ended, as a data set stores it (the first number of a data file).
#pragma once

namespace tonark {

enum FitStatus : int {
  kFitConverged = 0,     // relative change of the sum of squares at most 1e-8
  kFitNotConverged = 1,  // the iteration limit was reached; the parameters are kept
  kFitFailed = 2,        // no usable parameters
};

}  // namespace tonark
