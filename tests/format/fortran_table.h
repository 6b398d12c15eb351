// Loads the reference tables that gfortran made (tools/fortran/make_tables.py):
// one case a line, fields separated by '|', comment lines start with '#'.
#pragma once

#include <bit>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace tonark::testing {

// line is the 1-based number of the row in the file, kept for failure messages.
struct TableRow {
  int line = 0;
  std::vector<std::string> fields;
};

inline std::vector<TableRow> LoadTable(const std::string& name) {
  std::ifstream in(std::string(TONARK_TEST_DATA) + "/fortran/" + name, std::ios::binary);
  std::vector<TableRow> rows;
  std::string line;
  // number counts skipped lines too, so it always matches the file; a file that fails to open just
  // yields no rows.
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    TableRow row{number, {}};
    std::size_t start = 0;
    // Splits on every bar and keeps empty fields: "a|b||" gives a, b and two empty strings.
    for (std::size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1) {
      row.fields.push_back(line.substr(start, bar - start));
    }
    row.fields.push_back(line.substr(start));
    rows.push_back(row);
  }
  return rows;
}

inline double FromBits(const std::string& hex) {
  return std::bit_cast<double>(static_cast<std::uint64_t>(std::stoull(hex, nullptr, 16)));
}

// Sixteen upper-case hex digits, zero-padded, the form that FromBits reads back.
inline std::string Bits(double value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llX",
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
  return text;
}

}  // namespace tonark::testing
