#include "model/exposure_scaling.h"

#include <cmath>

namespace tonark {

ExposureScaling RescaleExposures(std::span<double> exposures, ModelParameters& parameters,
                                 double oldMultiple, double newMultiple) {
  ExposureScaling scaling;
  // Both multiples must be usable divisors; a refused multiple never reaches
  // the data.
  if (!(newMultiple > 0.0 && oldMultiple > 0.0 && std::isfinite(newMultiple) &&
        std::isfinite(oldMultiple))) {
    scaling.status = kScalingRefused;
    return scaling;
  }
  scaling.ratio = oldMultiple / newMultiple;
  for (double& exposure : exposures) exposure = exposure / scaling.ratio;
  parameters.s1 = parameters.s1 * scaling.ratio;
  parameters.s2 = parameters.s2 * scaling.ratio;
  parameters.s3 = parameters.s3 * scaling.ratio;
  scaling.changed = scaling.ratio != 1.0;
  return scaling;
}

}  // namespace tonark
