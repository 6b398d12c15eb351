// Plot-menu item 6: the sheet on the screen drawn again on the screen or on
// an HP-GL pen plotter. The dialogue chooses the destination and switches
// the plot layer to it; the plot menu then draws its sheet there
// (DrawSheet, plot/sheet.h).
#pragma once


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

}  // namespace tonark
