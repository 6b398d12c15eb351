// tonark plot FILE.TNK... --kind KIND [-o OUT.svg|OUT.png|OUT.hpgl|OUT.plt]:
// the sheet that plot-menu item 8 would draw for up to five data files, as
// an SVG picture of the plotter's drawing (standard output without -o), the
// screen's picture of the plot area, or the plotter's HP-GL.
#pragma once

#include <ostream>

#include "plot/publication_sheet.h"
#include "shell/options.h"

namespace tonark {

// The form comes from the output file's name (PlotFormOfFileName,
// plotdev/plot_render.h). Runs the command; the SVG goes to `out` without -o, messages to `err`.
// Returns a BatchStatus: kBatchBadInput for an unknown form or kind, a sixth
// file, a file that cannot be read or written; kBatchFitFailed when a data
// set without parameters cannot be fitted. Nothing is written then.
int RunPlotCommand(const BatchRequest& request, std::ostream& out, std::ostream& err);

// The publication pictures (plot, develop): 150 dots per inch unless --dpi.
inline constexpr int kDefaultPublicationDpi = 150;
// The page (--paper, else the paper of the settings) and the resolution of
// a publication picture; false after saying what is wrong.
bool ReadPublicationPage(const BatchRequest& request, int settingsPaper, PageSize& page, int& dpi,
                         std::ostream& err);
// The paper (1..5) of --paper, else of the settings; 0 after saying what is
// wrong.
int PaperOfRequest(const BatchRequest& request, int settingsPaper, std::ostream& err);
// The publication look's own options are refused in the plotter's and the
// screen's look, rather than dropped; false after saying so.
bool CheckOtherLookOptions(const BatchRequest& request, const std::string& look,
                           std::ostream& err);
// The look a picture is drawn in, from --look and the output's name:
// "publication" (.pdf, .png, .svg, standard output), "plotter" (.svg with
// --look plotter, .hpgl, .plt) or "screen" (.png with --look screen); ""
// after saying what is wrong.
std::string PublicationLook(const BatchRequest& request, const std::string& output,
                            std::ostream& err);
// Writes the bytes to the output (standard output for ""), after the
// warnings of the drawing.
int WritePublication(const std::string& output, const std::string& bytes, std::ostream& out,
                     std::ostream& err);

}  // namespace tonark
