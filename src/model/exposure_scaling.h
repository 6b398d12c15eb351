// Multiplying every exposure by a constant while keeping the fitted curve:
// the model sees the exposure only through S_i * E, so the sensitivity
// factors move by the inverse factor.
#pragma once

#include <span>

#include "model/model_parameters.h"

namespace tonark {

enum ExposureScalingStatus : int {
  kScalingDone = 0,
  kScalingRefused = 1,  // a multiple <= 0 (or not a number): nothing changed
};

struct ExposureScaling {
  int status = kScalingDone;
  double ratio = 1.0;    // old multiple / new multiple
  bool changed = false;  // ratio != 1: the data set counts as modified
};

// Rescales from the multiple now in force (oldMultiple, relative to the data
// as last loaded or saved) to newMultiple: every exposure slot, used or not,
// is divided by ratio = old / new, and s1, s2, s3 are multiplied by it.
ExposureScaling RescaleExposures(std::span<double> exposures, ModelParameters& parameters,
                                 double oldMultiple, double newMultiple);

}  // namespace tonark
