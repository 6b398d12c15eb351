// The side panel, the main text window, the message row and the status line.
#include <algorithm>
#include <string>

#include "format/text.h"
#include "platform/graphics.h"
#include "platform/text_screen.h"
#include "platform/screen_layout.h"
#include "ui/screen_helpers.h"

namespace tonark {
namespace {

const std::string kPanelBlanks(kPanelWidth, ' ');

// The graphics settings a helper changes while it draws on both pages, put
// back afterwards so that the plot in progress is not disturbed.
class GraphicsSettingsGuard {
 public:
  GraphicsSettingsGuard() : viewPort_(GetViewPort()), point_(GetCurrentPoint()) {}
  ~GraphicsSettingsGuard() {
    KeptGraphics().RestorePagesAndPen();
    SetViewPort(viewPort_.x1, viewPort_.x2, viewPort_.y1, viewPort_.y2);
    MoveTo(point_.x, point_.y);
  }
  GraphicsSettingsGuard(const GraphicsSettingsGuard&) = delete;
  GraphicsSettingsGuard& operator=(const GraphicsSettingsGuard&) = delete;

 private:
  ViewPort viewPort_;
  GraphicsPoint point_;
};

// Runs draw on page 1 and then on page 2, the whole screen as clip area.
template <typename Draw>
void OnBothPages(Draw draw) {
  for (int page = 1; page <= 2; ++page) {
    SetGraphicsPages(page, KeptGraphics().PictureShown() ? 1 : 2);
    SetViewPort(0, kScreenWidthDots - 1, 0, kScreenHeightDots - 1);
    draw();
  }
}

void ClearRect(int x1, int x2, int y1, int y2) {
  SetViewPort(x1, x2, y1, y2);
  ClearGraphics(2);
}

void ClearMessageRow() {
  TextWindow saved = GetTextWindow();
  SetTextWindow(kMessageRow, kMessageRow, 1, 80);
  TextControl(kClearWindow);
  SetTextWindow(saved.top, saved.bottom, saved.left, saved.right);
}

}  // namespace

void DrawMenuPanel(int firstRow, int lastRow, int style) {
  KeptGraphics().Ready();
  TextWindow savedWindow = GetTextWindow();
  {
    GraphicsSettingsGuard guard;
    const ScreenRect& side = kSideArea;
    const int top = 401 - kDotsPerTextRow * (firstRow - 1);
    const int bottom = 398 - kDotsPerTextRow * lastRow;
    OnBothPages([&] {
      SetDrawColour(kPanelFrameColour);
      SetLineStyle(kSolidLineStyle);
      if (style == 0) {
        ClearRect(side.x1, side.x2, bottom, top);
        return;
      }
      DrawBox(side.x1, side.x2, top, bottom);
      if (style < 0) {
        // A title line under the first row.
        MoveTo(side.x1, top - 21);
        LineTo(side.x2, top - 21);
      }
    });
  }
  if (style == 0) {
    for (int row = firstRow; row <= lastRow; ++row) {
      PutText(row, kPanelFirstColumn, kPanelBlanks, kWhite, 0);
    }
  }
  SetTextWindow(savedWindow.top, savedWindow.bottom, savedWindow.left, savedWindow.right);
}

void ClearMenuArea() {
  KeptGraphics().Ready();
  {
    GraphicsSettingsGuard guard;
    const ScreenRect& side = kSideArea;
    OnBothPages([&] { ClearRect(side.x1, side.x2, side.y1, side.y2); });
  }
  for (int row = 2; row <= 18; ++row) PutText(row, kPanelFirstColumn, kPanelBlanks, kWhite, 0);
  KeptGraphics().RestoreClip();
}

void ClearArea(int which) {
  KeptGraphics().Ready();
  const ScreenLayout& layout = Layout();
  // 3 is taken as 1, as the message row of the caller holds its hint.
  if (which == kWorkArea || which == 3) {
    if (KeptGraphics().PictureShown()) return;  // a plot is kept on the screen
    TextWindow saved = GetTextWindow();
    SetTextWindow(layout.textWindow[2], layout.textWindow[3], layout.textWindow[0],
                  layout.textWindow[1]);
    TextControl(kClearWindow);
    SetTextWindow(saved.top, saved.bottom, saved.left, saved.right);
    GraphicsSettingsGuard guard;
    const ScreenRect& a = kScreenArea;
    ClearRect(a.x1, a.x2, a.y1, a.y2);
  } else if (which == kMessageArea) {
    ClearMessageRow();
  }
}

void ShowStatusLine(std::string_view text, int colour, int attribute) {
  KeptGraphics().Ready();
  {
    GraphicsSettingsGuard guard;
    const ScreenRect& side = kSideArea;
    const int top = kScreenArea.y2 + 2;
    OnBothPages([&] {
      SetDrawColour(0);
      FillBox(side.x1, side.x2, top, 398);
    });
  }
  KeptGraphics().RestoreClip();
  PutText(1, kPanelFirstColumn, std::string(17, ' '), colour, attribute);
  int length = std::min(TrimmedLength(text), kPanelWidth);
  if (length > 0) {
    PutText(1, kPanelFirstColumn, text.substr(0, static_cast<std::size_t>(length)), colour,
            attribute);
  }
}

}  // namespace tonark
