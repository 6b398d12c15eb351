#include "dataset/curve_table.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <numeric>
#include <set>

#include "format/edit_descriptor.h"
#include "format/sjis.h"
#include "format/text.h"
#include "model/characteristic_model.h"

namespace tonark {
namespace {

// The limits the table editor puts on a typed value.
constexpr double kMaxLogExposure = 9.0;
constexpr double kMaxExposure = 1e9;
constexpr double kMaxDensity = 6.0;
constexpr std::size_t kNameLength = 8;
constexpr int kMemoTimeLine = 4;     // memo line 5: development time [s], I4
constexpr int kMemoCommentLine = 6;  // memo line 7: the experiment memo
constexpr int kMaxMemoSeconds = 9999;

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The cells of one line; a quoted cell may hold the separator, and "" in it
// stands for one quote.
std::vector<std::string> SplitCells(std::string_view line, char separator) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        cells.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cells.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == separator) {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  for (std::string& cell : cells) cell = std::string(Trim(cell));
  return cells;
}

bool ParseNumber(std::string_view text, double& value) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

struct Line {
  int number = 0;  // from 1
  std::string_view text;
};

// The lines that carry data: blank lines and '#' comments are passed over.
std::vector<Line> DataLines(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<Line> lines;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    lines.push_back({number, line});
  }
  return lines;
}

char Separator(std::string_view header) {
  if (header.find(',') != std::string_view::npos) return ',';
  if (header.find(';') != std::string_view::npos) return ';';
  if (header.find('\t') != std::string_view::npos) return '\t';
  return ',';
}

// A header that names a relative exposure rather than its logarithm.
bool NamesRelativeExposure(std::string_view header) {
  std::string name = Lower(Trim(header.substr(0, header.find_first_of("[("))));
  if (name.find("log") != std::string::npos) return false;
  return name == "e" || name == "exposure" || name.find("rel") != std::string::npos;
}

CurveTable Refuse(int line, const std::string& message) {
  CurveTable table;
  table.error = message;
  table.line = line;
  return table;
}

std::string Quoted(std::string_view cell) { return "\"" + std::string(cell) + "\""; }

// Header + source in the experiment memo, cut to its 40 bytes without
// splitting a double-byte character.
MemoLine CommentLine(std::string_view header, std::string_view source) {
  const std::string sjis = ToSjis(std::string(header) + " (" + std::string(source) + ")");
  std::size_t length = 0;
  while (length < sjis.size()) {
    const std::size_t width = IsLeadByte(sjis[length]) ? 2 : 1;
    if (length + width > static_cast<std::size_t>(kMemoLineBytes)) break;
    length += width;
  }
  return MemoLine(std::string_view(sjis).substr(0, length));
}

void SortByExposure(DataSet& data) {
  const auto n = static_cast<std::size_t>(data.pointCount);
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return data.exposures[a] < data.exposures[b];
  });
  const DataSet unsorted = data;
  for (std::size_t k = 0; k < n; ++k) {
    data.exposures[k] = unsorted.exposures[order[k]];
    data.densities[k] = unsorted.densities[order[k]];
  }
}

}  // namespace

CurveTable ReadCurveTable(std::string_view text, std::string_view sourceName) {
  const std::vector<Line> lines = DataLines(text);
  if (lines.empty()) return Refuse(0, "the table is empty");
  const char separator = Separator(lines[0].text);
  const std::vector<std::string> header = SplitCells(lines[0].text, separator);
  if (header.size() < 2) {
    return Refuse(lines[0].number, "no density column: the header has a single column");
  }
  if (lines.size() < 2) return Refuse(lines[0].number, "no rows after the header");
  if (lines.size() - 1 > static_cast<std::size_t>(kMaxPairs)) {
    return Refuse(lines[kMaxPairs + 1].number,
                  "more than " + std::to_string(kMaxPairs) + " rows: a data set holds " +
                      std::to_string(kMaxPairs) + " pairs");
  }
  const bool relative = NamesRelativeExposure(header[0]);

  const std::size_t columns = header.size();
  std::vector<DataSet> sets(columns - 1);
  for (std::size_t r = 1; r < lines.size(); ++r) {
    const Line& line = lines[r];
    const std::vector<std::string> cells = SplitCells(line.text, separator);
    if (cells.size() != columns) {
      return Refuse(line.number, std::to_string(cells.size()) + " cells where the header has " +
                                     std::to_string(columns));
    }
    double value = 0.0;
    if (!ParseNumber(cells[0], value)) {
      return Refuse(line.number, "the exposure " + Quoted(cells[0]) + " is not a number");
    }
    double exposure = value;
    if (relative) {
      if (!(value > 0.0) || value > kMaxExposure) {
        return Refuse(line.number, "the relative exposure " + cells[0] +
                                       " is out of range (above 0, at most 1e9)");
      }
    } else {
      if (std::fabs(value) > kMaxLogExposure) {
        return Refuse(line.number,
                      "the log exposure " + cells[0] + " is out of range (-9 to 9)");
      }
      exposure = std::pow(10.0, value);
    }
    for (std::size_t c = 1; c < columns; ++c) {
      if (cells[c].empty()) continue;  // no reading at this step
      double density = 0.0;
      if (!ParseNumber(cells[c], density)) {
        return Refuse(line.number, "the density " + Quoted(cells[c]) + " of " +
                                       Quoted(header[c]) + " is not a number");
      }
      if (density < 0.0 || density > kMaxDensity) {
        return Refuse(line.number, "the density " + cells[c] + " of " + Quoted(header[c]) +
                                       " is out of range (0 to 6)");
      }
      DataSet& data = sets[c - 1];
      const auto k = static_cast<std::size_t>(data.pointCount++);
      data.exposures[k] = exposure;
      data.densities[k] = density;
    }
  }

  std::vector<std::string> headers(header.begin() + 1, header.end());
  const std::vector<std::string> names = CurveFileNames(headers);
  CurveTable table;
  for (std::size_t c = 0; c < headers.size(); ++c) {
    DataSet& data = sets[c];
    if (data.pointCount == 0) {
      return Refuse(lines[0].number, "the column " + Quoted(headers[c]) + " has no reading");
    }
    SortByExposure(data);
    data.fogDensity = data.densities[0];
    data.fitStatus = kFitNotConverged;
    data.memo[kMemoCommentLine] = CommentLine(headers[c], sourceName);
    const int seconds = DevelopmentSecondsFromHeader(headers[c]);
    if (seconds >= 0) data.memo[kMemoTimeLine].Assign(WriteInteger(seconds, 4));
    data.fileName.Assign(names[c]);
    table.curves.push_back({headers[c], names[c], data});
  }
  return table;
}

std::vector<std::string> CurveFileNames(const std::vector<std::string>& headers) {
  static const std::set<std::string> kReserved = {
      "CON",  "PRN",  "AUX",  "NUL",  "CLOCK$", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6",
      "COM7", "COM8", "COM9", "LPT1", "LPT2",   "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8",
      "LPT9"};
  std::vector<std::string> names;
  std::set<std::string> taken;
  for (std::size_t c = 0; c < headers.size(); ++c) {
    std::string base;
    for (char ch : headers[c]) {
      const auto u = static_cast<unsigned char>(ch);
      if (std::isalnum(u) && u < 0x80) {
        base += static_cast<char>(std::toupper(u));
      } else if ((ch == '.' || ch == '-' || ch == '_') && !base.empty() && base.back() != '_') {
        base += '_';
      }
    }
    while (!base.empty() && base.back() == '_') base.pop_back();
    if (base.size() > kNameLength) base.resize(kNameLength);
    while (!base.empty() && base.back() == '_') base.pop_back();
    if (base.empty()) base = "CURVE" + std::to_string(c + 1);
    if (kReserved.count(base) != 0) base += '_';
    std::string name = base;
    for (int n = 1; taken.count(name) != 0; ++n) {
      const std::string tail = "~" + std::to_string(n);
      name = base.substr(0, std::min(base.size(), kNameLength - tail.size())) + tail;
    }
    taken.insert(name);
    names.push_back(name + ".TNK");
  }
  return names;
}

int DevelopmentSecondsFromHeader(std::string_view header) {
  std::string text = Lower(header);
  // A decimal comma ("7,5 min") reads as a point.
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] == ',' && std::isdigit(static_cast<unsigned char>(text[i - 1])) &&
        std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
      text[i] = '.';
    }
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) continue;
    if (i > 0 && (std::isalnum(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '.')) {
      continue;  // inside a word or a number already passed
    }
    std::size_t end = i;
    while (end < text.size() &&
           (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) {
      ++end;
    }
    double value = 0.0;
    const auto [stop, error] = std::from_chars(text.data() + i, text.data() + end, value);
    if (error != std::errc() || stop != text.data() + end) continue;
    std::size_t unit = end;
    while (unit < text.size() && text[unit] == ' ') ++unit;
    std::size_t unitEnd = unit;
    while (unitEnd < text.size() && std::isalpha(static_cast<unsigned char>(text[unitEnd]))) ++unitEnd;
    const std::string_view word = std::string_view(text).substr(unit, unitEnd - unit);
    double scale = 0.0;
    for (std::string_view minutes : {"min", "mins", "minute", "minutes", "m"}) {
      if (word == minutes) scale = 60.0;
    }
    for (std::string_view seconds : {"s", "sec", "secs", "second", "seconds"}) {
      if (word == seconds) scale = 1.0;
    }
    for (std::string_view hours : {"h", "hr", "hrs", "hour", "hours"}) {
      if (word == hours) scale = 3600.0;
    }
    if (scale == 0.0) continue;
    const double seconds = std::round(value * scale);
    return seconds <= kMaxMemoSeconds ? static_cast<int>(seconds) : -1;
  }
  return -1;
}

namespace {

// A data file keeps six significant digits (1PE13.5): that is all the
// precision its values carry, and all that a value computed from them can.
constexpr int kStoredSignificantDigits = 6;

// A value as the data file stores it: the shortest text that reads back to
// its single-precision value (1.41254, not 1.4125399589538574).
std::string StoredNumber(double value) {
  if (!std::isfinite(value)) return "";
  char buffer[64];
  const bool single = std::fabs(value) <= std::numeric_limits<float>::max();
  const auto [end, error] = single
                                ? std::to_chars(buffer, buffer + sizeof buffer,
                                                static_cast<float>(value))
                                : std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

// A value computed from stored ones (a logarithm, the model's density, a
// figure): as many significant digits as they carry, no more
// (0.150001, not 0.15000075492213713).
std::string ComputedNumber(double value) {
  if (!std::isfinite(value)) return "";
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                          std::chars_format::general, kStoredSignificantDigits);
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

// A figure that cannot be computed is an empty cell, never its 0.
std::string FigureNumber(double value, bool defined) {
  return defined ? ComputedNumber(value) : std::string();
}

}  // namespace

std::string CurveTableOfDataSet(const DataSet& data, const DerivedQuantities& figures) {
  const bool fitted = data.ParametersComputed();
  const int pairs = std::clamp(data.pointCount, 0, kMaxPairs);
  std::string out = "exposure,log exposure,density,model density,residual\n";
  for (int i = 0; i < pairs; ++i) {
    const double exposure = data.exposures[static_cast<std::size_t>(i)];
    const double density = data.densities[static_cast<std::size_t>(i)];
    out += StoredNumber(exposure) + "," + ComputedNumber(std::log10(exposure)) + "," +
           StoredNumber(density);
    if (fitted) {
      const double model = ModelDensity(exposure, data.parameters);
      out += "," + ComputedNumber(model) + "," + ComputedNumber(density - model) + "\n";
    } else {
      out += ",,\n";
    }
  }
  if (!fitted) return out;
  const ModelParameters& p = data.parameters;
  const DerivedQuantities& q = figures;
  const std::pair<const char*, std::string> rows[] = {
      {"amplitude", StoredNumber(p.amplitude)},
      {"s1", StoredNumber(p.s1)},
      {"c1", StoredNumber(p.c1)},
      {"s2", StoredNumber(p.s2)},
      {"c2", StoredNumber(p.c2)},
      {"s3", StoredNumber(p.s3)},
      {"c3", StoredNumber(p.c3)},
      {"dmin", StoredNumber(p.dmin)},
      {"fog density", StoredNumber(data.fogDensity)},
      {"fit status", std::to_string(data.fitStatus)},
      {"DMIN", ComputedNumber(q.dmin)},
      {"DMAX", ComputedNumber(q.dmax)},
      {"average gradient", FigureNumber(q.averageGradient, q.averageGradientDefined)},
      {"maximum gradient", ComputedNumber(q.maximumGradient)},
      {"sensitivity", FigureNumber(q.sensitivity, q.sensitivityDefined)},
      {"exposure at density 1.0",
       FigureNumber(q.exposureAtDensityOne, q.exposureAtDensityOneDefined)},
      {"sum of squares", ComputedNumber(q.sumOfSquares)},
  };
  out += "\nname,value\n";
  // Parameters without measurements have no figures to go with them.
  constexpr std::size_t kParameterRows = 10;  // the eight, the fog and the fit status
  const std::size_t shown =
      pairs > 0 && !data.ParametersOnly() ? std::size(rows) : kParameterRows;
  for (std::size_t k = 0; k < shown; ++k) {
    out += std::string(rows[k].first) + "," + rows[k].second + "\n";
  }
  if (shown < std::size(rows)) return out;
  out += "standard deviation," + FigureNumber(q.standardDeviation, q.standardDeviationDefined) +
         "\n";
  return out;
}

}  // namespace tonark
