// The eight parameters of the characteristic-curve model, in the order the
// data file, the report and every consumer use.
#pragma once

#include <array>

namespace tonark {

struct ModelParameters {
  double amplitude = 0.0;  // A: each term's height; DMAX = dmin + 3 A
  double s1 = 0.0;         // sensitivity factors: reciprocal midpoint exposures
  double c1 = 0.0;         // gradation factors: the exponents of the terms
  double s2 = 0.0;
  double c2 = 0.0;
  double s3 = 0.0;
  double c3 = 0.0;
  double dmin = 0.0;  // base plus fog level of the model

  static constexpr int kCount = 8;

  std::array<double, kCount> ToArray() const { return {amplitude, s1, c1, s2, c2, s3, c3, dmin}; }
  static ModelParameters FromArray(const std::array<double, kCount>& p) {
    return {p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]};
  }
  // amplitude 0.0 means that no parameters have been computed.
  bool Computed() const { return amplitude != 0.0; }

  friend bool operator==(const ModelParameters&, const ModelParameters&) = default;
};

// Sets all eight parameters to 0.0: the "not computed" state.
inline void ClearParameters(ModelParameters& parameters) { parameters = ModelParameters{}; }

}  // namespace tonark
