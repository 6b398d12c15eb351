// The plot frame, the user window and clipping. Normalised units: the drawing
// area is 100 high and 100 x aspect wide, origin bottom-left. The user window
// maps any rectangle of user coordinates onto the plot frame.
#pragma once

namespace tonark {

void SetPlotArea(float x1, float x2, float y1, float y2);
void SetPlotWindow(float x1, float x2, float y1, float y2);
void UseNormalisedCoordinates();
void UseUserCoordinates();
void ClipToPlotArea();
void ClipToPaper();

int GetPlotDevice();
int GetCoordinateMode();
struct PenPosition {
  float x = 0;
  float y = 0;
};
PenPosition GetPenPosition();

// Screen: the clip rectangle the plot state asks for (frame or whole area).
void RestorePlotClip();

}  // namespace tonark
