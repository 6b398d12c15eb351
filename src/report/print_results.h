// Main-menu item 7: the results report, on the screen in a scrollable window
// or on the printer.
#pragma once

#include "model/derived_quantities.h"
#include "dataset/data_set.h"

namespace tonark {

// Shows or prints the report of `data`, the figures computed with the
// reference densities of the settings; printerModel picks the reset sequence
// (0 NEC PC-PR, other ESC/P). Refuses, with a message, a data set without
// parameters or without measurements.
void PrintResults(const DataSet& data, const ReferenceDensities& references, int printerModel);

// The destination menu in the side panel. Returns 1 for the screen, 2 for the
// printer (only once it is ready), or the ESC key code. Leaves the output
// device on what was chosen.
int ChooseOutputDevice();

}  // namespace tonark
