// The numeric settings: the two reference densities of the average
// gradient, the reference density of the sensitivity, the plot character
// size. Each is a bracketed F5.2 field beside its label in the side panel;
// a typed value is stored when its field is left with RET, an arrow or TAB,
// and ESC leaves the dialogue with the field being edited as it was.
#include "format/sjis.h"
#include "platform/keyboard.h"
#include "platform/sound_clock.h"
#include "platform/text_screen.h"
#include "plotdev/plot_state.h"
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

int EditDensity(int row, double& density) {
  return EditRealField(row, kDensityField, density, kDescriptor, nullptr,
                       TypedOnLeave::kCommitMoves);
}

void EndNumberDialogue(int firstRow, int lastRow) {
  DrawMenuPanel(firstRow, lastRow, 0);
  ClearArea(kMessageArea);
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
    int key = EditDensity(kRow1, density1);
    MarkLabel(kRow1, kDensityLabelLast, false);
    if (key == kKeyEsc) break;
    MarkLabel(kRow2, kDensityLabelLast, true);
    key = EditDensity(kRow2, density2);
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
  while (MovesBetweenFields(EditDensity(kRow, density))) {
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
    // their numbers and legends.
    if ((key == kKeyRet || typed) && !(size > 0.0f)) {
      size = old;
      ShowNumber(kRow, kCharacterSizeField, kDescriptor, size, kWhite, 0);
      PutText(kMessageRow, 1, TONARK_SJIS("定義不可能な値です."), kRed, 0);
      Beep(kRefusedBeep_ms);
      ClearArea(kMessageArea);
      ShowCancelHint();
      continue;
    }
    if (MovesBetweenFields(key)) continue;
    break;
  }
  EndNumberDialogue(kRow, kRow);
}

}  // namespace tonark
