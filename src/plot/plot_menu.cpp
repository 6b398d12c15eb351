#include "plot/plot_menu.h"
#include "plotdev/plotter_form.h"

#include <algorithm>
#include <array>
#include <string>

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
// Legend: 3.0 inside the frame's left edge, curve k at k x 1.28 character
// sizes below its top edge; a line sample 9.3 long, half a character size
// before the name.
constexpr float kLegendIndent = 3.0f;
constexpr float kLegendLineSpacing = 1.28f;
constexpr float kLegendSample = 9.3f;

PlotMenuState state;

const std::array<std::string, kMenuItems>& MenuItems() {
  static const std::array<std::string, kMenuItems> items = {
      PadText(ToSjis(" 特性曲線"), 17),      PadText(ToSjis(" 階調度曲線"), 17),
      PadText(ToSjis(" 残差曲線"), 17),      PadText(ToSjis(" 特性･階調･残差"), 17),
      PadText(ToSjis(" ｸﾞﾗﾌｨｯｸ消去"), 17), PadText(ToSjis(" 外部ﾌﾟﾛｯﾀ出力"), 17),
  };
  return items;
}

void ShowMessage(std::string_view utf8, int colour) {
  PutText(kMessageRow, 1, PadText(ToSjis(utf8), kMessageBytes), colour, 0);
  Beep(kMessageBeep_ms);
}

CurveData CurveOf(const DataSet& d) {
  return CurveData{d.exposures, d.densities, d.pointCount, d.parameters};
}

// Plots the data set as a curve of kind k (1..4) and registers it.
void PlotCurveOfKind(int kind, const DataSet& dataSet, SettingsRecord& settings) {
  SheetState& sheet = state.sheet;
  const DrawMode mode{1, 1};
  if (CheckPlotAllowed(dataSet.fitStatus, dataSet.modified, sheet.sheetKind, kind,
                       sheet.curveCount, kCurvesPerSheet, dataSet.parameters) != 0) {
    return;
  }
  PutText(kMessageRow, 1, TONARK_SJIS("[ESC]戻る"), kWhite, 0);
  float& cs = settings.characterSize;
  if (kind == kCombinedPlot) cs = kCombinedCharacterSize;

  int pen = state.pen;
  int lineType = state.lineType;
  const CurveData data = CurveOf(dataSet);
  int answer = kKeyEsc;
  switch (kind) {
    case kCharacteristicPlot:
      answer = PlotCharacteristicCurve(data, mode, pen, lineType, cs, settings.markerSize);
      break;
    case kGradientPlot:
      answer = PlotGradientCurve(data, mode, pen, lineType, cs);
      break;
    case kResidualPlot:
      answer = PlotResidualCurve(data, mode, pen, lineType, cs);
      break;
    default:
      answer = PlotCombinedCurves(data, mode, pen, lineType, cs, settings.markerSize);
      break;
  }
  if (answer == kKeyEsc) return;
  if (answer == kKeyRet) {
    sheet.curveCount = 0;
    sheet.sheetKind = kind;
    sheet.legendOn = settings.lineTypeLabel;
  }
  // ESC at the pen choice: new axes stay on the sheet without a curve.
  if (pen == kKeyEsc) return;
  state.pen = pen;
  state.lineType = lineType;
  if (sheet.curveCount >= kCurvesPerSheet) return;
  ++sheet.curveCount;

  const auto name = LegendName(dataSet.fileName.view());
  if (sheet.legendOn == 1) DrawSheetLegends(kind, sheet.curveCount, lineType, cs, pen, name.view());
  RegisterCurve(sheet.curveCount, dataSet, pen, lineType, cs);
  ClearMenuArea();
  SetCharHeight(cs);
  // Labels and arrows after each curve; the first curve starts the sheet's
  // label store afresh.
  EditPlotLabels(sheet.curveCount == 1 ? 0 : 1);
}

// Item 6: the destination, then the sheet drawn again there; back to the
// screen afterwards. A plotter on the parallel port is one print job, and
// where it went is said on the message row.
void OutputSheet(SettingsRecord& settings) {
  SheetState& sheet = state.sheet;
  PutText(kMessageRow, 1, TONARK_SJIS("[ESC]戻る"), kWhite, 0);
  SerialPortSettings& port = settings.plotterPort;
  PlotterOutputDialog(port.channel, port.speed, port.dataBits, port.stopBits, port.parity,
                      sheet.outputDestination);
  if (sheet.outputDestination == kKeyEsc) return;
  if (sheet.sheetKind == kCombinedPlot) settings.characterSize = kCombinedCharacterSize;
  PutText(kMessageRow, 1, TONARK_SJIS("ﾌﾟﾛｯﾀ出力中 [ESC]強制終了"), kWhite, 0);
  const int device = GetPlotDevice();
  ReplaySheet(sheet.curveCount, sheet.legendOn, settings.characterSize, settings.markerSize);
  ClearArea(kMessageArea);
  if (device == kPlotParallelPlotter) AnnouncePrintJob(EndParallelPlotterJob());
  SelectPlotDevice(kPlotScreen);
}

void EraseSheet() {
  ClearPlot();
  state.sheet.curveCount = -1;
  state.sheet.sheetKind = 0;
  SetAxesDrawn(0, 0, 0, 0);
  UseNormalisedCoordinates();
}

}  // namespace

PlotMenuState& PlotMenu() { return state; }
void ResetPlotMenuState() { state = PlotMenuState{}; }

FixedText<kLegendNameBytes> LegendName(std::string_view fileName) {
  FixedText<kLegendNameBytes> name;
  const std::size_t point = fileName.find('.');
  if (point != std::string_view::npos) name.Assign(fileName.substr(0, point));
  return name;
}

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

void RegisterCurve(int slot, const DataSet& dataSet, int pen, int lineType, float characterSize) {
  if (slot < 1 || slot > kCurvesPerSheet) return;
  RegisteredCurve& c = state.registry[static_cast<std::size_t>(slot - 1)];
  c.pointCount = dataSet.pointCount;
  const std::size_t n = static_cast<std::size_t>(std::clamp(dataSet.pointCount, 0, kMaxPairs));
  std::copy_n(dataSet.exposures.begin(), n, c.exposures.begin());
  std::copy_n(dataSet.densities.begin(), n, c.densities.begin());
  c.parameters = dataSet.parameters;
  c.pen = pen;
  c.lineType = lineType;
  c.characterSize = characterSize;
  c.fileName.Assign(dataSet.fileName.view());
}

CurveReading ReadCurve(int slot) {
  CurveReading reading;
  if (slot < 1 || slot > kCurvesPerSheet) return reading;
  reading.curve = state.registry[static_cast<std::size_t>(slot - 1)];
  reading.legendName = LegendName(reading.curve.fileName.view());
  return reading;
}

void DrawCurveLegend(int lineType, float characterSize, int pen, std::string_view name, float x,
                     float y) {
  const int n = TrimmedLength(name);
  if (n > 0) {
    UseNormalisedCoordinates();
    ClipToPaper();
    SetCharAngle(0);
    SetCharOrigin(2);
    SelectLineType(lineType);
    SetCharHeight(characterSize);
    SelectPen(pen);
    PlotMove(x, y);
    PlotDrawBy(kLegendSample, 0);
    PlotMoveBy(characterSize / 2, 0);
    SelectPen(1);
    PlotText(name.substr(0, static_cast<std::size_t>(n)));
  }
  ClipToPlotArea();
  UseUserCoordinates();
}

void DrawSheetLegends(int kind, int curve, int lineType, float characterSize, int pen,
                      std::string_view name) {
  if (TrimmedLength(name) == 0) return;
  const float offset = characterSize * static_cast<float>(curve) * kLegendLineSpacing;
  const int first = kind == kCombinedPlot ? kCharacteristicPlot : kind;
  const int last = kind == kCombinedPlot ? kResidualPlot : kind;
  for (int k = first; k <= last; ++k) {
    const PlotFrame& f = Axes().Frame(k);
    DrawCurveLegend(lineType, characterSize, pen, name, f.xLeft + kLegendIndent, f.yTop - offset);
  }
}

void PlotCurves(std::string_view helpPath, const DataSet& dataSet, SettingsRecord& settings) {
  const float savedCharacterSize = settings.characterSize;
  int selection = state.sheet.sheetKind;
  ShowPlotPage();
  for (;;) {
    settings.characterSize = savedCharacterSize;
    ClearMenuArea();
    PutText(kMessageRow, 1, TONARK_SJIS("[ESC]戻る"), kWhite, 0);
    DrawMenuPanel(kMenuFirstRow, kMenuLastRow, 1);
    bool again = true;
    while (again) {
      PutText(kMessageRow, 74, "[HELP]", kGreen, 0);
      selection = SelectMenuItem(kMenuFirstRow, kMenuLastRow, -kMenuItems, MenuItems(), selection);
      ClearArea(2);
      again = false;
      if (selection >= kCharacteristicPlot && selection <= kCombinedPlot) {
        PlotCurveOfKind(selection, dataSet, settings);
      } else if (selection == kEraseItem) {
        EraseSheet();
      } else if (selection == kPlotterItem) {
        OutputSheet(settings);
      } else if (selection == kKeyEsc) {
        DrawMenuPanel(kMenuFirstRow, kMenuLastRow, 0);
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
