// tonark develop FILE.TNK... [--contrast ci|gbar|gamma|average]
//                [--targets [NAME=]G,...] [--title TEXT] [--json]
//                [-o CHART.svg|CHART.png]
// A development series: one data set per development time (and strip),
// each fitted as `tonark fit` fits it when it carries no parameters; the
// table time -> CI, G-bar, gamma, average gradient, speed, Dmax; a law of the
// chosen contrast over the time; the time for each target contrast; the
// chart.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "model/contrast_measures.h"
#include "model/derived_quantities.h"
#include "model/development_law.h"
#include "model/fit_uncertainty.h"
#include "shell/options.h"

namespace tonark {

// One data set of the series.
struct DevelopmentRow {
  std::string file;  // as named on the command line
  int seconds = 0;
  std::optional<double> temperature;
  DerivedQuantities figures;
  ContrastFigures contrastFigures;  // CI and G-bar
  FitUncertainty uncertainty;
  bool fittedNow = false;  // it carried no parameters and was fitted here
};

enum class ContrastMeasure { kContrastIndex, kGBar, kGamma, kAverageGradient };

// The measure's key on the command line and in the JSON ("ci", "gbar",
// "gamma", "average") and its name in the text and the chart ("CI", "G-bar",
// "gamma", "average gradient").
const char* ContrastKey(ContrastMeasure contrast);
const char* ContrastLabel(ContrastMeasure contrast);

// One contrast wanted, as the tester names it ("N", "N+1"; "" when unnamed).
struct DevelopmentTarget {
  std::string name;
  double contrast = 0.0;
  TargetTime time;
  // Why the law gives no time for it ("" when it does): the law does not
  // reach it, or only outside the times a memo holds.
  std::string unreached;
  bool Reached() const { return unreached.empty(); }
};

// The targets taken with CI when none is given: the zone-system testers'
// N-2 to N+2.
std::vector<DevelopmentTarget> DefaultContrastIndexTargets();

struct DevelopmentReport {
  ContrastMeasure contrast = ContrastMeasure::kContrastIndex;
  ReferenceDensities references;
  std::vector<DevelopmentRow> rows;  // by time; the command line's order within a time
  DevelopmentLaws laws;              // a law is chosen
  std::vector<DevelopmentTarget> targets;  // in the order given
  std::string title;  // of the chart ("" for the default)
};

// The contrast of a row in the chosen measure; nothing when the figure is not
// computable for that data set.
std::optional<double> RowContrast(const DevelopmentRow& row, ContrastMeasure contrast);

// The measured times (with the figure) around a time: whether it lies among
// them or is extrapolated.
struct MeasuredBracket {
  std::optional<double> below;  // the longest measured time at or before it
  std::optional<double> above;  // the shortest measured time at or after it
  double shortest = 0.0;
  double longest = 0.0;
  bool Extrapolated() const { return !below || !above; }
};
MeasuredBracket BracketOf(const DevelopmentReport& report, double seconds);

// The text of the command and its JSON form (UTF-8, ended by a newline).
std::string DevelopmentText(const DevelopmentReport& report);
std::string DevelopmentJson(const DevelopmentReport& report);

// Runs the command: the text or JSON goes to `out`, refusals (which file,
// why) and warnings to `err`. Returns a BatchStatus.
int RunDevelopCommand(const BatchRequest& request, std::ostream& out, std::ostream& err);

}  // namespace tonark
