// The label dialogue after each curve: texts placed with the crosshair, or
// arrows with a text at their tail, each drawn at once and kept in the
// label store, until ESC or until the store is full.
#include "plot/label_dialogue.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "format/sjis.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/sound_clock.h"
#include "platform/text_screen.h"
#include "plot/label_crosshair.h"
#include "plotdev/pick_point.h"
#include "plotdev/plot_coordinates.h"
#include "plotdev/plot_pen.h"
#include "plotdev/plot_state.h"
#include "plotdev/plot_text.h"
#include "ui/field_editor.h"
#include "ui/screen_helpers.h"

namespace tonark {
namespace {

constexpr int kTextColumn = 9;  // the text field on the message row
constexpr int kFullBeep_ms = 1500;

const std::string& TextBracket() {
  static const std::string bracket = "[" + std::string(kLabelTextBytes, ' ') + "]";
  return bracket;
}

void ShowHint(const std::string& hint) {
  ClearArea(kMessageArea);
  PutText(kMessageRow, 1, hint, kWhite, 0);
}

// The prompts of the two text fields: a label's and an arrow's.
void ShowLabelTextPrompt() {
  PutText(kMessageRow, 1, TONARK_SJIS("文字列"), kWhite, 0);
  PutText(kMessageRow, 8, TextBracket(), kWhite, 0);
}
void ShowArrowTextPrompt() {
  PutText(kMessageRow, 1, TONARK_SJIS("文字列 ") + TextBracket(), kWhite, 0);
}

// Types the text under the crosshair that stands at `cross`. RET stores,
// ESC cancels, RET on an empty field (0) leaves nothing; any other key
// shows the crosshair again and goes on with the text as typed. The
// crosshair is gone afterwards. Returns RET, ESC or 0.
template <typename Prompt>
int TypeLabelText(FixedText<kLabelTextBytes>& text, LabelCrosshair& cross, Prompt prompt) {
  for (;;) {
    prompt();
    const int key =
        EditField(kMessageRow, kTextColumn, text.span(), kLabelTextBytes,
                  FieldKind{FieldCharacters::kAscii}).key;
    ClearArea(kMessageArea);
    cross.Remove();
    if (key == kKeyRet || key == kKeyEsc || key == 0) return key;
    cross.Show();
  }
}

LabelEntry EntryNow(int kind, const LabelDialogueSettings& settings) {
  const PlotState& s = Plot();
  LabelEntry entry;
  entry.kind = kind;
  entry.height = s.charHeight;
  entry.angle = s.charAngle;
  entry.origin = s.charOrigin;
  entry.arrowPen = settings.arrowPen;
  entry.textPen = settings.textPen;
  return entry;
}

}  // namespace

PenPosition InsideCrosshairLimits(PenPosition p) {
  const DeviceRect& a = Plot().screenArea;
  const double scale = (a.y2 - a.y1) / 100.0;
  const auto limit = [&](float v, int low, int high) {
    return static_cast<float>(std::clamp(static_cast<double>(v), low / scale, high / scale));
  };
  // A NaN pen (never drawn) starts in the middle of the area.
  if (!(p.x == p.x)) p.x = static_cast<float>((a.x2 - a.x1) / 2 / scale);
  if (!(p.y == p.y)) p.y = 50;
  p.x = limit(p.x, kCrosshairMargin_dots, a.x2 - a.x1 - kCrosshairMargin_dots);
  p.y = limit(p.y, kCrosshairMargin_dots, a.y2 - a.y1 - kCrosshairMargin_dots);
  return p;
}

int EnterTextLabels(LabelStore& store, LabelDialogueSettings& settings, int& dialogueEntries,
                    int key) {
  settings.arrowMode = 0;
  PenPosition start = InsideCrosshairLimits(GetPenPosition());
  PenPosition p = start;
  for (;;) {
    if (store.entryCount >= kMaxLabelEntries) return kKeyEsc;
    if (key == kKeyEsc || settings.arrowMode == 1) return key;
    ShowHint(TONARK_SJIS("[RET]文字列入力 [ESC]終了 [HELP]変更"));
    p = InsideCrosshairLimits(p);
    key = PickPoint(p.x, p.y);
    if (key == kKeyRet) {
      // RET and HELP leave the crosshair standing at the point picked.
      LabelCrosshair cross = LabelCrosshair::Standing();
      ClearArea(kMessageArea);
      FixedText<kLabelTextBytes> text;
      if (TypeLabelText(text, cross, ShowLabelTextPrompt) != kKeyRet) continue;
      LabelEntry entry = EntryNow(kTextLabel, settings);
      entry.x = p.x;
      entry.y = p.y;
      entry.text = text;
      StoreLabelEntry(store, entry, dialogueEntries);
      SelectPen(settings.textPen);
      PlotMove(p.x, p.y);
      PlotText(text.view());
      // The next text starts on the next line, so that lines can be
      // entered one under the other.
      start = p = InsideCrosshairLimits(GetPenPosition());
    } else if (key == kKeyClr) {
      p = start;
    } else if (key == kKeyHelp) {
      LabelCrosshair cross = LabelCrosshair::Standing();
      EditLabelSettings(settings);
      cross.Remove();
    }
  }
}

int EnterArrows(LabelStore& store, LabelDialogueSettings& settings, int& dialogueEntries,
                int key) {
  settings.arrowMode = 1;
  for (;;) {
    if (store.entryCount >= kMaxLabelEntries) return kKeyEsc;
    if (key == kKeyEsc || settings.arrowMode == 0) return key;
    const ArrowPlacement arrow = PlaceArrow(Plot().charHeight, settings.arrowPen, settings.textPen);
    key = arrow.key;
    ShowLabelSettings(settings);
    if (key == kKeyHelp) {
      LabelCrosshair cross = LabelCrosshair::Standing();
      EditLabelSettings(settings);
      cross.Remove();
    } else if (key == kKeyRet) {
      // A crosshair where the text will start. It is shown after the
      // panel, which it may overlap beside a tail near the right edge.
      LabelCrosshair cross = LabelCrosshair::AtCurrentPoint();
      cross.Show();
      FixedText<kLabelTextBytes> text;
      const int typed = TypeLabelText(text, cross, ShowArrowTextPrompt);
      // ESC: the arrow stays on the screen but is not kept, so the
      // plotter does not draw it.
      if (typed == kKeyEsc) continue;
      LabelEntry entry = EntryNow(kArrowLabel, settings);
      entry.x = arrow.x1;
      entry.y = arrow.y1;
      entry.x2 = arrow.x2;
      entry.y2 = arrow.y2;
      if (typed == kKeyRet) entry.text = text;
      StoreLabelEntry(store, entry, dialogueEntries);
      if (typed == kKeyRet) {
        // At the pen position the arrow left beyond its tail.
        SelectPen(settings.textPen);
        PlotText(text.view());
      }
    }
  }
}

void LabelDialog(LabelStore& store, LabelDialogueSettings& settings) {
  if (store.entryCount < kMaxLabelEntries) {
    if (store.entryCount > 0) {
      const LabelEntry& last = store.entries[static_cast<std::size_t>(store.entryCount - 1)];
      SetCharHeight(last.height);
      SetCharAngle(last.angle);
      SetCharOrigin(last.origin);
    } else {
      SetCharAngle(0);
      SetCharOrigin(2);
    }
    ShowLabelSettings(settings);
  }
  int dialogueEntries = 0;
  int key = 0;
  do {
    if (settings.arrowMode != 1) key = EnterTextLabels(store, settings, dialogueEntries, key);
    if (settings.arrowMode == 1) key = EnterArrows(store, settings, dialogueEntries, key);
    ClearArea(kMessageArea);
  } while (key != kKeyEsc);
  if (store.entryCount >= kMaxLabelEntries) {
    PutText(kMessageRow, 1, TONARK_SJIS("これ以上の矢印線･文字列入力は不可能．"), kRed, 0);
    Beep(kFullBeep_ms);
  }
  EndLabelDialogue(store, dialogueEntries);
  ClearArea(kMessageArea);
}

}  // namespace tonark
