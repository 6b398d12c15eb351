#include "plotdev/paper_size.h"

#include <array>

namespace tonark {
namespace {

// x1 = y1 = 0 on every paper; x2 and y2 in plotter units.
constexpr std::array<DeviceRect, 5> kPaperAreas = {{
    {0, 10000, 0, 7200},   // A4
    {0, 14142, 0, 10182},  // A3
    {0, 8667, 0, 6240},    // B5
    {0, 12238, 0, 8811},   // B4
    {0, 17333, 0, 12480},  // B3
}};

bool KnownPaper(int paperSize) { return paperSize >= kPaperA4 && paperSize <= kPaperB3; }

}  // namespace

DeviceRect PaperArea(int paperSize) {
  return kPaperAreas[static_cast<std::size_t>(KnownPaper(paperSize) ? paperSize - 1 : 0)];
}

void SetPaperSize(int paperSize) {
  EnsurePlotInitialised();
  if (KnownPaper(paperSize)) Plot().plotterArea = PaperArea(paperSize);
}

}  // namespace tonark
