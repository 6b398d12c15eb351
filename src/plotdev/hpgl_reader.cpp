#include "plotdev/hpgl_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace tonark::hpgl {
namespace {

constexpr int kPens = 7;

// The white-paper screen's pens 1..7 (plot layer palette entries 0 and
// 9..14, 4-bit intensities widened to 8 bits).
constexpr const char* kPenColours[kPens] = {"#000000", "#0000cc", "#cc0000", "#cc00cc",
                                            "#00bb00", "#00bbbb", "#bbbb00"};

// Larger parameters are refused: no plotter reaches them, and sums of them
// stay finite.
constexpr double kLargestParameter = 1e9;

// The parameters of one instruction; false when one is not a number.
bool Parameters(std::string_view text, std::vector<double>& values) {
  std::string s(text);
  for (char& c : s) {
    if (c == ',') c = ' ';
  }
  const char* p = s.c_str();
  for (;;) {
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '\0') return true;
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    if (end == p || !(std::fabs(v) <= kLargestParameter)) return false;
    values.push_back(v);
    p = end;
  }
}

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string PenColour(int pen) {
  if (pen < 1) pen = 1;
  if (pen > kPens) pen = (pen - 1) % kPens + 1;
  return kPenColours[pen - 1];
}

std::vector<double> LinePatternFractions(int pattern) {
  // The plotter's fixed patterns: dash, gap, dash, gap... in parts of one
  // pattern length (a dash of 0 is a dot).
  switch (pattern) {
    case 0:
    case 1: return {0.0, 1.0};
    case 2: return {0.5, 0.5};
    case 3: return {0.7, 0.3};
    case 4: return {0.8, 0.1, 0.0, 0.1};
    case 5: return {0.7, 0.1, 0.1, 0.1};
    case 6: return {0.5, 0.1, 0.1, 0.1, 0.1, 0.1};
    default: return {};
  }
}

std::string Reader::Take(std::string_view bytes) {
  std::string answer;
  for (char c : bytes) {
    if (c == ';' || c == '\r' || c == '\n') {
      answer += Execute(pending_);
      pending_.clear();
    } else {
      pending_.push_back(c);
    }
  }
  return answer;
}

std::string Reader::Flush() { return Take(";"); }

std::string Reader::Execute(std::string_view run) {
  std::string answer;
  std::size_t i = 0;
  for (;;) {
    while (i < run.size() && !IsLetter(run[i])) ++i;
    if (i + 1 >= run.size() || !IsLetter(run[i + 1])) {
      // A lone letter is no instruction; go on after it.
      if (i >= run.size()) return answer;
      ++i;
      continue;
    }
    const std::string name{static_cast<char>(std::toupper(static_cast<unsigned char>(run[i]))),
                           static_cast<char>(std::toupper(static_cast<unsigned char>(run[i + 1])))};
    i += 2;
    const std::size_t from = i;
    while (i < run.size() && !IsLetter(run[i])) ++i;
    std::vector<double> values;
    if (Parameters(run.substr(from, i - from), values)) answer += Instruction(name, values);
  }
}

void Reader::GoTo(double x, double y) {
  if (penDown_ && style_.pen != 0) {
    Line(Point{x_, y_}, Point{x, y}, style_);
  } else {
    Break();
  }
  x_ = x;
  y_ = y;
}

void Reader::Points(const std::vector<double>& v) {
  for (std::size_t k = 0; k + 1 < v.size(); k += 2) {
    if (relative_) {
      GoTo(x_ + v[k], y_ + v[k + 1]);
    } else {
      GoTo(v[k], v[k + 1]);
    }
  }
}

void Reader::SetWindow(const Window& w) {
  Break();
  style_.window = Window{std::min(w.x1, w.x2), std::min(w.y1, w.y2), std::max(w.x1, w.x2),
                         std::max(w.y1, w.y2)};
  WindowSet(style_.window);
}

std::string Reader::Instruction(const std::string& name, const std::vector<double>& v) {
  if (name == "IN" || name == "DF") {
    Break();
    penDown_ = false;
    relative_ = false;
    style_.pattern = -1;
    style_.length = kDefaultPatternLength;
    SetWindow(paper_);
  } else if (name == "PU" || name == "PD") {
    penDown_ = name == "PD";
    if (!penDown_) Break();
    // Lowering the pen where it stands leaves a dot, or starts the stroke.
    if (penDown_ && v.empty() && style_.pen != 0) Dot(Point{x_, y_}, style_);
    Points(v);
  } else if (name == "PA" || name == "PR") {
    relative_ = name == "PR";
    Points(v);
  } else if (name == "SP") {
    Break();
    style_.pen = v.empty() ? 0 : std::abs(static_cast<int>(v[0]));
  } else if (name == "LT") {
    Break();
    if (v.empty()) {
      style_.pattern = -1;
    } else {
      style_.pattern = std::abs(static_cast<int>(v[0]));
      if (v.size() >= 2) style_.length = std::fabs(v[1]);
    }
  } else if (name == "IW") {
    SetWindow(v.size() >= 4 ? Window{v[0], v[1], v[2], v[3]} : paper_);
  } else if (name == "CI") {
    Break();
    if (!v.empty() && style_.pen != 0) Circle(Point{x_, y_}, std::fabs(v[0]), style_);
  } else if (name == "OC" || name == "OA" || name == "OI") {
    return Answer(name, Point{x_, y_}, penDown_);
  }
  // VS (pen speed) and the other instructions draw nothing.
  return "";
}

}  // namespace tonark::hpgl
