// tonark develop FILE.TNK... [--contrast gamma|average] [--target G] [--json]
//                [-o CHART.svg|CHART.png]
// A development series: one data set per development time (and strip),
// each fitted as `tonark fit` fits it when it carries no parameters; the
// table time -> gamma, average gradient, speed, Dmax; a law of the chosen
// contrast over the time; the time for a target contrast; the chart.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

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
  FitUncertainty uncertainty;
  bool fittedNow = false;  // it carried no parameters and was fitted here
};

enum class ContrastMeasure { kGamma, kAverageGradient };

struct DevelopmentReport {
  ContrastMeasure contrast = ContrastMeasure::kGamma;
  ReferenceDensities references;
  std::vector<DevelopmentRow> rows;  // by time; the command line's order within a time
  DevelopmentLaws laws;              // a law is chosen
  std::optional<double> targetContrast;
  TargetTime target;  // when targetContrast is given (then reached)
};

// The contrast of a row in the chosen measure; nothing when the figure is not
// computable for that data set.
std::optional<double> RowContrast(const DevelopmentRow& row, ContrastMeasure contrast);

// The text of the command and its JSON form (UTF-8, ended by a newline).
std::string DevelopmentText(const DevelopmentReport& report);
std::string DevelopmentJson(const DevelopmentReport& report);

// Runs the command: the text or JSON goes to `out`, refusals (which file,
// why) and warnings to `err`. Returns a BatchStatus.
int RunDevelopCommand(const BatchRequest& request, std::ostream& out, std::ostream& err);

}  // namespace tonark
