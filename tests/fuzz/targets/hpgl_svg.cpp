// The plotter lines drawn as SVG: any bytes give a whole document with
// nothing but numbers in its coordinates.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "plotdev/svg_plot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view hpgl(reinterpret_cast<const char*>(data), size);
  const std::string svg = tonark::SvgOfPlotterJob(hpgl, tonark::DeviceRect{0, 10000, 0, 7200});
  if (!svg.starts_with("<?xml") || !svg.ends_with("</svg>\n")) std::abort();
  if (svg.find("nan") != std::string::npos || svg.find("inf") != std::string::npos) std::abort();
  return 0;
}
