// One way from a drawing to an output: a picture drawn through the plot
// layer (a sheet, the development chart) rendered in a form, on a device or
// into the bytes of a file. The plot menu's output, `tonark plot` and
// `tonark develop` all go through RenderPlot, and an output file's form
// comes from its name by one rule.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tonark {

class PlotDevice;

enum class PlotForm {
  kScreen,           // the plot page of the screen
  kSerialPlotter,    // the plotter on the plot layer's serial channel
  kParallelPlotter,  // the plotter on the parallel port: one print job
  kSvg,              // the plotter's drawing as an SVG document (a file)
  kPng,              // the screen's picture of the plot area (a file)
  kHpgl,             // the HP-GL the parallel plotter would get (a file)
  kUnknown,
};

// The form of an output file by its name, case ignored: .svg (and no name:
// standard output) SVG, .png PNG, .hpgl or .plt HP-GL; anything else
// unknown.
PlotForm PlotFormOfFileName(std::string_view name);

struct RenderedPlot {
  std::string bytes;  // the file forms' bytes
  bool delivered = true;  // false when the parallel plotter's job did not reach the printer
};

// Draws with `draw` onto the device of the form. The devices: the device is
// chosen unless it is the one in use (the plot menu's output dialogue has
// chosen and initialised a plotter already); a plotter's output ends (the
// print job closed) and the screen is chosen again (its drawing state
// afresh, the screen too). The file forms: the
// plot layer set up afresh on white paper, the plotter's paper of
// `paperSize` (1..5, plotdev/paper_size.h); the screen is the device
// afterwards.
RenderedPlot RenderPlot(PlotForm form, const std::function<void(PlotDevice&)>& draw,
                        int paperSize);

}  // namespace tonark
