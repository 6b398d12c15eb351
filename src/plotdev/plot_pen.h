// Pen movement, pens, line types and shapes, on the screen or a plotter.
#pragma once

#include <span>

#include "plotdev/plot_setup.h"

namespace tonark {

void PlotMove(float x, float y);
void PlotDraw(float x, float y);
void PlotMoveBy(float dx, float dy);
void PlotDrawBy(float dx, float dy);
// code -2 draw, -1 move, 1 go in the present pen state then lift the pen,
// 0 (and any other code) go then lower the pen.
void PlotPen(float x, float y, int code);
void PenUp();
// Points reached in order, the first with the pen up; n < 1 draws nothing.
void PlotPolyline(std::span<const float> x, std::span<const float> y, int n, int pen,
                  int lineType);
void SelectPen(int n);
void SelectLineType(int n);
// A circle of radius r (normalised units) around the pen position; leaves
// the user coordinates in force.
void PlotCircle(float r);
// Open circles of diameter `size` at the measured points; nothing if size <= 0.
void PlotMarkers(std::span<const double> x, std::span<const double> y, int n, float size,
                 int pen, int kind);

// The screen colour of a pen in the given screen mode.
int PenColour(int pen, PlotScreenMode screenMode);
// The screen line style index of a line type (1..6; 0 = none given).
int LineStyleOfType(int lineType);

}  // namespace tonark
