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
  const double ratio = oldMultiple / newMultiple;
  // A multiple so large or small that an exposure or a sensitivity factor
  // leaves the range of a double (or falls to 0) is refused as well: the
  // data file stores finite numbers only, and a scaled data set must still
  // save and load.
  const auto keepsValue = [](double before, double after) {
    return std::isfinite(after) && (before == 0.0 || after != 0.0);
  };
  bool usable = std::isfinite(ratio) && ratio > 0.0;
  for (double exposure : exposures) usable = usable && keepsValue(exposure, exposure / ratio);
  for (double s : {parameters.s1, parameters.s2, parameters.s3}) {
    usable = usable && keepsValue(s, s * ratio);
  }
  if (!usable) {
    scaling.status = kScalingRefused;
    return scaling;
  }
  scaling.ratio = ratio;
  for (double& exposure : exposures) exposure = exposure / scaling.ratio;
  parameters.s1 = parameters.s1 * scaling.ratio;
  parameters.s2 = parameters.s2 * scaling.ratio;
  parameters.s3 = parameters.s3 * scaling.ratio;
  scaling.changed = scaling.ratio != 1.0;
  return scaling;
}

}  // namespace tonark
