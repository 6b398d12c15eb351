// The numeric settings: the two reference densities of the average
// gradient, the reference density of the sensitivity, the plot character
// size. Each is a bracketed F5.2 field beside its label in the side panel;
// a typed value is stored when its field is left with RET, an arrow or TAB,
// and ESC leaves the dialogue with the field being edited as it was.
#include <cmath>

#include "format/sjis.h"
#include "platform/keyboard.h"
#include "platform/sound_clock.h"
#include "platform/text_screen.h"
#include "platform/screen_layout.h"
#include "settings/settings_menu.h"
#include "ui/field_editor.h"
#include "ui/screen_helpers.h"

namespace tonark {
namespace {

constexpr std::string_view kDescriptor = "(F5.2)";
constexpr int kLabelColumn = 63;
constexpr int kDensityField = 69;
constexpr int kDensityLabelLast = 67;
constexpr int kCharacterSizeField = 73;
constexpr int kCharacterSizeLabelLast = 70;
constexpr int kRefusedBeep_ms = 1500;

void ShowCancelHint() { PutText(kMessageRow, 1, TONARK_SJIS("[ESC]設定中止"), kWhite, 0); }

void MarkLabel(int row, int lastColumn, bool editing) {
  SetAttributeArea(row, row, kLabelColumn, lastColumn, 0, editing ? 1 : 0, 0, 0, kWhite);
}

bool MovesBetweenFields(int key) { return key == kKeyUp || key == kKeyDown; }

void EndNumberDialogue(int firstRow, int lastRow) {
  DrawMenuPanel(firstRow, lastRow, 0);
  ClearArea(kMessageArea);
}

// A value the settings cannot hold (settings_record.h) goes back to what it
// was, with a message; false then, and the field is edited again. Only what
// the settings file can hold is ever stored.
template <typename Number>
bool KeptUsable(Number& value, Number old, bool usable, int row, int column) {
  if (usable) return true;
  value = old;
  ShowNumber(row, column, kDescriptor, value, kWhite, 0);
  PutText(kMessageRow, 1, TONARK_SJIS("定義不可能な値です."), kRed, 0);
  Beep(kRefusedBeep_ms);
  ClearArea(kMessageArea);
  ShowCancelHint();
  return false;
}

// The value as TONARK.DEF keeps it, to two decimals.
double AsFiled(double value) { return std::round(value * 100.0) / 100.0; }

// Edits one reference density until it is usable or the field is left
// without storing; the key that left it.
int EditReferenceDensity(int row, double& density) {
  for (;;) {
    const double old = density;
    bool typed = false;
    const int key = EditRealField(row, kDensityField, density, kDescriptor, &typed,
                                  TypedOnLeave::kCommitMoves);
    if ((key != kKeyRet && !typed) ||
        KeptUsable(density, old, ReferenceDensityUsable(AsFiled(density)), row, kDensityField)) {
      return key;
    }
  }
}

}  // namespace

void EditAverageGradientDensities(double& density1, double& density2) {
  constexpr int kRow1 = 16;
  constexpr int kRow2 = 17;
  ShowCancelHint();
  DrawMenuPanel(kRow1, kRow2, 1);
  PutText(kRow1, kLabelColumn, TONARK_SJIS("濃度1[     ]+Dmin"), kWhite, 0);
  PutText(kRow2, kLabelColumn, TONARK_SJIS("濃度2[     ]+Dmin"), kWhite, 0);
  ShowNumber(kRow2, kDensityField, kDescriptor, density2, kWhite, 0);
  for (;;) {
    MarkLabel(kRow1, kDensityLabelLast, true);
    int key = EditReferenceDensity(kRow1, density1);
    MarkLabel(kRow1, kDensityLabelLast, false);
    if (key == kKeyEsc) break;
    MarkLabel(kRow2, kDensityLabelLast, true);
    key = EditReferenceDensity(kRow2, density2);
    MarkLabel(kRow2, kDensityLabelLast, false);
    if (!MovesBetweenFields(key)) break;
  }
  EndNumberDialogue(kRow1, kRow2);
}

void EditSensitivityDensity(double& density) {
  constexpr int kRow = 17;
  ShowCancelHint();
  DrawMenuPanel(kRow, kRow, 1);
  PutText(kRow, kLabelColumn, TONARK_SJIS("濃度 [     ]+Dmin"), kWhite, 0);
  MarkLabel(kRow, kDensityLabelLast, true);
  while (MovesBetweenFields(EditReferenceDensity(kRow, density))) {
  }
  EndNumberDialogue(kRow, kRow);
}

void EditCharacterSize(float& size) {
  constexpr int kRow = 17;
  ShowCancelHint();
  DrawMenuPanel(kRow, kRow, 1);
  PutText(kRow, kLabelColumn, TONARK_SJIS("文字ｻｲｽﾞ [     ]"), kWhite, 0);
  MarkLabel(kRow, kCharacterSizeLabelLast, true);
  for (;;) {
    const float old = size;
    bool typed = false;
    const int key = EditSingleField(kRow, kCharacterSizeField, size, kDescriptor, &typed,
                                    TypedOnLeave::kCommitMoves);
    // Texts of no size, or turned inside out, would leave the plots without
    // their numbers and legends; larger than a tenth of the drawing they
    // would run off the paper.
    if ((key == kKeyRet || typed) &&
        !KeptUsable(size, old, CharacterSizeUsable(AsFiled(size)), kRow, kCharacterSizeField)) {
      continue;
    }
    if (MovesBetweenFields(key)) continue;
    break;
  }
  EndNumberDialogue(kRow, kRow);
}

}  // namespace tonark
