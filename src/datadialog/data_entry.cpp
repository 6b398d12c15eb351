/*
 * Runs the new-data and edit-data dialogues. NewDataEntry takes an exposure layout from the mode
 * menu and asks before unsaved work is dropped. It then empties the set, fills its exposures, and
 * passes through the memo form to the measurement table. EditData starts at the memo form on the
 * current set. Both reach EditMeasurements only when the memo form is left other than with ESC.
 * The menu's last result is kept in a function-local static and passed back as the menu's starting
 * item on the next call.
 */
#include "datadialog/data_entry.h"

#include <array>
#include <cmath>
#include <string>

#include "datadialog/memo.h"
#include "format/sjis.h"
#include "format/text.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/text_screen.h"
#include "plotdev/plot_setup.h"
#include "platform/screen_layout.h"
#include "ui/screen_helpers.h"

namespace tonark {
namespace {

// Each mode-menu item is padded to this many bytes so that the three entries line up in the panel.
constexpr int kMenuItemBytes = 17;
constexpr int kModeMenuFirstRow = 15;
constexpr int kModeMenuLastRow = 17;
constexpr int kHeadingBytes = 60;
constexpr int kFileNameColumn = 64;
constexpr int kDiscardQuestionColumn = 34;

// Built once on the first call and kept afterwards. Its order follows ExposureMode, so the menu's
// result can be passed on directly as the mode.
const std::array<std::string, 3>& ModeMenuItems() {
  static const std::array<std::string, 3> items = {
      PadText(TONARK_SJIS(" 露光量比√2倍"), kMenuItemBytes),
      PadText(TONARK_SJIS(" 露光量比 2 倍"), kMenuItemBytes),
      PadText(TONARK_SJIS(" 任意露光量"), kMenuItemBytes),
  };
  return items;
}

void ShowTableHeadings() {
  // A rule of 48 dashes indented by 6 blanks. It is drawn above and below the column titles, on
  // rows 2 and 4.
  const std::string separator = PadText(std::string(6, ' ') + std::string(48, '-'), kHeadingBytes);
  const std::string heading =
      PadText(std::string(8, ' ') + TONARK_SJIS("番号  比露光量[J/㎡]  露光量対数    写真濃度"),
              kHeadingBytes);
  PutText(2, 1, separator, kWhite, 0);
  PutText(3, 1, heading, kWhite, 0);
  PutText(4, 1, separator, kWhite, 0);
}

// Empties the data set for a new measurement set with the chosen layout.
void StartNewDataSet(int mode, PointColumn exposures, PointColumn densities, int& pointCount,
                     ModelParameters& parameters, double& fogDensity, Memo& memo,
                     FileName& fileName) {
  fileName.Assign("");
  for (MemoLine& line : memo) line.Assign("");
  fogDensity = 0.0;
  pointCount = 0;
  // GenerateExposures also zeroes every density and clears the parameters, so with pointCount at 0
  // the table opens empty on the new layout.
  GenerateExposures(mode, exposures, densities, parameters);
}

// The memo is part of the data: a changed memo or fog density marks the
// data set modified as soon as its field is left, so that it is not dropped
// without a question (a window closed over the form asks too).
int EditMemoMarked(Memo& memo, double& fogDensity, int& modified) {
  return EditMemo(memo, fogDensity, &modified);
}

}  // namespace

bool ConfirmDiscard() {
  ClearArea(kMessageArea);
  PutText(kMessageRow, 1, TONARK_SJIS("記録していないデータを消去します"), kYellow, 0);
  // Any answer but 'Y' keeps the data, including the preset 'N'.
  const int answer = AskYesNo(kMessageRow, kDiscardQuestionColumn, 'N');
  ClearArea(kMessageArea);
  return answer == 'Y';
}

DataEntryState& DataEntry() {
  // Created on first use and shared by every caller until ResetDataEntryState replaces it with
  // defaults.
  static DataEntryState state;
  return state;
}

void ResetDataEntryState() { DataEntry() = DataEntryState{}; }

void GenerateExposures(int mode, PointColumn exposures, PointColumn densities,
                       ModelParameters& parameters) {
  // The ratio is the single-precision square root of 2, 1.41421354, as the
  // program has always generated it; the powers are taken in double.
  const double root2 = static_cast<double>(std::sqrt(2.0F));
  for (int i = 1; i <= kMaxPairs; ++i) {
    double exposure = 0.0;
    // The i + 1 makes the first exposure 2 rather than 1.41. For example, i = 1 gives root2^2 ≈
    // 2.00 and i = 2 gives about 2.83.
    if (mode == kExposureRatioRoot2) exposure = std::pow(root2, i + 1);
    // ldexp(1, i) is exactly 2^i. For kExposureTyped neither branch runs, so every slot stays 0
    // for the user to type.
    if (mode == kExposureRatio2) exposure = std::ldexp(1.0, i);
    exposures[static_cast<std::size_t>(i - 1)] = exposure;
    densities[static_cast<std::size_t>(i - 1)] = 0.0;
  }
  ClearParameters(parameters);
}

void NewDataEntry(std::string_view helpPath, PointColumn exposures, PointColumn densities,
                  int& pointCount, ModelParameters& parameters, double& fogDensity, Memo& memo,
                  int& modified, FileName& fileName) {
  PutText(kMessageRow, 1, TONARK_SJIS("[ESC]戻る"), kWhite, 0);
  DrawMenuPanel(kModeMenuFirstRow, kModeMenuLastRow, PanelStyle::kFramed);
  int& selection = DataEntry().exposureModeSelection;
  // The help key does not end the choice: the menu is shown again until another result comes.
  do {
    selection = SelectMenuItem(kModeMenuFirstRow, kModeMenuLastRow, 3, MenuKeys::kArrowsAndDigits,
                               ModeMenuItems(), selection);
  } while (selection == kKeyHelp);

  // Short-circuits: ESC skips both checks, and ConfirmDiscard is asked only when HoldsUnsavedWork
  // reports unsaved work.
  if (selection != kKeyEsc &&
      (!HoldsUnsavedWork(modified, pointCount, memo, fogDensity, parameters) ||
       ConfirmDiscard())) {
    ShowWorkPage();
    StartNewDataSet(selection, exposures, densities, pointCount, parameters, fogDensity, memo,
                    fileName);
    // Blanks the file-name field on the top row, since the emptied set has no name yet.
    PutText(1, kFileNameColumn, std::string(kFileNameBytes, ' '), kWhite, 0);
    // ESC from the memo form skips the table, but memo changes made so far stay and have already
    // set modified.
    if (EditMemoMarked(memo, fogDensity, modified) != kKeyEsc) {
      ClearArea(kWorkArea);
      EditMeasurements(helpPath, exposures, densities, pointCount, parameters, modified);
    }
  }
  // Reached on every path, including ESC and a refused discard, so the panel and message row are
  // cleared each time.
  DrawMenuPanel(kModeMenuFirstRow, kModeMenuLastRow, PanelStyle::kClear);
  ClearArea(kMessageArea);
}

void EditData(std::string_view helpPath, PointColumn exposures, PointColumn densities,
              int& pointCount, ModelParameters& parameters, double& fogDensity, Memo& memo,
              int& modified) {
  if (EditMemoMarked(memo, fogDensity, modified) != kKeyEsc) {
    ClearArea(kWorkArea);
    EditMeasurements(helpPath, exposures, densities, pointCount, parameters, modified);
  }
  ClearArea(kMessageArea);
}

void EditMeasurements(std::string_view helpPath, PointColumn exposures, PointColumn densities,
                      int& pointCount, ModelParameters& parameters, int& modified) {
  ShowWorkPage();
  // The caller's window is saved because the table is confined to rows 5..18, columns 1..61, and
  // the caller's window must come back afterwards.
  const TextWindow saved = GetTextWindow();
  SetTextWindow(5, 18, 1, 61);
  ShowTableHeadings();
  // A nonzero result means the table changed. The pairs are then re-sorted and the old fit is
  // dropped, since it no longer matches them. An unchanged table keeps its parameters.
  if (EditTable(helpPath, exposures, densities, pointCount, &modified) != 0) {
    SortPointsByExposure(pointCount, exposures, densities);
    ClearParameters(parameters);
  }
  SetTextWindow(saved.top, saved.bottom, saved.left, saved.right);
}

}  // namespace tonark
