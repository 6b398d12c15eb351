// Plot texts in the stroke font: the character settings, a text at the pen
// position with one of nine reference positions, a label at a point and an
// arrow with a text at its tail. The same calls draw on the screen and on a
// pen plotter.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tonark {

// Reference positions: which point of the text's box sits at the pen.
//   1 left/bottom  2 left/middle  3 left/top
//   4 centre/bottom 5 centre/middle 6 centre/top
//   7 right/bottom 8 right/middle  9 right/top
// Any other code behaves as 1. The box is the text's cells: n cells long,
// 1.7 character heights high.
inline constexpr float kCellHeight = 1.7f;  // in character heights
inline constexpr float kLineFeed = 1.5f;    // in character heights

// The size h of one character cell in normalised units (0 suppresses all
// text), the text direction in degrees counter-clockwise, the reference
// position.
void SetCharHeight(float h);
void SetCharAngle(float degrees);
void SetCharOrigin(int code);

// Draws the text (up to its last non-blank byte) at the pen position with the
// current settings, then puts the pen, up, at the start of the next line.
void PlotText(std::string_view text);

// One stroke point of a text in normalised units, before it goes to the
// device.
struct TextStroke {
  float x = 0;
  float y = 0;
  bool draw = false;
};
struct TextLayout {
  std::vector<TextStroke> strokes;
  float nextX = 0;  // the next line's reference point, normalised units
  float nextY = 0;
};
// Where PlotText would draw the text with its reference point at (x, y)
// (normalised units) and the current character settings. Nothing when the
// character height is 0.
TextLayout LayOutText(std::string_view text, float x, float y);

// Every text that PlotText draws, with its reference point in normalised
// units and the settings it was drawn with; for the tests, which read the
// numbers, titles and legends of a sheet from it.
struct DrawnText {
  std::string text;  // the drawn bytes, trailing blanks cut
  float x = 0;
  float y = 0;
  float height = 0;
  float angle = 0;
  int origin = 0;
};
using PlotTextObserver = std::function<void(const DrawnText&)>;
// An empty observer ends the watch.
void SetPlotTextObserver(PlotTextObserver observer);

// Character settings, pen, a move to (x, y), solid lines, then the text when
// it is not all blank.
void PlotLabel(float height, float angle, int origin, int pen, std::string_view text, float x,
               float y);

// An arrow in normalised units with its head at (x1, y1) and its shaft to
// (x2, y2), a short horizontal tail, and the text beyond the tail in textPen.
void PlotArrow(float x1, float y1, float x2, float y2, std::string_view text, float height,
               int pen, int textPen);

}  // namespace tonark
