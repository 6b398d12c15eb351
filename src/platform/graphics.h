// The graphics plane behind the text: two pages of 640 x 400 dots in 16
// colours, a palette, a clip rectangle, styled lines, boxes, fills, ellipses
// and the crosshair. Coordinates have their origin at the bottom-left corner,
// y upwards (x 0..639, y 0..399); only their low 16 bits count.
#pragma once

#include "platform/machine.h"

namespace tonark {

// Line style patterns 0..10; bit 15 is the first dot of a line.
inline constexpr int kSolidLineStyle = 10;
inline constexpr int kLineStyleCount = 11;
std::uint16_t LineStylePattern(int style);

// active 1 or 2: drawing page; display 0 none, 1 page 1, 2 page 2.
void SetGraphicsPages(int active, int display);
// The clip rectangle; each pair in either order.
void SetViewPort(int x1, int x2, int y1, int y2);
// As last set: x1 <= x2, y1 >= y2.
ViewPort GetViewPort();
void SetPalette(int index, int red, int green, int blue);
// mode 3: whole screen as clip rectangle, then text and graphics cleared.
// Otherwise bit 1 clears the text, bit 2 the clip rectangle of the drawing page.
void ClearGraphics(int mode);
void ClearGraphicsPage();
void SetDrawColour(int c);
void SetLineStyle(int n);
void MoveTo(int x, int y);
void LineTo(int x, int y);
GraphicsPoint GetCurrentPoint();
void DrawBox(int x1, int x2, int y1, int y2);
void FillBox(int x1, int x2, int y1, int y2);
void FillBoxPattern(int x1, int x2, int y1, int y2, int colour, int pattern, int red, int green,
                    int blue, int fourth);
void DrawEllipse(int rx, int ry);
// Not clipped, current point kept; op 1 exclusive-ors the colour into the
// dots, so drawing the same line twice restores the picture.
void DrawStyledLine(int x1, int y1, int x2, int y2, int colour, int op);
// The crosshair centred at (x, y) over the whole screen: mode 0
// exclusive-or, other modes OR.
void DrawCrossCursor(int x, int y, int mode);

// The start-up graphics: palette, pages, clip, crosshair image. Run by
// InitScreen.
void InitGraphics();
// The start-up palette entry.
PaletteEntry StartupPalette(int index);

}  // namespace tonark
