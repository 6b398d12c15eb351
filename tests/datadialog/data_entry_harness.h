// What the tests of the typing dialogues share besides the program fixture:
// the measured densities they type.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>
#include <string>
#include <string_view>

#include "support/program_fixture.h"
#include "ui/ui_state.h"

namespace tonark::testing {

// The densities of one development ("11 min", ...) of the measured film
// curve in tests/data: 21 steps in the ratio of the square root of 2.
inline std::vector<std::string> MeasuredDensityTexts(std::string_view development) {
  std::ifstream in(std::string(TONARK_TEST_DATA) + "/delta100-ddx-2017.csv");
  std::string line;
  std::getline(in, line);
  std::vector<std::string> header;
  std::stringstream names(line);
  for (std::string name; std::getline(names, name, ',');) header.push_back(name);
  std::size_t column = 0;
  while (column < header.size() && header[column] != development) ++column;
  std::vector<std::string> densities;
  while (std::getline(in, line)) {
    std::stringstream cells(line);
    std::string cell;
    for (std::size_t i = 0; i <= column; ++i) std::getline(cells, cell, ',');
    densities.push_back(cell);
  }
  return densities;
}

}  // namespace tonark::testing
