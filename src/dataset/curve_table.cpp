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
#include "dataset/usable_pairs.h"
#include "model/characteristic_model.h"

namespace tonark {
namespace {

// The limits the table editor puts on a typed value.
constexpr double kMaxLogExposure = 9.0;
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
    // A line ends at LF, CR LF or a CR alone (old Macintosh files).
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end != std::string_view::npos && text[end] == '\r' && next < text.size() &&
        text[next] == '\n') {
      ++next;
    }
    text.remove_prefix(next);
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

namespace {

// One density cell of the table, with the exposure of its row as the table
// gives it (a log exposure or a relative exposure).
struct Reading {
  double exposureValue = 0.0;
  double density = 0.0;
  int line = 0;
};

// Which density columns (from 0) make each data set: each alone, or with a
// merge offset each with its right-hand neighbour of the same development
// time. Refuses a column without a partner.
std::string GroupColumns(const std::vector<std::string>& headers, const std::vector<int>& seconds,
                         bool merge, std::vector<std::vector<std::size_t>>& groups) {
  for (std::size_t c = 0; c < headers.size(); ++c) {
    if (!merge) {
      groups.push_back({c});
      continue;
    }
    if (seconds[c] < 0) {
      return "the column " + Quoted(headers[c]) +
             " has no development time that can be read, so it has no partner to merge with";
    }
    if (c + 1 >= headers.size() || seconds[c + 1] != seconds[c]) {
      return "the column " + Quoted(headers[c]) +
             " has no partner: the column after it must have the same development time (" +
             std::to_string(seconds[c]) + " s) to merge with it";
    }
    groups.push_back({c, c + 1});
    ++c;
  }
  return "";
}

}  // namespace

CurveTable ReadCurveTable(std::string_view text, std::string_view sourceName,
                          const CurveTableOptions& options) {
  const std::vector<Line> lines = DataLines(text);
  if (lines.empty()) return Refuse(0, "the table is empty");
  const char separator = Separator(lines[0].text);
  const std::vector<std::string> header = SplitCells(lines[0].text, separator);
  if (header.size() < 2) {
    return Refuse(lines[0].number, "no density column: the header has a single column");
  }
  if (header.size() - 1 > static_cast<std::size_t>(kMaxCurveColumns)) {
    return Refuse(lines[0].number,
                  std::to_string(header.size() - 1) + " density columns: a series is read with " +
                      std::to_string(kMaxCurveColumns) + " curves at most");
  }
  if (lines.size() < 2) return Refuse(lines[0].number, "no rows after the header");
  if (lines.size() - 1 > static_cast<std::size_t>(kMaxPairs)) {
    return Refuse(lines[kMaxPairs + 1].number,
                  "more than " + std::to_string(kMaxPairs) + " rows: a data set holds " +
                      std::to_string(kMaxPairs) + " pairs");
  }
  const bool relative = NamesRelativeExposure(header[0]);
  // The exposure of a value, shifted by `offset` in log exposure.
  const auto exposureOf = [relative](double value, double offset) {
    return relative ? value * std::pow(10.0, offset) : std::pow(10.0, value + offset);
  };

  const std::size_t columns = header.size();
  std::vector<std::vector<Reading>> readings(columns - 1);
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
    // The limits a data file's exposures keep: 1E-9 to 1E9.
    if (relative && !UsableExposure(value)) {
      return Refuse(line.number, "the relative exposure " + cells[0] +
                                     " is out of range (1E-9 to 1E9, as a data file holds)");
    }
    if (!relative && (std::fabs(value) > kMaxLogExposure || !UsableExposure(exposureOf(value, 0.0)))) {
      return Refuse(line.number, "the log exposure " + cells[0] + " is out of range (-9 to 9)");
    }
    for (std::size_t c = 1; c < columns; ++c) {
      if (cells[c].empty()) continue;  // no reading at this step
      double density = 0.0;
      if (!ParseNumber(cells[c], density)) {
        return Refuse(line.number, "the density " + Quoted(cells[c]) + " of " +
                                       Quoted(header[c]) + " is not a number");
      }
      if (!UsableDensity(density)) {
        return Refuse(line.number, "the density " + cells[c] + " of " + Quoted(header[c]) +
                                       " is out of range (0 to 6)");
      }
      readings[c - 1].push_back({value, density, line.number});
    }
  }

  const std::vector<std::string> headers(header.begin() + 1, header.end());
  std::vector<int> seconds;
  for (const std::string& h : headers) seconds.push_back(DevelopmentSecondsFromHeader(h));
  for (std::size_t c = 0; c < headers.size(); ++c) {
    if (readings[c].empty()) {
      return Refuse(lines[0].number, "the column " + Quoted(headers[c]) + " has no reading");
    }
  }
  std::vector<std::vector<std::size_t>> groups;
  const std::string unpaired = GroupColumns(headers, seconds, options.mergeOffset.has_value(), groups);
  if (!unpaired.empty()) return Refuse(lines[0].number, unpaired);

  std::vector<std::string> groupHeaders;
  for (const auto& group : groups) {
    std::string name = headers[group[0]];
    for (std::size_t k = 1; k < group.size(); ++k) name += " + " + headers[group[k]];
    groupHeaders.push_back(name);
  }
  std::vector<std::string> firstHeaders;
  for (const auto& group : groups) firstHeaders.push_back(headers[group[0]]);
  const std::vector<std::string> names = CurveFileNames(firstHeaders);
  CurveTable table;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    DataSet data;
    for (std::size_t k = 0; k < groups[g].size(); ++k) {
      const std::size_t c = groups[g][k];
      const double offset = k == 0 ? 0.0 : *options.mergeOffset;
      for (const Reading& reading : readings[c]) {
        const double exposure = exposureOf(reading.exposureValue, offset);
        if (!UsableExposure(exposure)) {
          return Refuse(reading.line, "the exposure of " + Quoted(headers[c]) +
                                          " moved by the merge offset is out of range (1E-9 to 1E9)");
        }
        if (data.pointCount == kMaxPairs) {
          return Refuse(lines[0].number, "the merged curve " + Quoted(groupHeaders[g]) +
                                             " has more than " + std::to_string(kMaxPairs) +
                                             " readings: a data set holds " +
                                             std::to_string(kMaxPairs) + " pairs");
        }
        const auto slot = static_cast<std::size_t>(data.pointCount++);
        data.exposures[slot] = exposure;
        data.densities[slot] = reading.density;
      }
    }
    SortByExposure(data);
    data.fogDensity = data.densities[0];
    data.fitStatus = kFitNotConverged;
    data.memo[kMemoCommentLine] = CommentLine(groupHeaders[g], sourceName);
    const int time = seconds[groups[g][0]];
    if (time >= 0) {
      data.memo[kMemoTimeLine].Assign(WriteInteger(time, 4));
    } else {
      table.warnings.push_back("the column " + Quoted(groupHeaders[g]) +
                               " names no development time that can be read (such as "
                               "\"6.5 min\", \"6 min 30 s\" or \"6:30\"); its data set " +
                               names[g] + " has none");
    }
    data.fileName.Assign(names[g]);
    table.curves.push_back({groupHeaders[g], names[g], data});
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

namespace {

// Whether the text ends in the digits of a number without a point.
bool AfterWholeNumber(const std::string& text) {
  const std::size_t last = text.find_last_not_of("0123456789");
  if (last == text.size() - 1) return false;  // no digit at the end
  return last == std::string::npos || text[last] != '.';
}

// The header in lower case with a decimal comma as a point ("7,5 min"), the
// fractions as decimals after their digits ("6½" -> "6.5") and the prime
// signs as the apostrophe and the quote.
std::string NormalisedTimeText(std::string_view header) {
  std::string text = Lower(header);
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] == ',' && std::isdigit(static_cast<unsigned char>(text[i - 1])) &&
        std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
      text[i] = '.';
    }
  }
  static const std::pair<std::string_view, std::string_view> kGlyphs[] = {
      {"\xC2\xBD", ".5"}, {"\xC2\xBC", ".25"}, {"\xC2\xBE", ".75"},
      {"\xE2\x80\xB2", "'"}, {"\xE2\x80\xB3", "\""}, {"\xE2\x80\x99", "'"},
      {"\xE2\x80\x9D", "\""}};
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [glyph, ascii] : kGlyphs) {
      if (std::string_view(text).substr(i).starts_with(glyph)) {
        // A fraction counts only right after the digits of a whole number.
        if (ascii.front() == '.' && !AfterWholeNumber(out)) break;
        out += ascii;
        i += glyph.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// Seconds per unit of a word, an apostrophe (minutes) or a quote (seconds);
// 0 for anything else.
double UnitSeconds(std::string_view unit) {
  for (std::string_view word : {"h", "hr", "hrs", "hour", "hours"}) {
    if (unit == word) return 3600.0;
  }
  for (std::string_view word : {"m", "min", "mins", "minute", "minutes", "'"}) {
    if (unit == word) return 60.0;
  }
  for (std::string_view word : {"s", "sec", "secs", "second", "seconds", "\""}) {
    if (unit == word) return 1.0;
  }
  return 0.0;
}

// A number at `at` (digits with at most one point); its end, or npos.
std::size_t NumberEnd(const std::string& text, std::size_t at, double& value) {
  std::size_t end = at;
  while (end < text.size() && (IsDigit(text[end]) || text[end] == '.')) ++end;
  if (end == at) return std::string::npos;
  const auto [stop, error] = std::from_chars(text.data() + at, text.data() + end, value);
  if (error != std::errc() || stop != text.data() + end) return std::string::npos;
  return end;
}

// The unit after a number (blanks between allowed): a word of letters, or
// one apostrophe or quote. Its end, with the word in `unit`.
std::size_t UnitEnd(const std::string& text, std::size_t at, std::string_view& unit) {
  while (at < text.size() && text[at] == ' ') ++at;
  std::size_t end = at;
  if (end < text.size() && (text[end] == '\'' || text[end] == '"')) {
    ++end;
  } else {
    while (end < text.size() && IsLetter(text[end])) ++end;
  }
  unit = std::string_view(text).substr(at, end - at);
  return end;
}

// "6:30" (minutes and seconds) or "1:06:30" at `at`: the seconds, or -1
// when the digits after a colon are not two.
double ClockSeconds(const std::string& text, std::size_t at, std::size_t& end) {
  double total = 0.0;
  int parts = 0;
  std::size_t i = at;
  while (true) {
    std::size_t stop = i;
    while (stop < text.size() && IsDigit(text[stop])) ++stop;
    if (stop == i || (parts > 0 && stop - i != 2)) return -1.0;
    double part = 0.0;
    const auto [last, error] = std::from_chars(text.data() + i, text.data() + stop, part);
    if (error != std::errc() || last != text.data() + stop) return -1.0;
    if (parts > 0 && part >= 60.0) return -1.0;
    total = total * 60.0 + part;
    ++parts;
    if (stop < text.size() && text[stop] == ':' && stop + 1 < text.size() && IsDigit(text[stop + 1])) {
      i = stop + 1;
      continue;
    }
    end = stop;
    break;
  }
  if (parts == 3) return total;      // h:mm:ss
  return parts == 2 ? total : -1.0;  // m:ss
}

// The time that begins with the number at `at`: components of a number and a
// unit, each of a smaller unit than the one before ("6 min 30 s", "6m30s",
// "6'30\""), or a clock form ("6:30"). -1 when the number has no unit (not a
// time: the search goes on), -2 when a time begins there but cannot be read
// for sure ("6 min 30", "30 s 6 min").
double TimeAt(const std::string& text, std::size_t at) {
  std::size_t clockEnd = 0;
  const double clock = ClockSeconds(text, at, clockEnd);
  if (clock >= 0.0) {
    // "1:30 h" is hours and minutes; with minutes or no unit it is "6:30".
    std::string_view unit;
    UnitEnd(text, clockEnd, unit);
    const double scale = UnitSeconds(unit);
    if (scale == 3600.0) return clock * 60.0;
    return scale == 1.0 ? -2.0 : clock;
  }
  double total = 0.0;
  double lastUnit = 0.0;
  std::size_t i = at;
  while (true) {
    double value = 0.0;
    const std::size_t numberEnd = NumberEnd(text, i, value);
    if (numberEnd == std::string::npos) return lastUnit == 0.0 ? -1.0 : -2.0;
    std::string_view unit;
    const std::size_t unitEnd = UnitEnd(text, numberEnd, unit);
    const double scale = UnitSeconds(unit);
    if (scale == 0.0) {
      if (lastUnit == 0.0) return -1.0;
      // After a time, a number glued to a word ("11 min 3e") is a label; a
      // bare number ("6 min 30") leaves the unit to guess.
      if (numberEnd < text.size() && IsLetter(text[numberEnd])) return total;
      return -2.0;
    }
    if (lastUnit != 0.0 && scale >= lastUnit) return -2.0;
    total += value * scale;
    lastUnit = scale;
    i = unitEnd;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size() || !IsDigit(text[i])) return total;
  }
}

}  // namespace

int DevelopmentSecondsFromHeader(std::string_view header) {
  const std::string text = NormalisedTimeText(header);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsDigit(text[i])) continue;
    if (i > 0 && (std::isalnum(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '.')) {
      continue;  // inside a word or a number already passed
    }
    const double seconds = TimeAt(text, i);
    if (seconds == -2.0) return -1;
    if (seconds < 0.0) {
      while (i + 1 < text.size() && (IsDigit(text[i + 1]) || text[i + 1] == '.')) ++i;
      continue;
    }
    const double rounded = std::round(seconds);
    return rounded >= 1.0 && rounded <= kMaxMemoSeconds ? static_cast<int>(rounded) : -1;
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
