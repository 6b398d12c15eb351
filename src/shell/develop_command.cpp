#include "shell/develop_command.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

#include "dataset/development_memo.h"
#include "format/sjis.h"
#include "platform/dos/whole_file.h"
#include "plot/development_chart.h"
#include "plotdev/plot_render.h"
#include "report/report_lines.h"
#include "settings/settings_file_io.h"
#include "shell/batch_command.h"
#include "shell/batch_data.h"

namespace tonark {
namespace {

// The development times a memo holds: I4 in seconds, above 0.
constexpr double kShortestMemoSeconds = 0.5;  // rounds to 1 s
constexpr double kLongestMemoSeconds = 9999.0;

const char* ContrastName(ContrastMeasure contrast) {
  return contrast == ContrastMeasure::kGamma ? "gamma" : "the average gradient";
}

std::string Format(const char* format, double value) {
  char text[256];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// What the command line asks for, checked before any file is read.
struct DevelopRequest {
  ContrastMeasure contrast = ContrastMeasure::kGamma;
  std::optional<double> target;
};

int CheckRequest(const BatchRequest& request, DevelopRequest& checked, std::ostream& err) {
  if (request.contrast == "average") {
    checked.contrast = ContrastMeasure::kAverageGradient;
  } else if (!request.contrast.empty() && request.contrast != "gamma") {
    return BatchFail(err, "--contrast " + request.contrast,
                     "give gamma (the maximum gradient) or average (the average gradient)",
                     kBatchBadInput);
  }
  if (!request.target.empty()) {
    double value = 0.0;
    const char* end = request.target.data() + request.target.size();
    const auto [stop, error] = std::from_chars(request.target.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
      return BatchFail(err, "--target " + request.target,
                       "give the contrast wanted as a number, such as 0.7", kBatchBadInput);
    }
    checked.target = value;
  }
  const PlotForm chartForm = PlotFormOfFileName(request.outputFile);
  if (!request.outputFile.empty() && chartForm != PlotForm::kSvg && chartForm != PlotForm::kPng) {
    return BatchFail(err, request.outputFile,
                     "the chart is made as .svg or .png; give -o CHART.svg or -o CHART.png",
                     kBatchBadInput);
  }
  if (request.files.size() < 2) {
    return BatchFail(err, request.file,
                     "a development series needs two data sets or more, one for each "
                     "development time; only this one was given",
                     kBatchBadInput);
  }
  return kBatchOk;
}

std::string TimeProblem(const DevelopmentConditions& conditions) {
  using Time = DevelopmentConditions::Time;
  const std::string stored = "\"" + ToUtf8(conditions.timeText) + "\"";
  switch (conditions.time) {
    case Time::kBlank:
      return "the memo holds no development time (memo line 5, seconds in its first four "
             "columns); enter it in the memo, or import the table with a header such as "
             "\"5.5 min\"";
    case Time::kNotANumber:
      return "the development time of the memo, " + stored +
             ", is not a whole number of seconds";
    case Time::kNotPositive:
      return "the development time of the memo, " + stored + ", is not above 0 s";
    case Time::kGiven:
      break;
  }
  return "";
}

// Reads, checks and (where it has no parameters) fits one data set.
int PrepareRow(const std::string& file, const ReferenceDensities& references, DevelopmentRow& row,
               std::ostream& err) {
  DataSet data;
  if (int status = LoadBatchDataSet(file, data, err); status != kBatchOk) return status;
  const DevelopmentConditions conditions = DevelopmentConditionsOfMemo(data.memo);
  if (conditions.time != DevelopmentConditions::Time::kGiven) {
    return BatchFail(err, file, TimeProblem(conditions), kBatchBadInput);
  }
  row.file = file;
  row.seconds = conditions.seconds;
  row.temperature = conditions.temperature;
  if (CheckReportable(data) == ReportRefusal::kParametersOnly) {
    return BatchFail(err, file, ReportRefusalEnglish(ReportRefusal::kParametersOnly),
                     kBatchBadInput);
  }
  if (!data.ParametersComputed()) {
    BatchFitSummary summary;
    if (int status = FitBatchDataSet(file, data, err, summary); status != kBatchOk) return status;
    row.fittedNow = true;
  }
  const int pairs = std::clamp(data.pointCount, 0, kMaxPairs);
  row.figures = ComputeReportQuantities(data.exposures, data.densities, pairs, data.parameters,
                                        data.fogDensity, references);
  row.uncertainty = ComputeFitUncertainty(data.exposures, data.densities, pairs, data.parameters,
                                          data.fogDensity, references, row.figures);
  return kBatchOk;
}

// Why the rows leave no law: the files whose contrast is not computable, or
// one development time only.
std::string NoLawReason(const DevelopmentReport& report) {
  std::string missing;
  std::set<int> times;
  for (const DevelopmentRow& row : report.rows) {
    if (RowContrast(row, report.contrast)) {
      times.insert(row.seconds);
    } else {
      missing += (missing.empty() ? "" : ", ") + row.file;
    }
  }
  std::string reason;
  if (!missing.empty()) {
    reason = std::string(ContrastName(report.contrast)) + " is not computable for " + missing;
    if (report.contrast == ContrastMeasure::kAverageGradient) {
      reason += Format(" (the curve does not reach %.2f above the base within its exposures)",
                       report.references.averageGradientDensity1);
    }
    reason += "; ";
  }
  if (times.empty()) return reason + "no data set is left for the law";
  reason += "the law needs two development times or more, and all the data sets " +
            std::string(missing.empty() ? "" : "left ") + "were developed for " +
            std::to_string(*times.begin()) + " s";
  if (report.contrast == ContrastMeasure::kAverageGradient) reason += " (--contrast gamma may serve)";
  return reason;
}

std::string LawValue(const DevelopmentReport& report, double value) {
  return std::string(report.contrast == ContrastMeasure::kGamma ? "gamma " : "average gradient ") +
         Format("%.3f", value);
}

std::string UnreachedReason(const DevelopmentReport& report, double wanted) {
  const DevelopmentLaw& law = report.laws.Chosen();
  const std::string what = LawValue(report, wanted);
  switch (report.target.reach) {
    case TargetTime::Reach::kAboveReach:
      if (law.kind == DevelopmentLawKind::kSaturating) {
        return "the law never reaches " + what + ": it approaches " +
               Format("%.3f", law.first) + " with long development; choose a target below that";
      }
      return "the law would reach " + what + " only after an endless development";
    case TargetTime::Reach::kBelowReach:
      return "the law is above " + what + " at any development time";
    case TargetTime::Reach::kNotIncreasing:
      return "the contrast of this series does not grow with the development time (" +
             Format("%+.3f", law.second) + " per tenfold time): no time gives " + what;
    case TargetTime::Reach::kReached:
      break;
  }
  return "";
}

// A time that no memo can hold (whole seconds from 1 to 9999) is no
// development time: the law is stretched far beyond the series there.
std::string BeyondTheMemo(const DevelopmentReport& report, double wanted) {
  const double seconds = report.target.seconds;
  if (seconds >= kShortestMemoSeconds && seconds <= kLongestMemoSeconds) return "";
  return "the law gives " + LawValue(report, wanted) + " after " + Format("%.3g s", seconds) +
         ", outside the development times a memo holds (1 to 9999 s)";
}

void WarnOfTemperatures(const DevelopmentReport& report, std::ostream& err) {
  std::optional<double> low;
  std::optional<double> high;
  for (const DevelopmentRow& row : report.rows) {
    if (!row.temperature) continue;
    low = std::min(low.value_or(*row.temperature), *row.temperature);
    high = std::max(high.value_or(*row.temperature), *row.temperature);
  }
  if (low && *high > *low) {
    err << "tonark: the data sets were developed at different temperatures ("
        << Format("%.1f", *low) << " to " << Format("%.1f", *high)
        << " C); the law takes them as one series\n";
  }
}

// The chart's caption: the law with the time in minutes, and the target.
std::vector<std::string> ChartCaption(const DevelopmentReport& report) {
  const DevelopmentLaw& law = report.laws.Chosen();
  const char* g = report.contrast == ContrastMeasure::kGamma ? "gamma" : "average gradient";
  std::vector<std::string> caption;
  if (law.kind == DevelopmentLawKind::kSaturating) {
    caption.push_back(std::string(g) + " = " + Format("%.3f", law.first) + " (1 - exp(-t / " +
                      Format("%.2f min))", law.second / 60.0));
  } else {
    // a + b log10(t / 1 s) = (a + b log10 60) + b log10(t / 1 min)
    const double perMinute = law.first + law.second * std::log10(60.0);
    caption.push_back(std::string(g) + " = " + Format("%.3f", perMinute) +
                      (law.second < 0.0 ? " - " : " + ") + Format("%.3f", std::fabs(law.second)) +
                      " log10(t / 1 min)");
  }
  if (report.targetContrast) {
    const TargetTime& t = report.target;
    std::string line = std::string(g) + " " + Format("%.3f", *report.targetContrast) + " at " +
                       Format("%.1f min", t.seconds / 60.0);
    if (t.low && t.high) {
      line += " (95 %: " + Format("%.1f", *t.low / 60.0) + " to " + Format("%.1f)", *t.high / 60.0);
    }
    caption.push_back(line);
  }
  return caption;
}

DevelopmentChart ChartOf(const DevelopmentReport& report) {
  DevelopmentChart chart;
  for (const DevelopmentRow& row : report.rows) {
    if (std::optional<double> contrast = RowContrast(row, report.contrast)) {
      chart.points.push_back({static_cast<double>(row.seconds), *contrast});
    }
  }
  chart.law = report.laws.Chosen();
  if (report.targetContrast) {
    chart.target = DevelopmentPoint{report.target.seconds, *report.targetContrast};
  }
  chart.contrastTitle = report.contrast == ContrastMeasure::kGamma ? "GAMMA" : "AVERAGE GRADIENT";
  chart.caption = ChartCaption(report);
  return chart;
}

// The chart as SVG (the plotter's page, the settings' paper) or PNG (the
// screen's plot area, white paper).
int WriteChart(const DevelopmentReport& report, const std::string& path, std::ostream& err) {
  SettingsRecord settings;
  ReadBatchSettings(settings);
  const DevelopmentChart chart = ChartOf(report);
  const RenderedPlot rendered = RenderPlot(
      PlotFormOfFileName(path),
      [&](PlotDevice&) {
        DrawDevelopmentChart(chart, settings.characterSize, settings.markerSize);
      },
      settings.paperSize);
  if (!rendered.delivered) {
    return BatchFail(err, path, "the picture could not be made; nothing was saved",
                     kBatchBadInput);
  }
  if (ReplaceHostFile(path, rendered.bytes) != 0) {
    return BatchFail(err, path, "cannot be written; nothing was saved", kBatchBadInput);
  }
  return kBatchOk;
}

}  // namespace

std::optional<double> RowContrast(const DevelopmentRow& row, ContrastMeasure contrast) {
  if (contrast == ContrastMeasure::kAverageGradient) {
    if (!row.figures.averageGradientDefined) return std::nullopt;
    return row.figures.averageGradient;
  }
  // Without a positive exposure range no steepest point is searched.
  if (row.figures.maximumGradient == 0.0) return std::nullopt;
  return row.figures.maximumGradient;
}

int RunDevelopCommand(const BatchRequest& request, std::ostream& out, std::ostream& err) {
  DevelopRequest checked;
  if (int status = CheckRequest(request, checked, err); status != kBatchOk) return status;
  DevelopmentReport report;
  report.contrast = checked.contrast;
  report.references = ReferencesFromSettings();
  report.targetContrast = checked.target;
  for (const std::string& file : request.files) {
    DevelopmentRow row;
    if (int status = PrepareRow(file, report.references, row, err); status != kBatchOk) {
      return status;
    }
    report.rows.push_back(row);
  }
  // The table runs from the shortest development to the longest.
  std::stable_sort(report.rows.begin(), report.rows.end(),
                   [](const DevelopmentRow& a, const DevelopmentRow& b) { return a.seconds < b.seconds; });

  std::vector<DevelopmentPoint> points;
  for (const DevelopmentRow& row : report.rows) {
    if (std::optional<double> contrast = RowContrast(row, report.contrast)) {
      points.push_back({static_cast<double>(row.seconds), *contrast});
    }
  }
  report.laws = FitDevelopmentLaws(points);
  if (!report.laws.chosen) {
    return BatchFail(err, "develop", NoLawReason(report), kBatchBadInput);
  }
  if (report.targetContrast) {
    report.target = TimeForContrast(report.laws.Chosen(), *report.targetContrast);
    const std::string why = report.target.reach == TargetTime::Reach::kReached
                                ? BeyondTheMemo(report, *report.targetContrast)
                                : UnreachedReason(report, *report.targetContrast);
    if (!why.empty()) return BatchFail(err, "--target " + request.target, why, kBatchBadInput);
  }
  WarnOfTemperatures(report, err);
  if (!request.outputFile.empty()) {
    if (int status = WriteChart(report, request.outputFile, err); status != kBatchOk) return status;
  }
  out << (request.json ? DevelopmentJson(report) : DevelopmentText(report));
  return kBatchOk;
}

}  // namespace tonark
