// The results report as lines of text: file name and memo, the table of
// measured and calculated densities with residuals, the parameters and the
// derived figures. N + 28 lines of 60 blank-padded Shift-JIS bytes for N
// pairs, and a line naming the method after a fit by the second chance.
// The same lines go to the screen, the printer and the batch command.
#pragma once

#include <string>
#include <vector>

#include "format/text.h"
#include "model/derived_quantities.h"
#include "dataset/data_set.h"

namespace tonark {

inline constexpr int kReportLineBytes = 60;
inline constexpr int kReportFixedLines = 28;  // all but the table rows
using ReportLine = FixedText<kReportLineBytes>;

// Whether a data set can be reported; each refusal has its own message.
enum class ReportRefusal {
  kNone,
  kParametersNotComputed,  // amplitude 0.0
  kParametersOnly,         // parameters without measurements: first exposure 0.0
};
ReportRefusal CheckReportable(const DataSet& data);

// "パラメータ未計算．計算不可" and "パラメータのみのデータ．計算不可" in
// Shift-JIS; empty for kNone.
const std::string& ReportRefusalMessage(ReportRefusal refusal);
// The same for the batch commands, in English; "" for kNone.
const char* ReportRefusalEnglish(ReportRefusal refusal);

// The report lines of a reportable data set, with the figures computed from
// its parameters and the reference densities of the settings. The standard
// deviation needs nine pairs or more; with fewer its field stays blank.
std::vector<ReportLine> BuildReportLines(const DataSet& data, const ReferenceDensities& references);

// The same, from figures already computed (the batch command prints them
// too, and computes them once).
std::vector<ReportLine> BuildReportLines(const DataSet& data, const DerivedQuantities& figures);

}  // namespace tonark
