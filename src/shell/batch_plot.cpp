#include "shell/batch_plot.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "model/fit_status.h"
#include "platform/dos/whole_file.h"
#include "plot/axes.h"
#include "plot/plot_menu.h"
#include "plot/sheet.h"
#include "plotdev/plot_render.h"
#include "settings/settings_file_io.h"
#include "shell/batch_command.h"
#include "shell/batch_data.h"

namespace tonark {
namespace {

// The plot menu draws a combined sheet with this character size.
constexpr float kCombinedCharacterSize = 2.0f;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The plot menu's item (1..4) of a --kind; 0 for none.
int PlotKindOf(const std::string& name) {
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
  if (data.parameters.amplitude == 0.0) {
    BatchFitSummary summary;
    if (FitBatchDataSet(file, data, err, summary) != kBatchOk) {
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

}  // namespace

int RunPlotCommand(const BatchRequest& request, std::ostream& out, std::ostream& err) {
  const std::string& output = request.outputFile;
  const PlotForm form = PlotFormOfFileName(output);
  if (form == PlotForm::kUnknown) {
    return BatchFail(err, output,
                     "the form comes from the name: -o NAME.svg, NAME.png, NAME.hpgl or NAME.plt",
                     kBatchBadInput);
  }
  const int kind = PlotKindOf(request.plotKind);
  if (kind == 0) {
    return BatchFail(err, request.plotKind,
                     "unknown --kind; characteristic, gradient, residual or combined",
                     kBatchBadInput);
  }
  if (request.files.size() > static_cast<std::size_t>(kCurvesPerSheet)) {
    return BatchFail(err, request.files[kCurvesPerSheet],
                     "a sheet holds at most five curves; nothing was drawn", kBatchBadInput);
  }
  SettingsRecord settings;
  ReadBatchSettings(settings);

  // The sheet as the plot menu holds it after plotting the files one after
  // another on new axes (the ranges offered at start): the k-th in pen k
  // and line type k. The residual axes hold the longest of the data sets.
  const float characterSize =
      kind == kCombinedPlot ? kCombinedCharacterSize : settings.characterSize;
  Sheet sheet;
  sheet.sheetKind = kind;
  sheet.legendOn = settings.lineTypeLabel;
  sheet.characterSize = characterSize;
  int curve = 0;
  int longest = 0;
  for (const std::string& file : request.files) {
    DataSet data;
    if (int status = PrepareDataSet(file, data, err); status != kBatchOk) return status;
    ++curve;
    RegisterCurve(sheet, curve, data, curve, curve, characterSize, settings.markerSize);
    longest = std::max(longest, data.pointCount);
  }
  sheet.curveCount = curve;
  sheet.axes.residualPointCount = longest;
  MarkAxesOnly(sheet.axes, kind);

  // The plot layer is set up afresh: white paper, the plotter's paper from
  // the settings.
  const std::string bytes = RenderSheet(sheet, form, settings.paperSize).bytes;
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
