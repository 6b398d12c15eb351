// A fitted data set of twelve pairs on a known film curve, for the plot
// tests: exposures 10^(0.25 i), densities exactly on the model.
#pragma once

#include <cmath>
#include <cstddef>
#include <string_view>

#include "dataset/data_set.h"
#include "model/characteristic_model.h"

namespace tonark::testing {

inline constexpr ModelParameters kFilm{0.9, 1.0, 2.0, 0.3, 1.5, 0.05, 1.2, 0.2};

inline DataSet Film(std::string_view fileName) {
  DataSet d;
  d.pointCount = 12;
  for (int i = 0; i < 12; ++i) {
    const double e = std::pow(10.0, 0.25 * i);
    d.exposures[static_cast<std::size_t>(i)] = e;
    d.densities[static_cast<std::size_t>(i)] = ModelDensity(e, kFilm);
  }
  d.parameters = kFilm;
  d.fitStatus = 0;
  d.modified = 0;
  d.fileName.Assign(fileName);
  return d;
}

}  // namespace tonark::testing
