// tonark plot FILE.TNK... --kind KIND [-o OUT.svg|OUT.png|OUT.hpgl|OUT.plt]:
// the sheet that plot-menu item 8 would draw for up to five data files, as
// an SVG picture of the plotter's drawing (standard output without -o), the
// screen's picture of the plot area, or the plotter's HP-GL.
#pragma once

#include <ostream>

#include "shell/options.h"

namespace tonark {

// The form comes from the output file's name (PlotFormOfFileName,
// plotdev/plot_render.h). Runs the command; the SVG goes to `out` without -o, messages to `err`.
// Returns a BatchStatus: kBatchBadInput for an unknown form or kind, a sixth
// file, a file that cannot be read or written; kBatchFitFailed when a data
// set without parameters cannot be fitted. Nothing is written then.
int RunPlotCommand(const BatchRequest& request, std::ostream& out, std::ostream& err);

}  // namespace tonark
