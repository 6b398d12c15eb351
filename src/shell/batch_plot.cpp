/*
 * Carries out tonark plot. RunPlotCommand settles the look and the output form from --look and the
 * -o name. It then either builds a PublicationSheet in RunPublicationPlot, or fills a plot-menu
 * Sheet curve by curve and renders it with RenderSheet. Both paths load each file through
 * PrepareDataSet, which fits sets without parameters in memory, and both send the bytes to the -o
 * file or, with no -o, to out. Options are checked before any file is read, and the first file
 * that fails stops the command with nothing written.
 */
#include "shell/batch_plot.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <cstdio>
#include <string>

#include "dataset/development_memo.h"
#include "format/sjis.h"
#include "model/contrast_measures.h"
#include "model/fit_status.h"
#include "platform/dos/whole_file.h"
#include "plot/axes.h"
#include "plot/plot_menu.h"
#include "plot/publication_sheet.h"
#include "plot/sheet.h"
#include "plotdev/plot_render.h"
#include "settings/settings_file_io.h"
#include "shell/batch_command.h"
#include "shell/batch_data.h"

namespace tonark {
namespace {

// The longest --title, as tonark develop takes it.
constexpr std::size_t kMostTitleBytes = 200;

// The plot menu draws a combined sheet with this character size.
constexpr float kCombinedCharacterSize = 2.0f;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The plot menu's item (1..4) of a --kind; 0 for none.
int PlotKindOf(const std::string& name) {
  // The match ignores case, so Residual and RESIDUAL both give 3; the order of the array sets the
  // menu item.
  static const char* const kKinds[] = {"characteristic", "gradient", "residual", "combined"};
  const std::string lower = Lower(name);
  for (int k = 0; k < 4; ++k) {
    if (lower == kKinds[k]) return k + 1;
  }
  return 0;
}

// A data set as the sheet takes it: one without parameters is fitted as
// `tonark fit` fits it (the file stays as it is); stored parameters of a fit
// that did not converge are drawn with a warning, as the plot menu does.
int PrepareDataSet(const std::string& file, DataSet& data, std::ostream& err) {
  if (int status = LoadBatchDataSet(file, data, err); status != kBatchOk) return status;
  // A zero amplitude is taken to mean the set holds no parameters at all.
  if (data.parameters.amplitude == 0.0) {
    BatchFitSummary summary;
    if (FitBatchDataSet(file, data, err, summary) != kBatchOk) {
      // FitBatchDataSet has already written the fit's reason to err, so this is a second line
      // telling that the plot was dropped.
      return BatchFail(err, file, "holds no parameters and cannot be fitted; nothing was drawn",
                       kBatchFitFailed);
    }
    err << "tonark: " << file
        << ": holds no parameters; fitted for this plot as tonark fit does (the file is not "
           "changed)\n";
  } else if (data.fitStatus == kFitNotConverged) {
    err << "tonark: " << file
        << ": its parameters come from a fit that did not converge; drawn all the same\n";
  }
  return kBatchOk;
}

// "A:B" as two numbers with A below B.
bool ParseRange(const std::string& text, ValueRange& range) {
  // Only the first colon splits the text, so "1:2:3" gives low 1 and the text "2:3", which
  // from_chars refuses because the whole text must be used.
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  auto number = [](std::string_view t, double& v) {
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Each side must be one whole, finite number: "0:" fails on its empty right side, and "2:1"
    // fails the order check.
    return error == std::errc() && end == t.data() + t.size() && std::isfinite(v);
  };
  return number(std::string_view(text).substr(0, colon), range.low) &&
         number(std::string_view(text).substr(colon + 1), range.high) && range.low < range.high;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first);
}

// The file name without its folder and extension.
std::string FileStem(const std::string& file) {
  // Only '/' counts as a separator; with none, npos + 1 wraps to 0 and the whole text is kept.
  // "runs/HP5.TNK" gives HP5, while ".tnk" keeps its leading point, since a point at position 0 is
  // not taken as an extension.
  std::string name = file.substr(file.find_last_of('/') + 1);
  const std::size_t point = name.rfind('.');
  return point == std::string::npos || point == 0 ? name : name.substr(0, point);
}

// The legend of a data set: the memo's film and development time ("HP5
// 7.5 min"), the file name for a missing film; with --legend-figure the
// figure after it ("CI 0.58").
std::string LegendOf(const std::string& file, const DataSet& data, const std::string& figure,
                     const ReferenceDensities& references) {
  // The second memo line supplies the film; when it is blank, the file stem is used instead.
  std::string legend = Trimmed(ToUtf8(data.memo[1].view()));
  if (legend.empty()) legend = FileStem(file);
  const DevelopmentConditions conditions = DevelopmentConditionsOfMemo(data.memo);
  if (conditions.time == DevelopmentConditions::Time::kGiven) {
    char time[32];
    // Seconds are shown as minutes with %g, so 450 seconds give " 7.5 min" and 600 give " 10 min".
    std::snprintf(time, sizeof time, " %g min", conditions.seconds / 60.0);
    legend += time;
  }
  if (figure.empty()) return legend;
  // The figure is computed from the stored parameters over at most kMaxPairs exposures.
  const int n = std::clamp(data.pointCount, 0, kMaxPairs);
  std::optional<double> value;
  const char* name = "";
  if (figure == "ci") {
    name = "CI";
    value = ComputeContrastFigures(data.exposures, n, data.parameters, data.fogDensity)
                .contrastIndex;
  } else {
    const DerivedQuantities q =
        ComputeDerivedQuantities(data.exposures, n, data.parameters, data.fogDensity, references);
    // The caller has already lowered and checked figure, so anything here other than ci and gamma
    // means average.
    if (figure == "gamma") {
      name = "\u03b3";
      value = q.maximumGradient;
    } else {
      name = "avg. gradient";
      // The value is left empty when the average gradient is undefined, which prints n/a; a
      // contrast index without a value prints n/a too.
      if (q.averageGradientDefined) value = q.averageGradient;
    }
  }
  char text[48];
  if (value) {
    // Two decimals after two spaces, so a contrast index of 0.583 gives "  CI 0.58".
    std::snprintf(text, sizeof text, "  %s %.2f", name, *value);
  } else {
    std::snprintf(text, sizeof text, "  %s n/a", name);
  }
  return legend + text;
}

}  // namespace

bool ReadPublicationPage(const BatchRequest& request, int settingsPaper, PageSize& page, int& dpi,
                         std::ostream& err) {
  static const char* const kPapers[] = {"a4", "a3", "b5", "b4", "b3"};
  // Without --paper, the settings' paper stands. With it, a name from a4 to b3, in any case, gives
  // its 1-based index, and an unknown name is refused.
  int paper = settingsPaper;
  if (!request.paper.empty()) {
    paper = 0;
    for (int k = 0; k < 5; ++k) {
      if (Lower(request.paper) == kPapers[k]) paper = k + 1;
    }
    if (paper == 0) {
      BatchFail(err, "--paper " + request.paper, "give a4, a3, b5, b4 or b3", kBatchBadInput);
      return false;
    }
  }
  // dpi starts at kDefaultPublicationDpi and is replaced only by a whole number from 36 to 1200
  // that uses the whole option text.
  page = LandscapePage(paper);
  dpi = kDefaultPublicationDpi;
  if (!request.dpi.empty()) {
    int value = 0;
    const auto [end, error] =
        std::from_chars(request.dpi.data(), request.dpi.data() + request.dpi.size(), value);
    if (error != std::errc() || end != request.dpi.data() + request.dpi.size() || value < 36 ||
        value > 1200) {
      BatchFail(err, "--dpi " + request.dpi, "give a whole number of dots per inch from 36 to 1200",
                kBatchBadInput);
      return false;
    }
    dpi = value;
  }
  // A PNG of more dots than this is refused rather than made.
  constexpr double kMostDots = 120e6;
  // Dots are the page's width and height in inches, each times dpi. A 297 by 210 mm page gives
  // about 8.7 million at 300 dpi and about 139 million at 1200 dpi, which is over the limit. Only
  // a .png output is checked.
  const double dots = page.width / 25.4 * dpi * page.height / 25.4 * dpi;
  if (PublicationFormOfFileName(request.outputFile) == PublicationForm::kPng && dots > kMostDots) {
    BatchFail(err, "--dpi " + std::to_string(dpi),
              "the picture would have " + std::to_string(static_cast<long long>(dots / 1e6)) +
                  " million dots; at most 120 million: a lower --dpi or a smaller --paper",
              kBatchBadInput);
    return false;
  }
  return true;
}

// Checks only --paper, by passing a copy of the request with nothing else set. Returns 0 when
// ReadPublicationPage refuses it; otherwise returns the paper's 1-based index, or the settings'
// paper when --paper is absent.
int PaperOfRequest(const BatchRequest& request, int settingsPaper, std::ostream& err) {
  PageSize page;
  int dpi = 0;
  BatchRequest paperOnly;
  paperOnly.paper = request.paper;
  if (!ReadPublicationPage(paperOnly, settingsPaper, page, dpi, err)) return 0;
  static const char* const kPapers[] = {"a4", "a3", "b5", "b4", "b3"};
  for (int k = 0; k < 5; ++k) {
    if (Lower(request.paper) == kPapers[k]) return k + 1;
  }
  return settingsPaper;
}

bool CheckOtherLookOptions(const BatchRequest& request, const std::string& look,
                           std::ostream& err) {
  // The publication look accepts all of these options. For plotter and screen, the first option
  // given is named and refused, and --title counts only when the request's kind is kPlot.
  if (look == "publication") return true;
  const struct {
    bool given;
    const char* name;
  } options[] = {{!request.xRange.empty(), "--x-range"},
                 {!request.yRange.empty(), "--y-range"},
                 {!request.grid.empty(), "--grid"},
                 {!request.aspect.empty(), "--aspect"},
                 {!request.legendFigure.empty(), "--legend-figure"},
                 {request.aboveFog, "--above-fog"},
                 {!request.dpi.empty(), "--dpi"},
                 {!request.title.empty() && request.kind == BatchRequest::Kind::kPlot, "--title"}};
  for (const auto& option : options) {
    if (option.given) {
      BatchFail(err, option.name,
                "belongs to the publication look (.pdf, .png or .svg without --look " + look + ")",
                kBatchBadInput);
      return false;
    }
  }
  return true;
}

int WritePublication(const std::string& output, const std::string& bytes, std::ostream& out,
                     std::ostream& err) {
  // The warnings from TakePublicationWarnings are printed before the bytes are sent or written.
  for (const std::string& warning : TakePublicationWarnings()) err << "tonark: " << warning << "\n";
  if (output.empty()) {
    out << bytes;
    return kBatchOk;
  }
  // Any nonzero result from ReplaceHostFile is reported as a write failure with kBatchBadInput.
  if (ReplaceHostFile(output, bytes) != 0) {
    return BatchFail(err, output, "cannot be written; nothing was saved", kBatchBadInput);
  }
  return kBatchOk;
}

std::string PublicationLook(const BatchRequest& request, const std::string& output,
                            std::ostream& err) {
  // Returns the look in lower case, or an empty string after a message, which the caller turns
  // into kBatchBadInput. With no --look, the look is publication.
  const std::string look = request.look.empty() ? "publication" : Lower(request.look);
  if (look != "publication" && look != "plotter" && look != "screen") {
    BatchFail(err, "--look " + request.look, "give publication, plotter or screen",
              kBatchBadInput);
    return "";
  }
  const PublicationForm form = output.empty() ? PublicationForm::kSvg
                                              : PublicationFormOfFileName(output);
  const PlotForm oldForm = PlotFormOfFileName(output);
  // An HP-GL name is settled before the publication form is looked at. It always gives plotter,
  // and only a --look other than plotter is refused.
  if (oldForm == PlotForm::kHpgl) {
    if (!request.look.empty() && look != "plotter") {
      BatchFail(err, output, "HP-GL is the plotter's form only: --look plotter", kBatchBadInput);
      return "";
    }
    return "plotter";
  }
  if (form == PublicationForm::kUnknown) {
    BatchFail(err, output,
              "the form comes from the name: -o NAME.pdf, NAME.png, NAME.svg, NAME.hpgl or NAME.plt",
              kBatchBadInput);
    return "";
  }
  // The plotter look needs .svg and the screen look .png, so --look screen -o a.svg is refused;
  // the publication look takes any known publication form.
  if ((look == "plotter" && form != PublicationForm::kSvg) ||
      (look == "screen" && form != PublicationForm::kPng)) {
    BatchFail(err, output,
              "the plotter's look is made as .svg (or .hpgl), the screen's as .png; the "
              "publication look as .pdf, .png or .svg",
              kBatchBadInput);
    return "";
  }
  return look;
}

namespace {

int RunPublicationPlot(const BatchRequest& request, int kind, std::ostream& out,
                       std::ostream& err) {
  // A title longer than 200 bytes, or holding any byte below 0x20 or equal to 0x7F, is refused
  // before anything is read; UTF-8 bytes above 0x7F pass.
  if (request.title.size() > kMostTitleBytes ||
      std::any_of(request.title.begin(), request.title.end(),
                  [](unsigned char c) { return c < 0x20 || c == 0x7F; })) {
    return BatchFail(err, "--title",
                     "give a title of at most " + std::to_string(kMostTitleBytes) +
                         " bytes without control characters",
                     kBatchBadInput);
  }
  PublicationSheet sheet;
  sheet.kind = kind;
  sheet.title = request.title;
  sheet.aboveFog = request.aboveFog;
  // The comma operator first makes an empty range for ParseRange to fill; a bad text returns at
  // once, before the sheet is used.
  if (!request.xRange.empty() && !(sheet.xRange.emplace(), ParseRange(request.xRange, *sheet.xRange))) {
    return BatchFail(err, "--x-range " + request.xRange,
                     "give the log E range as A:B with A below B, e.g. 0:3", kBatchBadInput);
  }
  if (!request.yRange.empty() && !(sheet.yRange.emplace(), ParseRange(request.yRange, *sheet.yRange))) {
    return BatchFail(err, "--y-range " + request.yRange,
                     "give the range as A:B with A below B, e.g. 0:2.5", kBatchBadInput);
  }
  const std::string grid = Lower(request.grid);
  // No --grid means stops, and names are matched in any case.
  if (grid.empty() || grid == "stops") {
    sheet.grid = SheetGrid::kStops;
  } else if (grid == "tenths") {
    sheet.grid = SheetGrid::kTenths;
  } else if (grid == "none") {
    sheet.grid = SheetGrid::kNone;
  } else {
    return BatchFail(err, "--grid " + request.grid, "give stops, tenths or none", kBatchBadInput);
  }
  const std::string aspect = Lower(request.aspect);
  if (aspect != "" && aspect != "equal" && aspect != "free") {
    return BatchFail(err, "--aspect " + request.aspect, "give equal or free", kBatchBadInput);
  }
  // Anything but free, including no --aspect at all, gives equal scales.
  sheet.equalScales = aspect != "free";
  const std::string figure = Lower(request.legendFigure);
  if (figure != "" && figure != "gamma" && figure != "average" && figure != "ci") {
    return BatchFail(err, "--legend-figure " + request.legendFigure, "give gamma, average or ci",
                     kBatchBadInput);
  }
  // The settings supply the paper when --paper is absent; ReferencesFromSettings reads them again
  // for the legend figures.
  SettingsRecord settings;
  ReadBatchSettings(settings);
  PageSize page;
  int dpi = 0;
  if (!ReadPublicationPage(request, settings.paperSize, page, dpi, err)) return kBatchBadInput;
  const ReferenceDensities references = ReferencesFromSettings();
  for (const std::string& file : request.files) {
    DataSet data;
    // Each file is loaded, and fitted if it has no parameters, before its curve is added; the
    // first failure ends the plot with its status.
    if (int status = PrepareDataSet(file, data, err); status != kBatchOk) return status;
    PublicationCurve curve;
    const int n = std::clamp(data.pointCount, 0, kMaxPairs);
    // A set that holds only parameters gives a curve without measured points.
    if (!data.ParametersOnly()) {
      curve.exposures.assign(data.exposures.begin(), data.exposures.begin() + n);
      curve.densities.assign(data.densities.begin(), data.densities.begin() + n);
    }
    curve.parameters = data.parameters;
    // curve.base takes the base from the same contrast figures that the legend's CI uses.
    curve.base = ComputeContrastFigures(data.exposures, n, data.parameters, data.fogDensity).base;
    curve.legend = LegendOf(file, data, figure, references);
    sheet.curves.push_back(std::move(curve));
  }
  const PublicationForm form = request.outputFile.empty()
                                   ? PublicationForm::kSvg
                                   : PublicationFormOfFileName(request.outputFile);
  // The sheet is drawn through a callback that is handed to RenderPublication along with the form,
  // the page size and the dpi.
  const std::string bytes = RenderPublication(form, page.width, page.height, dpi,
                                              [&](PublicationCanvas& canvas) {
                                                DrawPublicationSheet(sheet, canvas, page);
                                              });
  return WritePublication(request.outputFile, bytes, out, err);
}

}  // namespace

int RunPlotCommand(const BatchRequest& request, std::ostream& out, std::ostream& err) {
  const std::string& output = request.outputFile;
  const PlotForm form = PlotFormOfFileName(output);
  const std::string look = PublicationLook(request, output, err);
  if (look.empty()) return kBatchBadInput;
  // Without --kind the characteristic curve.
  const int kind = request.plotKind.empty() ? kCharacteristicPlot : PlotKindOf(request.plotKind);
  // PlotKindOf gives 0 for an unknown name, such as --kind histogram.
  if (kind == 0) {
    return BatchFail(err, request.plotKind,
                     "unknown --kind; characteristic, gradient, residual or combined",
                     kBatchBadInput);
  }
  if (look == "publication") {
    // The publication sheet has no combined kind, so it is refused before any file is read.
    if (kind == kCombinedPlot) {
      return BatchFail(err, request.plotKind,
                       "the combined sheet is drawn in the plotter's look: --look plotter (.svg, "
                       ".hpgl) or --look screen (.png)",
                       kBatchBadInput);
    }
    return RunPublicationPlot(request, kind, out, err);
  }
  // Options of the publication look are refused here rather than ignored.
  if (!CheckOtherLookOptions(request, look, err)) return kBatchBadInput;
  // The file named is the one at index kCurvesPerSheet, the first that does not fit.
  if (request.files.size() > static_cast<std::size_t>(kCurvesPerSheet)) {
    return BatchFail(err, request.files[kCurvesPerSheet],
                     "a sheet holds at most five curves in the plotter's and the screen's look (any number in the publication look: .pdf, .png, .svg); nothing was drawn", kBatchBadInput);
  }
  SettingsRecord settings;
  ReadBatchSettings(settings);
  // A result of 0 means --paper was refused and its message has already been printed.
  const int paper = PaperOfRequest(request, settings.paperSize, err);
  if (paper == 0) return kBatchBadInput;

  // The sheet as the plot menu holds it after plotting the files one after
  // another on new axes (the ranges offered at start): the k-th in pen k
  // and line type k. The residual axes hold the longest of the data sets.
  const float characterSize =
      kind == kCombinedPlot ? kCombinedCharacterSize : settings.characterSize;
  // characterSize is fixed at kCombinedCharacterSize for the combined sheet and taken from the
  // settings otherwise; the legend follows the settings' lineTypeLabel.
  Sheet sheet;
  sheet.sheetKind = kind;
  sheet.legendOn = settings.lineTypeLabel;
  sheet.characterSize = characterSize;
  sheet.paper = paper;
  int curve = 0;
  int longest = 0;
  for (const std::string& file : request.files) {
    DataSet data;
    if (int status = PrepareDataSet(file, data, err); status != kBatchOk) return status;
    // curve counts from 1, so the first file is curve 1, drawn in pen 1 and line type 1.
    ++curve;
    RegisterCurve(sheet, curve, data, curve, curve, characterSize, settings.markerSize);
    // The longest pointCount, unclamped, sets how many residual points the axes hold.
    longest = std::max(longest, data.pointCount);
  }
  sheet.curveCount = curve;
  sheet.axes.residualPointCount = longest;
  MarkAxesOnly(sheet.axes, kind);

  // The plot layer is set up afresh: white paper, the sheet's paper.
  const std::string bytes = RenderSheet(sheet, form).bytes;
  if (output.empty()) {
    out << bytes;
    return kBatchOk;
  }
  if (ReplaceHostFile(output, bytes) != 0) {
    return BatchFail(err, output, "cannot be written; nothing was saved", kBatchBadInput);
  }
  return kBatchOk;
}

}  // namespace tonark
