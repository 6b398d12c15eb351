// The measured film curves of tests/data/delta100-ddx-2017.csv as data sets:
// relative exposure 10^He, densities as read, fog = the first density.
#pragma once

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/synthetic_curve.h"

namespace tonark::testing {

// One data column of the CSV: its header cell as the name, its readings as the curve.
struct FilmCurve {
  std::string name;
  Curve curve;
  double fogDensity = 0.0;
};

inline std::vector<std::string> SplitCsvLine(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream stream(line);
  std::string cell;
  while (std::getline(stream, cell, ',')) cells.push_back(cell);
  return cells;
}

inline std::vector<FilmCurve> ReadFilmCurves(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::vector<FilmCurve> films;
  // A missing or empty file gives no films.
  if (!std::getline(in, line)) return films;
  const std::vector<std::string> header = SplitCsvLine(line);
  // Column 0 holds log exposure; each later header cell starts one film.
  for (std::size_t column = 1; column < header.size(); ++column) films.push_back({header[column], {}, 0.0});
  while (std::getline(in, line)) {
    const std::vector<std::string> cells = SplitCsvLine(line);
    // Rows whose cell count differs from the header are skipped whole, so every film keeps the
    // same exposures.
    if (cells.size() != header.size()) continue;
    // 10^He: a cell of 0.3 gives a relative exposure of about 2.
    const double exposure = std::pow(10.0, std::stod(cells[0]));
    for (std::size_t column = 1; column < cells.size(); ++column) {
      Curve& curve = films[column - 1].curve;
      // A Curve holds 50 pairs; rows past that are dropped.
      if (curve.pointCount == 50) continue;
      curve.exposures[curve.pointCount] = exposure;
      curve.densities[curve.pointCount] = std::stod(cells[column]);
      ++curve.pointCount;
    }
  }
  for (FilmCurve& film : films) film.fogDensity = film.curve.densities[0];
  return films;
}

}  // namespace tonark::testing
