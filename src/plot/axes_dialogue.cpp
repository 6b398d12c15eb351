// The range dialogue of the axes, in the side panel beside the plot.
#include <array>
#include <string>

#include "ui/field_editor.h"
#include "format/number_text.h"
#include "format/screen_language.h"
#include "format/sjis.h"
#include "plot/axes.h"
#include "platform/hard_copy_hook.h"
#include "platform/keyboard.h"
#include "platform/sound_clock.h"
#include "platform/text_screen.h"
#include "plotdev/plot_state.h"
#include "ui/screen_helpers.h"

namespace tonark {
namespace {

constexpr int kP = kPanelFirstColumn;
constexpr int kHeadingRow = 12;
constexpr int kFirstFieldRow = 13;
constexpr int kEndRow = 17;
constexpr int kFieldColumn = 71;  // P + 8
constexpr int kShownBytes = 8;
constexpr int kMessageBeep_ms = 1500;

enum Navigation : int { kNavOther = 0, kNavRet = 1, kNavEsc = 2, kNavUp = 3, kNavDown = 4 };

void ShowHeading() { PutText(kHeadingRow, kP, TONARK_SJIS(" 座標軸新規作成  "), kWhite, 0); }

// The end item: reversed while it waits for its key.
int WaitOnEndItem() {
  for (;;) {
    SetAttributeArea(kEndRow, kEndRow, kP, kP + 6, 0, 1, 0, 0, kWhite);
    const KeyRead key = ReadKey();
    SetAttributeArea(kEndRow, kEndRow, kP, kP + 6, 0, 0, 0, 0, kWhite);
    if (key.kind != kKindSpecial) continue;
    if (key.code == kKeyCopy) {
      HardCopy();
      continue;
    }
    if (key.code == kKeyRet || key.code == kKeyUp || key.code == kKeyDown || key.code == kKeyEsc) {
      return key.code;
    }
  }
}

}  // namespace

std::string ShowAxisValue(int row, int column, float value) {
  int decimals = MeasureDecimals(value).decimals;
  if (decimals == 0) decimals = 1;
  const std::string descriptor = "(F8." + std::to_string(decimals) + ")";
  const std::string text = FormatNumberText(value, descriptor, 15);
  PutText(row, column, std::string_view(text).substr(0, kShownBytes), kWhite, 0);
  return descriptor;
}

int EditAxisValue(int row, float& value, std::string& descriptor) {
  SetAttributeArea(row, row, kP, kP + 6, 0, 1, 0, 0, kWhite);
  // A limit typed and left with an arrow is taken as RET takes it.
  const int key =
      EditSingleField(row, kFieldColumn, value, descriptor, nullptr, TypedOnLeave::kCommitMoves);
  descriptor = ShowAxisValue(row, kP + 8, value);
  SetAttributeArea(row, row, kP, kP + 6, 0, 0, 0, 0, kWhite);
  switch (key) {
    case kKeyRet:
      return kNavRet;
    case kKeyEsc:
      return kNavEsc;
    case kKeyUp:
      return kNavUp;
    case kKeyDown:
      return kNavDown;
    default:
      return kNavOther;
  }
}

namespace {

// The dialogue's working values: the four limits and the descriptor each is
// shown with. The range itself changes only at the end.
class RangeDialogue {
 public:
  explicit RangeDialogue(const AxisRange& range)
      : values_{range.xLeft, range.xRight, range.yBottom, range.yTop} {}

  void ShowPanel() {
    DrawMenuPanel(kHeadingRow, kEndRow, PanelStyle::kTitled);
    const char* labels[] = {"X軸左端", "X軸右端", "Y軸下端", "Y軸上端"};
    for (int k = 0; k < 4; ++k) {
      PutText(kFirstFieldRow + k, kP, ScreenText(labels[k]), kWhite, 0);
      PutText(kFirstFieldRow + k, kP + 7, "[        ]", kWhite, 0);
    }
    PutText(kEndRow, kP, TONARK_SJIS("終   了"), kWhite, 0);
    for (std::size_t k = 0; k < 4; ++k) {
      descriptors_[k] = ShowAxisValue(kFirstFieldRow + static_cast<int>(k), kP + 8, values_[k]);
    }
  }

  // The heading; with axes on the sheet (answer not 0) first the question
  // whether to make new ones. RET to go on, else ESC or 'N'.
  static int Heading(int answer) {
    if (answer != kAnswerNone) {
      PutText(kHeadingRow, kP, TONARK_SJIS("新規作成 "), kWhite, 0);
      const int yesNo = AskYesNo(kHeadingRow, kP + 9, answer);
      if (yesNo == kKeyEsc) return kKeyEsc;
      if (yesNo == 'N' || yesNo == 'n') return kAnswerNo;
    }
    ShowHeading();
    return kKeyRet;
  }

  // The four fields and the end item (field 4), from the first field on,
  // until RET on the end item (RET) or ESC anywhere (ESC).
  int Fields() {
    int field = 0;
    for (;;) {
      if (field == 4) {
        const int key = WaitOnEndItem();
        if (key == kKeyRet || key == kKeyEsc) return key;
        field = key == kKeyUp ? 3 : 0;
        continue;
      }
      const std::size_t f = static_cast<std::size_t>(field);
      const int nav = EditAxisValue(kFirstFieldRow + field, values_[f], descriptors_[f]);
      if (nav == kNavEsc) return kKeyEsc;
      if (nav == kNavRet || nav == kNavDown) ++field;
      if (nav == kNavUp) field = field == 0 ? 4 : field - 1;
    }
  }

  // Equal limits would leave no room for a diagram.
  bool Usable() const { return values_[0] != values_[1] && values_[2] != values_[3]; }

  static void Refuse() {
    PutText(kMessageRow, kP, TONARK_SJIS("座標設定値・不適当"), kRed, 0);
    Beep(kMessageBeep_ms);
    PutText(kMessageRow, kP, std::string(18, ' '), kWhite, 0);
  }

  AxisRange Range() const { return {values_[0], values_[1], values_[2], values_[3]}; }

 private:
  std::array<float, 4> values_;
  std::array<std::string, 4> descriptors_;
};

}  // namespace

int EditAxisRanges(AxisRange& range, int answer, RangeCheck usable) {
  RangeDialogue dialogue(range);
  dialogue.ShowPanel();
  // Refused limits start the dialogue again as it began: with the question
  // only when it asked it, that is when there are axes to keep.
  const int asked = answer;
  for (;;) {
    answer = RangeDialogue::Heading(answer);
    if (answer == kKeyRet) answer = dialogue.Fields();
    if (answer != kKeyRet) break;
    if (dialogue.Usable() && (usable == nullptr || usable(dialogue.Range()))) {
      range = dialogue.Range();
      break;
    }
    RangeDialogue::Refuse();
    answer = asked;
  }
  DrawMenuPanel(kHeadingRow, kEndRow, PanelStyle::kClear);
  return answer;
}

}  // namespace tonark
