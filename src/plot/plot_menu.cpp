#include "plot/plot_menu.h"

#include <algorithm>
#include <array>
#include <string>

#include "format/screen_language.h"
#include "format/sjis.h"
#include "format/text.h"
#include "model/fit_status.h"
#include "platform/keyboard.h"
#include "platform/ports/printer.h"
#include "platform/sound_clock.h"
#include "platform/text_screen.h"
#include "plot/axes.h"
#include "plot/curves.h"
#include "plot/labels.h"
#include "plot/plotter_output.h"
#include "plotdev/plot_device.h"
#include "plotdev/plot_coordinates.h"
#include "plotdev/plot_pen.h"
#include "plotdev/plot_setup.h"
#include "plotdev/plot_state.h"
#include "plotdev/plot_text.h"
#include "plotdev/plotter_form.h"
#include "ui/help_viewer.h"
#include "ui/screen_helpers.h"

namespace tonark {
namespace {

constexpr int kMenuFirstRow = 3;
constexpr int kMenuLastRow = 8;
constexpr int kMenuItems = 6;
constexpr int kEraseItem = 5;
constexpr int kPlotterItem = 6;
constexpr int kMessageBytes = 46;
constexpr int kMessageBeep_ms = 1500;
constexpr float kCombinedCharacterSize = 2.0f;

PlotMenuState state;

const std::array<std::string, kMenuItems>& MenuItems() {
  static const std::array<std::string, kMenuItems> items = {
      PadText(TONARK_SJIS(" 特性曲線"), 17),      PadText(TONARK_SJIS(" 階調度曲線"), 17),
      PadText(TONARK_SJIS(" 残差曲線"), 17),      PadText(TONARK_SJIS(" 特性･階調･残差"), 17),
      PadText(TONARK_SJIS(" ｸﾞﾗﾌｨｯｸ消去"), 17), PadText(TONARK_SJIS(" 外部ﾌﾟﾛｯﾀ出力"), 17),
  };
  return items;
}

void ShowMessage(std::string_view utf8, int colour) {
  PutText(kMessageRow, 1, PadText(ScreenText(utf8), kMessageBytes), colour, 0);
  Beep(kMessageBeep_ms);
}

CurveData CurveOf(const DataSet& d) {
  return CurveData{d.exposures, d.densities, d.pointCount, d.parameters};
}

// The pen and line type offered for a further curve of a sheet: from the
// last curve's on, the next that no curve of the sheet uses yet (pens 1..7,
// line types 1..5, round again), so that RET RET draws a distinct curve.
void OfferUnusedPenAndLineType(const Sheet& sheet, int& pen, int& lineType) {
  constexpr int kPens = 7;
  constexpr int kLineTypes = 5;
  const int n = std::clamp(sheet.curveCount, 0, kCurvesPerSheet);
  if (n == 0) return;
  const auto next = [&](int last, int count, int SheetCurve::*field) {
    for (int step = 1; step <= count; ++step) {
      const int candidate = (last - 1 + step) % count + 1;
      const bool used = std::any_of(sheet.curves.begin(), sheet.curves.begin() + n,
                                    [&](const SheetCurve& c) { return c.*field == candidate; });
      if (!used) return candidate;
    }
    return last % count + 1;
  };
  const SheetCurve& last = sheet.curves[static_cast<std::size_t>(n - 1)];
  pen = next(last.pen, kPens, &SheetCurve::pen);
  lineType = next(last.lineType, kLineTypes, &SheetCurve::lineType);
}

// Plots the data set as a curve of kind k (1..4) and registers it: the axes
// (new ones or those on the sheet), the pen and line type, the curve, its
// legend, then the label dialogue.
void PlotCurveOfKind(int kind, const DataSet& dataSet, SettingsRecord& settings) {
  Sheet& sheet = state.sheet;
  // The empty data set of the start counts as changed but holds nothing to
  // lose: no word about unsaved data for it.
  const int unsaved = dataSet.UnsavedWork() ? 1 : 0;
  if (CheckPlotAllowed(dataSet.fitStatus, unsaved, sheet.sheetKind, kind,
                       sheet.curveCount, kCurvesPerSheet, dataSet.parameters) != 0) {
    return;
  }
  PutText(kMessageRow, 1, TONARK_SJIS("[ESC]戻る"), kWhite, 0);
  float& cs = settings.characterSize;
  if (kind == kCombinedPlot) cs = kCombinedCharacterSize;

  const int answer = ChooseAxes(sheet.axes, kind, dataSet.pointCount, cs);
  if (answer == kKeyEsc) return;
  if (answer == kKeyRet) {
    sheet.curveCount = 0;
    sheet.sheetKind = kind;
    sheet.legendOn = settings.lineTypeLabel;
    sheet.characterSize = cs;
    sheet.paper = settings.paperSize;
  }
  // ESC at the pen choice: new axes stay on the sheet without a curve.
  int pen = state.pen;
  int lineType = state.lineType;
  OfferUnusedPenAndLineType(sheet, pen, lineType);
  if (!ChoosePenAndLineType(pen, lineType)) return;
  // The markers' size setting 0 becomes the default on the first curve
  // with markers.
  if ((kind == kCharacteristicPlot || kind == kCombinedPlot) && settings.markerSize == 0.0f) {
    settings.markerSize = kDefaultMarkerSize;
  }
  DrawCurveOfKind(kind, CurveOf(dataSet), sheet.axes, pen, lineType, settings.markerSize);
  state.pen = pen;
  state.lineType = lineType;
  if (sheet.curveCount >= kCurvesPerSheet) return;
  ++sheet.curveCount;

  const auto name = LegendName(dataSet.fileName.view());
  if (sheet.legendOn == 1) {
    DrawSheetLegends(sheet.axes, kind, sheet.curveCount, lineType, cs, pen, name.view());
  }
  RegisterCurve(sheet, sheet.curveCount, dataSet, pen, lineType, cs, settings.markerSize);
  ClearMenuArea();
  SetCharHeight(cs);
  // Labels and arrows after each curve; the first curve starts the sheet's
  // label store afresh.
  EditPlotLabels(sheet.labels, sheet.curveCount == 1 ? LabelSheet::kNew : LabelSheet::kSame);
}

// Item 6: the destination, then the sheet drawn again there; back to the
// screen afterwards. A plotter on the parallel port is one print job, and
// where it went is said on the message row.
void OutputSheet(SettingsRecord& settings) {
  PutText(kMessageRow, 1, TONARK_SJIS("[ESC]戻る"), kWhite, 0);
  SerialPortSettings& port = settings.plotterPort;
  int& destination = state.outputDestination;
  PlotterOutputDialog(port.channel, port.speed, port.dataBits, port.stopBits, port.parity,
                      destination);
  if (destination == kKeyEsc) return;
  PutText(kMessageRow, 1, TONARK_SJIS("ﾌﾟﾛｯﾀ出力中 [ESC]強制終了"), kWhite, 0);
  const PlotForm form = destination == kDestinationSerial     ? PlotForm::kSerialPlotter
                        : destination == kDestinationParallel ? PlotForm::kParallelPlotter
                                                              : PlotForm::kScreen;
  // A paper chosen in the settings since the sheet was begun is the
  // plotter's now: the sheet goes out on it.
  state.sheet.paper = settings.paperSize;
  const RenderedPlot output = RenderSheet(state.sheet, form);
  ClearArea(kMessageArea);
  if (form == PlotForm::kParallelPlotter) AnnouncePrintJob(output.delivered);
  if (form == PlotForm::kSerialPlotter) ShowSerialOutputEnd();
}

void EraseSheet() {
  ClearPlot();
  state.sheet.curveCount = -1;
  state.sheet.sheetKind = 0;
  MarkAxesOnly(state.sheet.axes, 0);
  UseNormalisedCoordinates();
}

}  // namespace

PlotMenuState& PlotMenu() { return state; }
void ResetPlotMenuState() { state = PlotMenuState{}; }

int CheckPlotAllowed(int fitStatus, int modified, int sheetKind, int chosenKind, int curveCount,
                     int limit, const ModelParameters& parameters) {
  int refused = 0;
  if (modified == 1) ShowMessage("データ編集後，磁気ディスク未記録データです.", kYellow);
  if (sheetKind == chosenKind && curveCount >= limit) {
    ShowMessage("同種類の曲線は５本までしかプロットできません.", kRed);
    refused = 1;
  }
  if (parameters.amplitude == 0.0) {
    ShowMessage("パラメータ未計算. 曲線のプロットはできません.", kYellow);
  } else if (fitStatus == kFitNotConverged) {
    ShowMessage("パラメータが未収束のデータです.", kYellow);
  }
  ClearArea(2);
  return refused;
}

Sheet& CurrentSheet() { return state.sheet; }

CurveReading ReadCurve(int slot) {
  CurveReading reading;
  if (slot < 1 || slot > kCurvesPerSheet) return reading;
  reading.curve = state.sheet.curves[static_cast<std::size_t>(slot - 1)];
  reading.legendName = LegendName(reading.curve.fileName.view());
  return reading;
}

void PlotCurves(std::string_view helpPath, const DataSet& dataSet, SettingsRecord& settings) {
  const float savedCharacterSize = settings.characterSize;
  int selection = state.sheet.sheetKind;
  ShowPlotPage();
  for (;;) {
    settings.characterSize = savedCharacterSize;
    ClearMenuArea();
    PutText(kMessageRow, 1, TONARK_SJIS("[ESC]戻る"), kWhite, 0);
    DrawMenuPanel(kMenuFirstRow, kMenuLastRow, PanelStyle::kFramed);
    bool again = true;
    while (again) {
      PutText(kMessageRow, 74, "[HELP]", kGreen, 0);
      selection = SelectMenuItem(kMenuFirstRow, kMenuLastRow, kMenuItems,
                                 MenuKeys::kArrowsAndDigits, MenuItems(), selection);
      ClearArea(2);
      again = false;
      if (selection >= kCharacteristicPlot && selection <= kCombinedPlot) {
        PlotCurveOfKind(selection, dataSet, settings);
      } else if (selection == kEraseItem) {
        EraseSheet();
      } else if (selection == kPlotterItem) {
        OutputSheet(settings);
      } else if (selection == kKeyEsc) {
        DrawMenuPanel(kMenuFirstRow, kMenuLastRow, PanelStyle::kClear);
        settings.characterSize = savedCharacterSize;
        return;
      } else if (selection == kKeyHelp) {
        ShowHelp(helpPath, kHelpPlotMenu);
        again = true;
      }
    }
  }
}

}  // namespace tonark
