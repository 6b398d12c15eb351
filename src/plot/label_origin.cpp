// The reference-position chooser of the label settings: a cross in the side
// area stands for the point a text is placed at, a box of the text pen's
// colour for the text; the arrow keys move the box around the cross.
#include "format/number_text.h"
#include "format/sjis.h"
#include "platform/graphics.h"
#include "platform/hard_copy_hook.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "plot/label_dialogue.h"
#include "plotdev/plot_coordinates.h"
#include "plotdev/plot_pen.h"
#include "plotdev/plot_state.h"
#include "ui/screen_helpers.h"

namespace tonark {
namespace {

constexpr int kRow = 13;
constexpr int kNumberColumn = 77;
// The figure, in dots: the cross's horizontal line at y 98 between two
// lines of the panel's width at 138 and 58.
constexpr int kCrossY = 98;
constexpr int kUpperY = 138;
constexpr int kLowerY = 58;
constexpr int kBoxWidth = 50;
constexpr int kBoxHeight = 10;
constexpr int kPens = 7;

// The box is the colour of the pen's sample in the pen choice.
int BoxColour() {
  const int pen = Plot().penNumber;
  return pen <= 1 || pen > kPens ? 15 : pen - 1;
}

class OriginFigure {
 public:
  OriginFigure()
      : left_(Plot().sideArea.x1),
        right_(Plot().sideArea.x2),
        centre_(left_ + (right_ - left_) / 2) {}

  void Draw(int origin, int boxColour) const {
    SetDrawColour(15);
    SetLineStyle(kSolidLineStyle);
    MoveTo(left_, kCrossY);
    LineTo(right_, kCrossY);
    MoveTo(centre_, kUpperY);
    LineTo(centre_, kLowerY);
    MoveTo(left_, kUpperY);
    LineTo(right_, kUpperY);
    PutText(kRow, kNumberColumn, FormatNumberText(origin, "(I2)", 2), kWhite, 0);
    Box(origin, boxColour);
  }

  // Positions 1..3 put the text right of the point, 4..6 centre it, 7..9
  // put it left; 1, 4, 7 above the point, 2, 5, 8 across it, 3, 6, 9 below.
  void Box(int origin, int colour) const {
    const int column = (origin - 1) / 3;
    const int line = (origin - 1) % 3;
    const int x = column == 0 ? centre_ + 2 : column == 1 ? centre_ - 25 : centre_ - 52;
    const int y = line == 0 ? 100 : line == 1 ? 93 : 86;
    SetDrawColour(colour);
    FillBox(x, x + kBoxWidth, y, y + kBoxHeight);
  }

 private:
  int left_, right_, centre_;
};

// The position the key moves the box to; the box wraps at the ends.
int MovedOrigin(int origin, int key) {
  const int inGroup = (origin - 1) % 3;  // 0 first of its group of three
  switch (key) {
    case kKeyUp:
      return inGroup == 0 ? origin + 2 : origin - 1;
    case kKeyDown:
      return inGroup == 2 ? origin - 2 : origin + 1;
    case kKeyLeft:
      return origin >= 7 ? origin - 6 : origin + 3;
    case kKeyRight:
      return origin <= 3 ? origin + 6 : origin - 3;
    default:
      return origin;
  }
}

}  // namespace

int ChooseReferencePosition(int origin) {
  if (origin < 1 || origin > 9) origin = 1;  // drawn as 1 by the text, too
  const GraphicsPoint point = GetCurrentPoint();
  DrawMenuPanel(kRow, 17, PanelStyle::kFramed);
  const DeviceRect& side = Plot().sideArea;
  SetViewPort(side.x1, side.x2, side.y1, side.y2);
  PutText(kRow, kPanelFirstColumn, TONARK_SJIS(" 文字基準位置    "), kWhite, 0);
  const OriginFigure figure;
  const int colour = BoxColour();
  figure.Draw(origin, colour);
  int chosen = origin;
  for (;;) {
    const KeyRead read = ReadKey();
    if (read.kind != kKindSpecial) continue;
    if (read.code == kKeyRet || read.code == kKeyEsc) {
      DrawMenuPanel(kRow, 17, PanelStyle::kClear);
      chosen = read.code == kKeyRet ? origin : kKeyEsc;
      break;
    }
    if (HardCopyOnCopy(read.code)) {
      figure.Draw(origin, colour);
      continue;
    }
    const int moved = MovedOrigin(origin, read.code);
    if (moved == origin) continue;
    figure.Box(origin, 0);
    origin = moved;
    figure.Draw(origin, colour);
  }
  // The pen in force gets its colour back, the plot its clip and line.
  SelectPen(Plot().penNumber);
  SetLineStyle(Plot().screenLineStyle);
  RestorePlotClip();
  MoveTo(point.x, point.y);
  return chosen;
}

}  // namespace tonark
