/*
 * Maps an output file name to a plot form and renders a drawing callback in that form. The screen
 * and the two plotters are drawn on directly, and the screen is selected again afterwards. The
 * file forms first reset the plot layer on white paper at the given paper size. PNG then draws on
 * the screen and encodes its plot area. SVG and HP-GL draw onto the in-memory SVG page and take
 * one of its two outputs.
 */
#include "plotdev/plot_render.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

#include "plotdev/paper_size.h"
#include "plotdev/plot_device.h"
#include "plotdev/plot_picture.h"
#include "plotdev/plot_setup.h"
#include "plotdev/plotter_form.h"
#include "plotdev/svg_plot.h"

namespace tonark {
namespace {

bool EndsWith(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  // Compares the tail case-insensitively, so "PLOT.SVG" matches ".svg"; the unsigned char casts
  // keep std::tolower defined for bytes above 127.
  return std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

void DrawOn(PlotDevice& device, const std::function<void(PlotDevice&)>& draw) {
  // Selects only when needed, so a device the caller already selected and set up is not selected a
  // second time.
  if (&CurrentPlotDevice() != &device) SelectPlotDevice(device);
  draw(device);
}

}  // namespace

PlotForm PlotFormOfFileName(std::string_view name) {
  // An empty name counts as SVG, so standard output gets SVG.
  if (name.empty() || EndsWith(name, ".svg")) return PlotForm::kSvg;
  if (EndsWith(name, ".png")) return PlotForm::kPng;
  if (EndsWith(name, ".hpgl") || EndsWith(name, ".plt")) return PlotForm::kHpgl;
  return PlotForm::kUnknown;
}

RenderedPlot RenderPlot(PlotForm form, const std::function<void(PlotDevice&)>& draw,
                        int paperSize) {
  RenderedPlot rendered;
  switch (form) {
    case PlotForm::kScreen:
      DrawOn(ScreenPlotDevice(), draw);
      // The screen is selected again even though it was just drawn on.
      SelectPlotDevice(ScreenPlotDevice());
      return rendered;
    case PlotForm::kSerialPlotter:
      DrawOn(SerialPlotterDevice(), draw);
      SelectPlotDevice(ScreenPlotDevice());
      return rendered;
    case PlotForm::kParallelPlotter:
      DrawOn(ParallelPlotterDevice(), draw);
      // delivered takes the result of ending the parallel plotter's print job.
      rendered.delivered = EndParallelPlotterJob();
      SelectPlotDevice(ScreenPlotDevice());
      return rendered;
    // Unknown forms draw nothing and return empty bytes with delivered still true.
    case PlotForm::kUnknown:
      return rendered;
    default:
      break;
  }
  // The files: white paper, the plotter's paper of `paperSize`.
  InitPlot(0, PlotScreenMode::kWhitePaper);
  SetPaperSize(paperSize);
  if (form == PlotForm::kPng) {
    DrawOn(ScreenPlotDevice(), draw);
    std::vector<std::uint8_t> png;
    // On an encoding failure the result has no bytes and delivered is false.
    if (EncodePlotAreaPng(png) != PngStatus::kOk) {
      rendered.delivered = false;
      return rendered;
    }
    rendered.bytes.assign(png.begin(), png.end());
    return rendered;
  }
  // SVG and HP-GL: the SVG page takes the parallel plotter's lines.
  BeginSvgPage();
  DrawOn(SvgPageDevice(), draw);
  SvgPage page = EndSvgPage();
  // One page yields both outputs; the form picks which one is moved into the result.
  rendered.bytes = form == PlotForm::kSvg ? std::move(page.svg) : std::move(page.hpgl);
  return rendered;
}

}  // namespace tonark
