// The JSON form of a report, for scripts: the parameters, the derived
// figures, the fit status, the memo (UTF-8) and the table.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/derived_quantities.h"
#include "model/fit_uncertainty.h"
#include "dataset/data_set.h"

namespace tonark {

// A JSON string literal of a UTF-8 text, quotes included. Control characters
// are escaped; bytes that are not valid UTF-8 become U+FFFD, so the result is
// always valid JSON.
std::string JsonString(std::string_view utf8);

// The shortest text that reads back as the same double; null for NaN and
// infinities, which JSON cannot hold.
std::string JsonNumber(double value);

// What the fit did, when the command fitted.
struct BatchFitSummary {
  int iterations = 0;  // of the program's iteration
  double sumOfSquares = 0.0;
  FitMethod method = FitMethod::kIteration;
  int secondChanceStarts = 0;  // 0 when the second chance did not run
  int secondChanceEvaluations = 0;
};

struct BatchReport {
  std::string file;  // the data file as named on the command line (UTF-8)
  const DataSet* data = nullptr;
  DerivedQuantities figures;
  ReferenceDensities references;
  std::optional<BatchFitSummary> fit;
  FitUncertainty uncertainty;  // standard errors of the parameters and figures
};

// One JSON object, pretty-printed, ended by a newline.
std::string BatchReportJson(const BatchReport& report);

}  // namespace tonark
