// Curves on which the fit's own iteration often fails or stops at its limit,
// beside curves it fits: the measured film curves as read and typed in the
// square-root-of-2 mode, the same curves cut before their shoulder, strips
// without a shoulder, the sample data sets and a single logistic step. The
// fit tests hold the residual sums every one of them is fitted to, and the
// fit benchmark times the whole fit on them beside MINPACK's lmder.
#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dataset/data_file.h"
#include "model/film_curves.h"
#include "model/synthetic_curve.h"

namespace tonark::testing {

struct CorpusCurve {
  std::string name;
  Curve curve;
  double fogDensity = 0.0;
};

// Exposures as the square-root-of-2 mode of data entry gives them: 2, 2.83,
// 4, ... from the single-precision root of 2.
inline void TypeInRootTwoMode(Curve& curve) {
  const double root2 = static_cast<double>(std::sqrt(2.0F));
  for (int i = 0; i < curve.pointCount; ++i) curve.exposures[static_cast<std::size_t>(i)] = std::pow(root2, i + 2);
}

inline Curve FirstPairs(const Curve& curve, int count) {
  Curve cut;
  cut.pointCount = count;
  for (int i = 0; i < count; ++i) {
    cut.exposures[static_cast<std::size_t>(i)] = curve.exposures[static_cast<std::size_t>(i)];
    cut.densities[static_cast<std::size_t>(i)] = curve.densities[static_cast<std::size_t>(i)];
  }
  return cut;
}

// A toe of width `toe` (in log exposure) rising into a straight line of
// gradient g, over three decades, read to two decimals.
inline Curve ShoulderlessStrip(int pairs, double gradient, double toe) {
  Curve curve;
  curve.pointCount = pairs;
  for (int i = 0; i < pairs; ++i) {
    const double logExposure = 3.0 * i / (pairs - 1);
    const double density = 0.1 + gradient * toe * std::log1p(std::exp((logExposure - 1.0) / toe));
    curve.exposures[static_cast<std::size_t>(i)] = std::pow(10.0, logExposure);
    curve.densities[static_cast<std::size_t>(i)] = std::round(density * 100.0) / 100.0;
  }
  return curve;
}

inline std::vector<CorpusCurve> FitCorpus(const std::string& sourceDir) {
  std::vector<CorpusCurve> corpus;
  auto add = [&corpus](std::string name, const Curve& curve, double fog) {
    corpus.push_back({name, curve, fog});
    Curve typed = curve;
    TypeInRootTwoMode(typed);
    corpus.push_back({name + ", root 2", typed, fog});
  };
  for (const FilmCurve& film : ReadFilmCurves(sourceDir + "/tests/data/delta100-ddx-2017.csv")) {
    add(film.name, film.curve, film.fogDensity);
    for (int count : {12, 15, 18}) {
      add(film.name + ", first " + std::to_string(count), FirstPairs(film.curve, count),
          film.fogDensity);
    }
  }
  for (int pairs : {9, 12, 15, 21, 30, 40, 50}) {
    for (double gradient : {0.5, 0.7, 1.0}) {
      for (double toe : {0.2, 0.35}) {
        const Curve strip = ShoulderlessStrip(pairs, gradient, toe);
        add("strip " + std::to_string(pairs) + " pairs, g " + std::to_string(gradient).substr(0, 3) +
                ", toe " + std::to_string(toe).substr(0, 4),
            strip, strip.densities[0]);
      }
    }
  }
  Curve step;
  step.pointCount = 15;
  for (int i = 0; i < 15; ++i) {
    const double logExposure = 3.0 * i / 14.0;
    step.exposures[static_cast<std::size_t>(i)] = std::pow(10.0, logExposure);
    step.densities[static_cast<std::size_t>(i)] =
        0.1 + 2.0 / (1.0 + std::pow(10.0, -2.0 * (logExposure - 1.5)));
  }
  corpus.push_back({"logistic step", step, step.densities[0]});
  std::vector<std::filesystem::path> samples;
  for (const auto& entry : std::filesystem::directory_iterator(sourceDir + "/samples")) {
    samples.push_back(entry.path());
  }
  std::sort(samples.begin(), samples.end());
  for (const std::filesystem::path& path : samples) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    DataSet data;
    if (!ParseDataFile(bytes, data).ok() || data.pointCount < 9 || data.exposures[0] == 0.0) continue;
    Curve curve;
    curve.pointCount = data.pointCount;
    for (int i = 0; i < data.pointCount; ++i) {
      curve.exposures[static_cast<std::size_t>(i)] = data.exposures[static_cast<std::size_t>(i)];
      curve.densities[static_cast<std::size_t>(i)] = data.densities[static_cast<std::size_t>(i)];
    }
    corpus.push_back({"sample " + path.filename().string(), curve, data.fogDensity});
  }
  return corpus;
}

}  // namespace tonark::testing
