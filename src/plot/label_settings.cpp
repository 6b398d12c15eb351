// The settings panel of the label dialogue (HELP while placing): arrow or
// text mode, the pens of arrows and texts, the character height, the text
// direction and the reference position of the texts.
#include <array>
#include <cmath>
#include <string>

#include "dataset/settings_record.h"
#include "format/number_text.h"
#include "format/screen_language.h"
#include "format/sjis.h"
#include "platform/graphics.h"
#include "platform/hard_copy_hook.h"
#include "platform/keyboard.h"
#include "platform/sound_clock.h"
#include "platform/text_screen.h"
#include "plot/curves.h"
#include "plot/label_dialogue.h"
#include "plotdev/plot_coordinates.h"
#include "plotdev/plot_pen.h"
#include "plotdev/plot_state.h"
#include "plotdev/plot_text.h"
#include "ui/field_editor.h"
#include "ui/screen_helpers.h"

namespace tonark {
namespace {

constexpr int kP = kPanelFirstColumn;
constexpr int kHeadingRow = 10;
constexpr int kFirstItemRow = 11;
constexpr int kLastRow = 17;
constexpr int kItems = 7;
constexpr int kLabelLastColumn = 72;  // labels 10 bytes from column 63
constexpr int kValueColumn = 73;      // values 7 bytes
constexpr int kNumberColumn = 74;     // the number inside "[" ... "]"
constexpr int kRefusedHeightBeep_ms = 1500;

enum SettingsItem : int {
  kArrowModeItem = 1,
  kArrowPenItem = 2,
  kTextPenItem = 3,
  kHeightItem = 4,
  kAngleItem = 5,
  kOriginItem = 6,
  kEndItem = 7,
};

int Highlight() { return Layout().highlightColour; }

void ShowPlain(int row, int colour) {
  SetAttributeArea(row, row, kP, kLabelLastColumn, 0, 0, 0, 0, colour);
}
void ShowReversed(int row) { SetAttributeArea(row, row, kP, kLabelLastColumn, 0, 1, 0, 0, kWhite); }

// "[" + the value as F5.1 + "]".
std::string Bracketed(float value) { return "[" + FormatNumberText(value, "(F5.1)", 5) + "]"; }
// One blank, the value as I5, a blank to fill the 7 bytes.
std::string Numbered(int value) { return " " + FormatNumberText(value, "(I5)", 5) + " "; }

// The value field of the height or the angle, edited in place until UP or
// DOWN: RET keeps the typed value, ESC the old one. Returns UP or DOWN.
int EditCharacterNumber(int item) {
  const int row = kHeadingRow + item;
  ShowReversed(row);
  int key = 0;
  for (;;) {
    float value = item == kHeightItem ? Plot().charHeight : Plot().charAngle;
    key = EditSingleField(row, kNumberColumn, value, "(F5.1)", nullptr,
                          TypedOnLeave::kCommitMoves);
    if (item == kHeightItem) {
      // A height has no sign: a typed -2.5 is taken as 2.5. Texts of no
      // height, or taller than a tenth of the drawing, cannot be drawn on
      // the paper: the height stays as it was.
      if (!CharacterSizeUsable(std::fabs(value))) {
        PutText(row, kValueColumn, Bracketed(Plot().charHeight), kWhite, 0);
        PutText(kMessageRow, 1, TONARK_SJIS("定義不可能な値です."), kRed, 0);
        Beep(kRefusedHeightBeep_ms);
        ClearArea(kMessageArea);
        continue;  // the field again, whichever key left it
      }
      SetCharHeight(std::fabs(value));
      value = Plot().charHeight;
    } else {
      SetCharAngle(value);
    }
    PutText(row, kValueColumn, Bracketed(value), kWhite, 0);
    if (key == kKeyUp || key == kKeyDown) break;
  }
  ShowPlain(row, Highlight());
  return key;
}

// A pen for arrows or texts, from the pen choice of the curves.
void ChoosePen(int& pen) {
  DrawMenuPanel(kHeadingRow, kLastRow, PanelStyle::kClear);
  SelectPen(pen);
  if (const std::optional<int> choice = SelectCurvePen(pen)) pen = *choice;
  DrawMenuPanel(kHeadingRow, kLastRow, PanelStyle::kClear);
}

}  // namespace

void ShowLabelSettings(const LabelDialogueSettings& settings) {
  const PlotState& s = Plot();
  DrawMenuPanel(kHeadingRow, kLastRow, PanelStyle::kTitled);
  PutText(kHeadingRow, kP, TONARK_SJIS(" ラベル用設定値  "), kWhite, 0);
  static const std::array<std::string, kItems> labels = {
      TONARK_SJIS(" 矢印有無 "), TONARK_SJIS(" 矢印ﾍﾟﾝ  "), TONARK_SJIS(" 文字ﾍﾟﾝ  "), TONARK_SJIS(" 文字ｻｲｽﾞ "),
      TONARK_SJIS(" ﾗﾍﾞﾙ方向 "), TONARK_SJIS(" 基準位置 "), TONARK_SJIS(" 設定終了 "),
  };
  for (int k = 0; k < kItems; ++k) {
    PutText(kFirstItemRow + k, kP, labels[static_cast<std::size_t>(k)], Layout().highlightColour, 0);
  }
  const std::string mode = "   " + ScreenText(settings.arrowMode == 1 ? " 有" : " 無") + " ";
  const std::array<std::string, 6> values = {
      mode,
      Numbered(settings.arrowPen),
      Numbered(settings.textPen),
      Bracketed(s.charHeight),
      Bracketed(s.charAngle),
      Numbered(s.charOrigin),
  };
  for (int k = 0; k < 6; ++k) {
    PutText(kFirstItemRow + k, kValueColumn, values[static_cast<std::size_t>(k)], kWhite, 0);
  }
}

int SelectSettingsItem(int count, int& selection, int firstRow, int firstColumn, int lastColumn,
                       int colour) {
  const int shown = selection;
  const int shownRow = firstRow + shown - 1;
  SetAttributeArea(shownRow, shownRow, firstColumn, lastColumn, 0, 1, 0, 0, kWhite);
  int key = 0;
  while (key == 0) {
    const KeyRead read = ReadKey();
    if (read.kind == kKindChar && read.code >= '1' && read.code < '1' + count) {
      selection = read.code - '0';
      key = kKeyRet;
    } else if (read.kind != kKindSpecial) {
      FlushKeys();
    } else if (read.code == kKeyUp) {
      selection = selection <= 1 ? count : selection - 1;
      key = kKeyUp;
    } else if (read.code == kKeyDown) {
      selection = selection >= count ? 1 : selection + 1;
      key = kKeyDown;
    } else if (read.code == kKeyEsc) {
      selection = count;
      key = kKeyEsc;
    } else if (read.code == kKeyRet) {
      key = kKeyRet;
    } else if (HardCopyOnCopy(read.code)) {
      key = kKeyCopy;
    } else {
      FlushKeys();
    }
  }
  // The item chosen with RET stays marked while it is acted on.
  if (key != kKeyRet || selection != shown) {
    SetAttributeArea(shownRow, shownRow, firstColumn, lastColumn, 0, 0, 0, 0, colour);
  }
  return key;
}

void EditLabelSettings(LabelDialogueSettings& settings) {
  ClearArea(kMessageArea);
  int selection = kEndItem;
  for (;;) {
    ShowLabelSettings(settings);
    const int key =
        SelectSettingsItem(kItems, selection, kFirstItemRow, kP, kLabelLastColumn, Highlight());
    // The bar on the height or the direction edits the number at once,
    // until UP or DOWN leaves the two fields.
    if (selection == kHeightItem || selection == kAngleItem) {
      while (selection == kHeightItem || selection == kAngleItem) {
        selection += EditCharacterNumber(selection) == kKeyUp ? -1 : 1;
      }
      continue;
    }
    if (key != kKeyRet) continue;
    switch (selection) {
      case kEndItem:
        ShowPlain(kLastRow, Highlight());
        return;
      case kArrowModeItem:
        settings.arrowMode = settings.arrowMode == 1 ? 0 : 1;
        break;
      case kArrowPenItem:
        ChoosePen(settings.arrowPen);
        break;
      case kTextPenItem:
        ChoosePen(settings.textPen);
        break;
      case kOriginItem: {
        DrawMenuPanel(kHeadingRow, kLastRow, PanelStyle::kClear);
        SelectPen(settings.textPen);
        const int choice = ChooseReferencePosition(Plot().charOrigin);
        if (choice != kKeyEsc) SetCharOrigin(choice);
        DrawMenuPanel(kHeadingRow, kLastRow, PanelStyle::kClear);
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace tonark
