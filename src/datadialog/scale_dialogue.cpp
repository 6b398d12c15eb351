#include "datadialog/scale_dialogue.h"

#include <string>

#include "ui/field_editor.h"
#include "format/sjis.h"
#include "model/exposure_scaling.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/sound_clock.h"
#include "platform/text_screen.h"
#include "platform/screen_layout.h"
#include "ui/screen_helpers.h"

namespace tonark {
namespace {

constexpr int kPanelRow = 17;
constexpr int kMultipleColumn = 73;
constexpr int kMessageBeep_ms = 1500;

}  // namespace

ScaleDialogueState& ScaleDialogue() {
  static ScaleDialogueState state;
  return state;
}

void ResetScaleDialogueState() { ScaleDialogue() = ScaleDialogueState{}; }

void ScaleExposures(std::span<double, kMaxPairs> exposures, ModelParameters& parameters,
                    int& modified) {
  DrawMenuPanel(kPanelRow, kPanelRow, PanelStyle::kFramed);
  PutText(kPanelRow, kPanelFirstColumn, TONARK_SJIS(" 倍数値  [      ]"), kWhite, 0);
  SetAttributeArea(kPanelRow, kPanelRow, 63, 70, 0, 1, 0, 0, kWhite);

  double& multiple = ScaleDialogue().exposureMultiple;
  // Data as loaded or saved are the reference of the multiple.
  if (modified == 0) multiple = 1.0;
  const double old = multiple;
  for (;;) {
    PutText(kMessageRow, 1, TONARK_SJIS("[ESC]戻る"), kWhite, 0);
    // A multiple typed and left with an arrow or TAB is taken as RET
    // takes it; the arrows alone keep the dialogue on its one field.
    bool typed = false;
    const int key = EditRealField(kPanelRow, kMultipleColumn, multiple, "(F6.3)", &typed,
                                  TypedOnLeave::kCommitMoves);
    if (key == kKeyEsc) break;
    if (key != kKeyRet && !typed) continue;
    if (!(multiple > 0.0)) {
      // The editor has stored the refused value; the multiple in force
      // stays, so that no later scaling divides by it.
      multiple = old;
      PutText(kMessageRow, 1, TONARK_SJIS("定義不可能な値です."), kRed, 0);
      Beep(kMessageBeep_ms);
      ClearArea(kMessageArea);
      continue;
    }
    const ExposureScaling scaling = RescaleExposures(exposures, parameters, old, multiple);
    if (scaling.status == kScalingRefused) {
      // The data stay as they were, and so does the multiple in force: the
      // next scaling must divide by the multiple the data really carry.
      multiple = old;
      PutText(kMessageRow, 1, TONARK_SJIS("この倍数では露光量が範囲を超えます."), kRed, 0);
      Beep(kMessageBeep_ms);
      ClearArea(kMessageArea);
      continue;
    }
    if (scaling.changed) modified = 1;
    break;
  }
  ClearArea(kMessageArea);
}

}  // namespace tonark
