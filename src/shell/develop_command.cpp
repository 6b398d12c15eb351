/*
 * Builds a development series report from several data files, one per development time.
 * CheckRequest checks the contrast measure, targets, look, title and file count before any file is
 * read. PrepareRow then loads each file into a DevelopmentRow with its memo's time, temperature
 * and figures, fitting data sets that lack parameters. RunDevelopCommand sorts the rows by time
 * and fits a law of contrast against time to the rows that have the chosen figure. It then solves
 * each target's time, warns of mixed temperatures, draws the chart for -o, and prints text or
 * JSON. The helpers that read report.laws.Chosen() (UnreachedReason, ChartCaption, ChartOf) are
 * only called after a law has been chosen.
 */
#include "shell/develop_command.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>

#include "dataset/development_memo.h"
#include "format/sjis.h"
#include "platform/dos/whole_file.h"
#include "plot/development_chart.h"
#include "plot/publication_sheet.h"
#include "plotdev/plot_render.h"
#include "report/report_lines.h"
#include "settings/settings_file_io.h"
#include "shell/batch_command.h"
#include "shell/batch_data.h"
#include "shell/batch_plot.h"

namespace tonark {
namespace {

// The development times a memo holds: I4 in seconds, above 0.
constexpr double kShortestMemoSeconds = 0.5;  // rounds to 1 s
// UnreachedReason accepts law times from 0.5 s up to this bound, so 0.6 s, which rounds to 1 s,
// still counts as a time a memo could hold.
constexpr double kLongestMemoSeconds = 9999.0;

// The fixed 256-byte buffer truncates longer output; callers pass formats that take exactly one
// double.
std::string Format(const char* format, double value) {
  char text[256];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// At most this many targets, each name at most this long.
constexpr std::size_t kMaxTargets = 12;
// Checked in ParseTargets; kMaxTitleBytes below counts bytes, so a multibyte UTF-8 character uses
// several of the 200.
constexpr std::size_t kMaxTargetName = 12;
constexpr std::size_t kMaxTitleBytes = 200;
// The law is fitted only where this many development times have the figure.
constexpr std::size_t kLeastTimes = 3;

// What the command line asks for, checked before any file is read.
struct DevelopRequest {
  // An empty --contrast keeps the contrast index.
  ContrastMeasure contrast = ContrastMeasure::kContrastIndex;
  std::vector<DevelopmentTarget> targets;
  // True only when --target or --targets was typed. It decides whether the CI defaults are filled
  // in, and whether a series that reaches no target is refused.
  bool targetsGiven = false;
};

// A contrast wanted: a number above 0.
bool ParseContrast(const std::string& text, double& value) {
  // from_chars skips no blanks and takes no leading '+', so " 0.7" and "+0.7" fail. The text must
  // be used up to its end, so "0.7x" fails too. isfinite refuses the "inf" and "nan" that
  // from_chars would accept, and zero and negatives are refused last.
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && std::isfinite(value) && value > 0.0;
}

// Only spaces are trimmed, not tabs; text of spaces alone gives "".
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "0.58", or "N-1=0.50,N=0.58,N+1=0.70" (blanks around the parts allowed):
// the targets; "" when they are well formed, else what is wrong.
std::string ParseTargets(const std::string& text, std::vector<DevelopmentTarget>& targets) {
  // Each pass takes the item up to the next comma. For "N-1=0.50, N=0.58" the first item is
  // "N-1=0.50" and the second, trimmed, is "N=0.58". A trailing comma leaves an empty item, which
  // fails as not a contrast.
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string item = Trimmed(
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    DevelopmentTarget target;
    // Only the first '=' splits, so a name cannot hold '='. A second '=' lands in the value and
    // fails the number check.
    const std::size_t equals = item.find('=');
    std::string value = item;
    if (equals != std::string::npos) {
      target.name = Trimmed(item.substr(0, equals));
      value = Trimmed(item.substr(equals + 1));
      // Names may hold any printable ASCII except the blank, so "N+1" and "N-2" pass.
      if (target.name.empty() || target.name.size() > kMaxTargetName ||
          !std::all_of(target.name.begin(), target.name.end(),
                       [](unsigned char c) { return c > 0x20 && c < 0x7F; })) {
        return "a target's name is up to " + std::to_string(kMaxTargetName) +
               " letters, digits or signs without blanks, such as N+1";
      }
    }
    if (!ParseContrast(value, target.contrast)) {
      return "\"" + item + "\" is not a contrast; give numbers above 0 such as 0.58, or named ones "
             "such as N-1=0.50,N=0.58";
    }
    // Targets are appended after any already in the vector. The count is checked after the push,
    // so the thirteenth target is the one refused.
    targets.push_back(target);
    if (targets.size() > kMaxTargets) {
      return "at most " + std::to_string(kMaxTargets) + " targets are taken";
    }
    if (comma == std::string::npos) return "";
    start = comma + 1;
  }
}

int CheckRequest(const BatchRequest& request, DevelopRequest& checked, std::ostream& err) {
  // Lowercased first, so "G-Bar" becomes "g-bar" and then "gbar"; an empty value means CI.
  std::string measure = request.contrast;  // in any case: CI, G-bar
  std::transform(measure.begin(), measure.end(), measure.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (measure == "g-bar") measure = "gbar";
  if (measure.empty() || measure == "ci") {
    checked.contrast = ContrastMeasure::kContrastIndex;
  } else if (measure == "gbar") {
    checked.contrast = ContrastMeasure::kGBar;
  } else if (measure == "gamma") {
    checked.contrast = ContrastMeasure::kGamma;
  } else if (measure == "average") {
    checked.contrast = ContrastMeasure::kAverageGradient;
  } else {
    return BatchFail(err, "--contrast " + request.contrast,
                     "give ci (the contrast index), gbar (G-bar), gamma (the maximum gradient) "
                     "or average (the average gradient)",
                     kBatchBadInput);
  }
  // The two target options exclude each other; only one source of targets is taken.
  if (!request.target.empty() && !request.targets.empty()) {
    return BatchFail(err, "--target " + request.target,
                     "give --target G or --targets G1,G2,..., not both", kBatchBadInput);
  }
  // A --target value is used as typed, untrimmed, and gives a single unnamed target.
  if (!request.target.empty()) {
    DevelopmentTarget target;
    if (!ParseContrast(request.target, target.contrast)) {
      return BatchFail(err, "--target " + request.target,
                       "give the contrast wanted as a number above 0, such as 0.7", kBatchBadInput);
    }
    checked.targets.push_back(target);
    checked.targetsGiven = true;
  }
  if (!request.targets.empty()) {
    const std::string problem = ParseTargets(request.targets, checked.targets);
    if (!problem.empty()) {
      return BatchFail(err, "--targets " + request.targets, problem, kBatchBadInput);
    }
    checked.targetsGiven = true;
  }
  // Only the contrast index gets the default N-2 to N+2 targets; other measures without typed
  // targets get none.
  if (!checked.targetsGiven && checked.contrast == ContrastMeasure::kContrastIndex) {
    checked.targets = DefaultContrastIndexTargets();
  }
  // Without -o the chart is not drawn, and the look stays "publication" for the title check.
  std::string look = "publication";
  if (!request.outputFile.empty()) {
    // HP-GL outputs are refused before the look is worked out, since the chart is made only as
    // PDF, PNG or SVG.
    if (PlotFormOfFileName(request.outputFile) == PlotForm::kHpgl) {
      return BatchFail(err, request.outputFile,
                       "the chart is made as .pdf, .png or .svg; give -o CHART.pdf, CHART.png "
                       "or CHART.svg",
                       kBatchBadInput);
    }
    look = PublicationLook(request, request.outputFile, err);
    if (look.empty() || !CheckOtherLookOptions(request, look, err)) return kBatchBadInput;
  }
  // The plotter's and the screen's chart draw their texts in the plot's
  // stroke font, which has the printable ASCII characters only; the
  // publication look sets any text.
  const bool strokeFont = look != "publication";
  // Control characters and DEL are refused in every look. Bytes above 0x7F are refused only in the
  // stroke-font looks.
  if (request.title.size() > kMaxTitleBytes ||
      std::any_of(request.title.begin(), request.title.end(), [&](unsigned char c) {
        return c < 0x20 || c == 0x7F || (strokeFont && c > 0x7F);
      })) {
    return BatchFail(err, "--title",
                     strokeFont ? "give a title of at most " + std::to_string(kMaxTitleBytes) +
                                      " letters, digits and signs of ASCII (the chart's stroke "
                                      "font has no others) without control characters"
                                : "give a title of at most " + std::to_string(kMaxTitleBytes) +
                                      " bytes without control characters",
                     kBatchBadInput);
  }
  // Fewer than two files is refused here. RunDevelopCommand later asks for at least kLeastTimes
  // distinct times with the figure.
  if (request.files.size() < 2) {
    return BatchFail(err, request.file,
                     "a development series needs two data sets or more, one for each "
                     "development time; only this one was given",
                     kBatchBadInput);
  }
  return kBatchOk;
}

// Gives the reason for each non-given time state and "" for kGiven; PrepareRow calls it only when
// the time is not given.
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
  // The order matters. The time is checked before any fit, so a file without a usable time is
  // refused without fitting. A parameters-only data set is refused before FitBatchDataSet would be
  // tried.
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
  // The pair count is clamped to 0..kMaxPairs before it is used as a count into the exposure and
  // density arrays.
  const int pairs = std::clamp(data.pointCount, 0, kMaxPairs);
  row.figures = ComputeReportQuantities(data.exposures, data.densities, pairs, data.parameters,
                                        data.fogDensity, references);
  // The uncertainty is computed from the figures just computed, so these two steps keep this
  // order.
  row.uncertainty = ComputeFitUncertainty(data.exposures, data.densities, pairs, data.parameters,
                                          data.fogDensity, references, row.figures);
  // contrastFigures carry the optional CI and G-bar that RowContrast reads.
  row.contrastFigures =
      ComputeContrastFigures(data.exposures, pairs, data.parameters, data.fogDensity);
  return kBatchOk;
}

// Why a data set has no figure of the measure.
std::string MissingFigureReason(const DevelopmentReport& report) {
  // Gamma has no case of its own and takes the final message. RowContrast counts a maximum
  // gradient of 0 as missing only when no exposure range was searched.
  switch (report.contrast) {
    case ContrastMeasure::kContrastIndex:
      return "the fitted curve does not rise far enough above the base plus fog within its "
             "exposures for the CI meter's two points (0.2 and 2.2 from a point on the base, "
             "2.0 apart)";
    case ContrastMeasure::kGBar:
      return "the fitted curve does not run 1.5 log E beyond its point 0.1 above the base "
             "plus fog within its exposures";
    case ContrastMeasure::kAverageGradient:
      return Format("the curve does not reach the upper reference density, %.2f above the "
                    "base, within its exposures",
                    report.references.averageGradientDensity1);
    case ContrastMeasure::kGamma:
      break;
  }
  return "the data set has no range of exposures to search";
}

// Why the rows leave no law: fewer than three development times with the
// figure; the files that lack it, and what may serve instead.
std::string TooFewTimesReason(const DevelopmentReport& report, std::size_t times) {
  // Lists the files lacking the figure in the rows' sorted order. times counts distinct
  // development times, so rows sharing a time count once. missing can then be empty, as with four
  // files at only two times, and the advice becomes to develop more strips.
  std::string missing;
  for (const DevelopmentRow& row : report.rows) {
    if (!RowContrast(row, report.contrast)) missing += (missing.empty() ? "" : ", ") + row.file;
  }
  std::string reason = "the law is fitted only to measured figures and needs " +
                       std::to_string(kLeastTimes) + " development times or more with " +
                       ContrastLabel(report.contrast) + "; " + std::to_string(times) +
                       (times == 1 ? " has it" : " have it");
  if (!missing.empty()) {
    reason += ". " + std::string(ContrastLabel(report.contrast)) + " is not computable for " +
              missing + ": " + MissingFigureReason(report);
    if (report.contrast == ContrastMeasure::kAverageGradient) {
      reason += "; try --contrast ci, or lower reference densities in TONARK.DEF";
    } else if (report.contrast == ContrastMeasure::kGBar) {
      reason += "; try --contrast ci";
    }
  } else {
    reason += "; develop strips for more times";
  }
  return reason;
}

// For example "CI 0.580".
std::string LawValue(const DevelopmentReport& report, double value) {
  return std::string(ContrastLabel(report.contrast)) + " " + Format("%.3f", value);
}

std::string UnreachedReason(const DevelopmentReport& report, const TargetTime& time,
                            double wanted) {
  // For a saturating law, first is the value approached with long development and second the time
  // constant in seconds. For the other law, second is the change per tenfold time.
  const DevelopmentLaw& law = report.laws.Chosen();
  const std::string what = LawValue(report, wanted);
  switch (time.reach) {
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
  // A time that no memo can hold (whole seconds from 1 to 9999) is no
  // development time: the law is stretched far beyond the series there.
  if (time.seconds >= kShortestMemoSeconds && time.seconds <= kLongestMemoSeconds) return "";
  return "the law gives " + what + " after " + Format("%.3g s", time.seconds) +
         ", outside the development times a memo holds (1 to 9999 s)";
}

// Rows without a temperature are skipped. With 20.0 and 24.0 the warning reads "20.0 to 24.0 C".
// Equal temperatures, or only one known, give no warning.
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

// The chart's caption: the law with the time in minutes, and the targets.
std::vector<std::string> ChartCaption(const DevelopmentReport& report) {
  // The title, when given, comes first, then the law, then one line per target in the report's
  // order.
  const DevelopmentLaw& law = report.laws.Chosen();
  const std::string g = ContrastLabel(report.contrast);
  std::vector<std::string> caption;
  if (!report.title.empty()) caption.push_back(report.title);
  if (law.kind == DevelopmentLawKind::kSaturating) {
    caption.push_back(g + " = " + Format("%.3f", law.first) + " (1 - exp(-t / " +
                      Format("%.2f min))", law.second / 60.0));
  } else {
    // a + b log10(t / 1 s) = (a + b log10 60) + b log10(t / 1 min)
    const double perMinute = law.first + law.second * std::log10(60.0);
    caption.push_back(g + " = " + Format("%.3f", perMinute) + (law.second < 0.0 ? " - " : " + ") +
                      Format("%.3f", std::fabs(law.second)) + " log10(t / 1 min)");
  }
  for (const DevelopmentTarget& target : report.targets) {
    std::string line = (target.name.empty() ? "" : target.name + ": ") + g + " " +
                       Format("%.2f", target.contrast);
    if (!target.Reached()) {
      caption.push_back(line + " not reached");
      continue;
    }
    const TargetTime& t = target.time;
    line += " at " + Format("%.1f min", t.seconds / 60.0);
    // The 95 % range is shown only when both bounds exist.
    if (t.low && t.high) {
      line += " (95 %: " + Format("%.1f", *t.low / 60.0) + " to " + Format("%.1f)", *t.high / 60.0);
    }
    // Extrapolation is judged against the measured times around the target's time, from BracketOf.
    if (BracketOf(report, t.seconds).Extrapolated()) line += ", extrapolated";
    caption.push_back(line);
  }
  return caption;
}

// The points are the same rows with the figure that RunDevelopCommand fitted. Targets the law does
// not reach get no mark.
DevelopmentChart ChartOf(const DevelopmentReport& report) {
  DevelopmentChart chart;
  for (const DevelopmentRow& row : report.rows) {
    if (std::optional<double> contrast = RowContrast(row, report.contrast)) {
      chart.points.push_back({static_cast<double>(row.seconds), *contrast});
    }
  }
  chart.law = report.laws.Chosen();
  for (const DevelopmentTarget& target : report.targets) {
    if (!target.Reached()) continue;
    // The mark is labelled with the target's name, else its contrast, such as "0.58".
    chart.targets.push_back({DevelopmentPoint{target.time.seconds, target.contrast},
                             target.name.empty() ? Format("%.2f", target.contrast) : target.name});
  }
  // Indexed by the enum's value, in the same order as the keys and labels of ContrastKey and
  // ContrastLabel.
  const char* titles[] = {"CI (CONTRAST INDEX)", "G-BAR", "GAMMA", "AVERAGE GRADIENT"};
  chart.contrastTitle = titles[static_cast<int>(report.contrast)];
  chart.caption = ChartCaption(report);
  return chart;
}

// The chart in the publication look (PDF, PNG, SVG), or in the plotter's:
// SVG (the plotter's page, the settings' paper) or PNG (the screen's plot
// area, white paper).
int WriteChart(const DevelopmentReport& report, const BatchRequest& request, std::ostream& err) {
  // Called only with -o, so path is never empty. The look was already checked in CheckRequest, and
  // is worked out again here to pick the renderer.
  const std::string& path = request.outputFile;
  SettingsRecord settings;
  ReadBatchSettings(settings);
  const DevelopmentChart chart = ChartOf(report);
  if (PublicationLook(request, path, err) == "publication") {
    PageSize page;
    int dpi = 0;
    if (!ReadPublicationPage(request, settings.paperSize, page, dpi, err)) return kBatchBadInput;
    const std::string bytes = RenderPublication(
        PublicationFormOfFileName(path), page.width, page.height, dpi,
        [&](PublicationCanvas& canvas) {
          DrawPublicationDevelopmentChart(chart, report.title, ContrastLabel(report.contrast),
                                          canvas, page);
        });
    // The publication's standard-output stream is not needed, since the path is a file.
    std::ostringstream unused;
    return WritePublication(path, bytes, unused, err);
  }
  // A return of 0 means PaperOfRequest has already said what is wrong.
  const int paper = PaperOfRequest(request, settings.paperSize, err);
  if (paper == 0) return kBatchBadInput;
  const RenderedPlot rendered = RenderPlot(
      PlotFormOfFileName(path),
      [&](PlotDevice&) {
        DrawDevelopmentChart(chart, settings.characterSize, settings.markerSize);
      },
      paper);
  if (!rendered.delivered) {
    return BatchFail(err, path, "the picture could not be made; nothing was saved",
                     kBatchBadInput);
  }
  // The file is written only after the picture was delivered; a nonzero return means the write
  // failed.
  if (ReplaceHostFile(path, rendered.bytes) != 0) {
    return BatchFail(err, path, "cannot be written; nothing was saved", kBatchBadInput);
  }
  return kBatchOk;
}

}  // namespace

// Indexed by the enum's value; ContrastLabel below and ChartOf's titles use the same order.
const char* ContrastKey(ContrastMeasure contrast) {
  const char* keys[] = {"ci", "gbar", "gamma", "average"};
  return keys[static_cast<int>(contrast)];
}

const char* ContrastLabel(ContrastMeasure contrast) {
  const char* labels[] = {"CI", "G-bar", "gamma", "average gradient"};
  return labels[static_cast<int>(contrast)];
}

// The five named CI targets used when the contrast index is chosen and no targets are typed.
std::vector<DevelopmentTarget> DefaultContrastIndexTargets() {
  std::vector<DevelopmentTarget> targets;
  for (const auto& [name, ci] : {std::pair{"N-2", 0.40}, std::pair{"N-1", 0.50},
                                 std::pair{"N", 0.58}, std::pair{"N+1", 0.70},
                                 std::pair{"N+2", 0.88}}) {
    DevelopmentTarget target;
    target.name = name;
    target.contrast = ci;
    targets.push_back(target);
  }
  return targets;
}

// Returns the row's figure for the measure, or nullopt when it has none. Only rows with a figure
// enter the fit, the chart, the bracket and the count of times.
std::optional<double> RowContrast(const DevelopmentRow& row, ContrastMeasure contrast) {
  switch (contrast) {
    case ContrastMeasure::kContrastIndex:
      return row.contrastFigures.contrastIndex;
    case ContrastMeasure::kGBar:
      return row.contrastFigures.gBar;
    case ContrastMeasure::kAverageGradient:
      if (!row.figures.averageGradientDefined) return std::nullopt;
      return row.figures.averageGradient;
    case ContrastMeasure::kGamma:
      break;
  }
  // Without a positive exposure range no steepest point is searched.
  if (row.figures.maximumGradient == 0.0) return std::nullopt;
  return row.figures.maximumGradient;
}

// Among rows with the figure, below is the longest time not after seconds and above the shortest
// not before it. For rows at 240, 360 and 480 s, 300 s gives 240 and 360. 600 s gives below 480
// and no above.
MeasuredBracket BracketOf(const DevelopmentReport& report, double seconds) {
  MeasuredBracket bracket;
  bool first = true;
  for (const DevelopmentRow& row : report.rows) {
    if (!RowContrast(row, report.contrast)) continue;
    const double t = row.seconds;
    bracket.shortest = first ? t : std::min(bracket.shortest, t);
    bracket.longest = first ? t : std::max(bracket.longest, t);
    first = false;
    if (t <= seconds && (!bracket.below || t > *bracket.below)) bracket.below = t;
    if (t >= seconds && (!bracket.above || t < *bracket.above)) bracket.above = t;
  }
  return bracket;
}

// Runs the develop command and returns a BatchStatus.
int RunDevelopCommand(const BatchRequest& request, std::ostream& out, std::ostream& err) {
  DevelopRequest checked;
  if (int status = CheckRequest(request, checked, err); status != kBatchOk) return status;
  DevelopmentReport report;
  report.contrast = checked.contrast;
  report.references = ReferencesFromSettings();
  report.targets = checked.targets;
  report.title = request.title;
  // The first file that fails stops the command; nothing is printed or drawn.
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

  // stable_sort keeps rows with equal times in command-line order. points may hold several figures
  // at one time, while times holds each time once.
  std::vector<DevelopmentPoint> points;
  std::set<int> times;
  for (const DevelopmentRow& row : report.rows) {
    if (std::optional<double> contrast = RowContrast(row, report.contrast)) {
      points.push_back({static_cast<double>(row.seconds), *contrast});
      times.insert(row.seconds);
    }
  }
  // The check counts distinct times, not files.
  if (times.size() < kLeastTimes) {
    return BatchFail(err, "develop", TooFewTimesReason(report, times.size()), kBatchFitFailed);
  }
  report.laws = FitDevelopmentLaws(points);
  // Without a chosen law, Chosen() must not be reached, so the command stops here.
  if (!report.laws.chosen) {
    return BatchFail(err, "develop", "no law could be fitted to the figures", kBatchFitFailed);
  }
  std::size_t reached = 0;
  // Every target gets a time and a reason, even when only some are shown.
  for (DevelopmentTarget& target : report.targets) {
    target.time = TimeForContrast(report.laws.Chosen(), target.contrast);
    target.unreached = UnreachedReason(report, target.time, target.contrast);
    if (target.Reached()) ++reached;
  }
  // A target typed alone that the law does not give is refused; of several,
  // those the law gives are shown and the others say why not.
  if (checked.targetsGiven && !report.targets.empty() && reached == 0) {
    // The failure names the option as typed and gives the first target's reason.
    const std::string what = !request.target.empty() ? "--target " + request.target
                                                     : "--targets " + request.targets;
    return BatchFail(err, what, report.targets.front().unreached, kBatchBadInput);
  }
  // The warning comes only after a law and at least one target succeed.
  WarnOfTemperatures(report, err);
  // A failed chart ends the command before any text is printed.
  if (!request.outputFile.empty()) {
    if (int status = WriteChart(report, request, err); status != kBatchOk) return status;
  }
  out << (request.json ? DevelopmentJson(report) : DevelopmentText(report));
  return kBatchOk;
}

}  // namespace tonark
