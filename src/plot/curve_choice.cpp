// The pen and line-type choices of a curve, each in the side panel with a
// sample of its colour or line beside every item.
#include <array>
#include <optional>
#include <string>

#include "format/screen_language.h"
#include "format/sjis.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "plot/curves.h"
#include "plotdev/plot_coordinates.h"
#include "plotdev/plot_pen.h"
#include "plotdev/plot_state.h"
#include "ui/screen_helpers.h"

namespace tonark {
namespace {

constexpr int kPens = 7;
constexpr int kLineTypes = 5;
constexpr int kMenuColour = kWhite;

// The colour of a pen's sample: pen 1 white, pen n colour n - 1.
int SampleColour(int pen) { return pen == 1 || pen < 1 || pen > kPens ? 15 : pen - 1; }

// Draws beside the panel on the page in use, then puts back the plot's clip
// rectangle, colour and line style.
template <typename Draw>
void DrawSamples(Draw draw) {
  SetViewPort(0, 639, 0, 399);
  draw();
  RestorePlotClip();
  SetDrawColour(Plot().screenColour);
  SetLineStyle(Plot().screenLineStyle);
}

// The selector with the panel's text colour 7 for the time of the choice;
// HELP asks again.
int SelectInWhite(int firstRow, int lastRow, int count, const std::array<std::string, 7>& items,
                  int selection) {
  ScreenLayout& layout = Layout();
  const int saved = layout.highlightColour;
  layout.highlightColour = kMenuColour;
  int chosen = kKeyHelp;
  while (chosen == kKeyHelp) {
    chosen = SelectMenuItem(firstRow, lastRow, count, MenuKeys::kArrowsAndDigits,
                            std::span<const std::string>(items.data(), static_cast<std::size_t>(count)),
                            selection);
    selection = kKeyHelp;
  }
  layout.highlightColour = saved;
  return chosen;
}

// The item chosen; nothing for ESC.
std::optional<int> Chosen(int item) {
  if (item == kKeyEsc) return std::nullopt;
  return item;
}

}  // namespace

std::optional<int> SelectCurvePen(int pen) {
  DrawMenuPanel(10, 17, PanelStyle::kTitled);
  PutText(10, kPanelFirstColumn, TONARK_SJIS("   ペン選択"), kWhite, 0);
  std::array<std::string, 7> items;
  for (int n = 1; n <= kPens; ++n) {
    items[static_cast<std::size_t>(n - 1)] = " NO. " + std::to_string(n) + "  ";
  }
  DrawSamples([] {
    for (int n = 1; n <= kPens; ++n) {
      const int top = 193 - 20 * (n - 1);
      SetDrawColour(SampleColour(n));
      FillBox(575, 600, top - 8, top);
    }
  });
  const int chosen = SelectInWhite(11, 17, kPens, items, pen);
  if (chosen != kKeyEsc) SelectPen(chosen);
  DrawMenuPanel(10, 17, PanelStyle::kClear);
  RestorePlotClip();
  return Chosen(chosen);
}

std::optional<int> SelectCurveLineType(int lineType) {
  DrawMenuPanel(12, 17, PanelStyle::kTitled);
  PutText(12, kPanelFirstColumn, TONARK_SJIS(" 線種選択"), kWhite, 0);
  const char* names[] = {" 実   線 ", " 点   線 ", " 破   線 ", " 1点鎖線 ", " 2点鎖線 "};
  std::array<std::string, 7> items;
  for (int n = 0; n < kLineTypes; ++n) items[static_cast<std::size_t>(n)] = ScreenText(names[n]);
  const int pen = Plot().penNumber;
  DrawSamples([pen] {
    const int styles[] = {10, 3, 5, 7, 9};
    SetDrawColour(SampleColour(pen));
    for (int n = 0; n < kLineTypes; ++n) {
      const int y = 149 - 20 * n;
      SetLineStyle(styles[n]);
      MoveTo(570, y);
      LineTo(626, y);
    }
  });
  const int chosen = SelectInWhite(13, 17, kLineTypes, items, lineType);
  if (chosen != kKeyEsc) SelectLineType(chosen);
  SelectPen(pen);
  DrawMenuPanel(12, 17, PanelStyle::kClear);
  RestorePlotClip();
  return Chosen(chosen);
}

}  // namespace tonark
