// Plot-menu item 6: the sheet on the screen drawn again on the screen or on
// an HP-GL pen plotter. Nothing but the curve registry, the axes state and
// the label store is kept while the sheet is built; the output switches the
// plot layer to the plotter and draws the whole sheet again from them, with
// the routines that drew it on the screen.
#pragma once

#include "plotdev/svg_plot.h"

namespace tonark {

// Output destinations, the plot layer's device codes; the ESC key code
// means cancelled.
inline constexpr int kDestinationScreen = 1;
inline constexpr int kDestinationSerial = 2;
inline constexpr int kDestinationParallel = 3;

// The destination menu (side panel rows 14-17) and, for the serial plotter,
// the serial dialogue and the plotter check until the plotter answers.
// Arguments that are 0 start from the plot layer's values (destination: its
// device). On return destination is 1, 2 or 3 with the plot layer switched
// to that device (a serial plotter on the channel that answered), or the ESC
// key code. The serial values are changed in place.
void PlotterOutputDialog(int& channel, int& speed, int& dataBits, int& stopBits, int& parity,
                         int& destination);

// Opens the line with a per-byte time-out (100 ms from 2400 bit/s up, else
// 200 ms), sends "IN;" and "OC;" and reads the answer line. 0 when the
// plotter answered; 1 when not, after the message on the message row with
// the buzzer.
int CheckPlotterPort(int channel, int speed, int dataBits, int stopBits, int parity);

// Draws the sheet (curve count -1: none; 0: axes only) on the current plot
// device: axes (the residual axes for Axes().residualPointCount, the point
// count they were drawn for), then each curve with its legend (legendOn 1)
// and the labels and arrows entered after it, in the order the sheet was
// built; finally the pen is put away. characterSize ends as the last curve's stored size.
// markerSize: the markers' diameter setting.
void ReplaySheet(int curveCount, int legendOn, float& characterSize, float markerSize);

// The sheet as the plotter on the parallel port would draw it: ReplaySheet
// on the SVG page (plotdev/svg_plot.h), on the plotter's paper. Gives its
// SVG and its HP-GL; the device is the screen afterwards.
SvgPage ReplaySheetAsSvg(int curveCount, int legendOn, float characterSize, float markerSize);

}  // namespace tonark
