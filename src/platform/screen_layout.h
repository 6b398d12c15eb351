// The layout of the 20-row screen that every menu and dialogue reads (the
// text rows, the main text window, the side panel's columns, the highlight
// colour of menu items, the plot and side areas in dots), and the graphics
// of the layer that draws on both pages (the plot layer), which the screen
// helpers make ready and put back around what they draw.
#pragma once

#include <array>

namespace tonark {

inline constexpr int kTextRows = 20;
inline constexpr int kMessageRow = 20;
inline constexpr int kDotsPerTextRow = 20;

// Rectangles in dots (or plotter units) are x1, x2, y1, y2.
struct ScreenRect {
  int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The plot area and the side area of the screen, in dots.
inline constexpr ScreenRect kScreenArea{0, 486, 39, 379};
inline constexpr ScreenRect kSideArea{489, 636, 39, 379};

struct ScreenLayout {
  std::array<int, 4> textWindow{1, 60, 2, 18};  // left, right, top, bottom
  int textRows = kTextRows;
  int columnWidth = 8;
  std::array<int, 2> panelColumns{63, 79};
  int highlightColour = 4;  // text colour of menu items
};
ScreenLayout& Layout();
void ResetScreenLayout();

// The graphics of the layer that keeps a picture on the pages.
class ScreenGraphics {
 public:
  virtual ~ScreenGraphics() = default;
  // Sets the screen up for that layer if it is not yet.
  virtual void Ready() = 0;
  // True while the picture's page (page 1) is shown, false on the work page.
  virtual bool PictureShown() = 0;
  // The page drawn on and shown, the pen's colour and line style, as the
  // layer has them.
  virtual void RestorePagesAndPen() = 0;
  // The clip rectangle the layer asks for.
  virtual void RestoreClip() = 0;
};
// The layer's graphics (the plot layer attaches its own when it is linked;
// until then nothing is kept).
ScreenGraphics& KeptGraphics();
void AttachScreenGraphics(ScreenGraphics* graphics);

}  // namespace tonark
