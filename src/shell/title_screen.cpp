// The title: a dotted blue grid over the work page and the banner in the
// main text window. It stays until the first work function clears the
// window.
#include <string>

#include "format/sjis.h"
#include "platform/graphics.h"
#include "platform/text_screen.h"
#include "plotdev/plot.h"
#include "shell/main_program.h"

namespace tonark {
namespace {

constexpr float kGridStep = 10.0f;
constexpr int kBannerColumn = 12;
constexpr std::size_t kBannerWidth = 40;

// Lines every 10 normalised units in x and y over the plot frame, as the
// device draws a grid (dotted blue on the screen); the pen stays where it is.
void DrawTitleGrid() {
  PlotDevice& device = CurrentPlotDevice();
  const PlotRect& f = Plot().frame;
  device.Grid([&] {
    auto line = [&](float x1, float y1, float x2, float y2) {
      device.Go(ToDevice(x1, y1), false);
      device.Go(ToDevice(x2, y2), true);
    };
    int rows = static_cast<int>((f.y2 - f.y1 + kGridStep) / kGridStep);
    for (int k = 0; k < rows; ++k) line(f.x1, f.y1 + k * kGridStep, f.x2, f.y1 + k * kGridStep);
    int columns = static_cast<int>((f.x2 - f.x1 + kGridStep) / kGridStep);
    for (int k = 0; k < columns; ++k) line(f.x1 + k * kGridStep, f.y1, f.x1 + k * kGridStep, f.y2);
  });
}

std::string Centred(const std::string& text, std::size_t width) {
  std::size_t left = text.size() < width ? (width - text.size()) / 2 : 0;
  std::string line(left, ' ');
  line += text;
  line.resize(width, ' ');
  return line;
}

}  // namespace

void ShowTitleAndResetData(DataSet& dataSet) {
  ShowWorkPage();
  // The grid is in normalised units, whatever a work function left.
  UseNormalisedCoordinates();
  ClipToPaper();
  DrawTitleGrid();
  ClipToPlotArea();

  PutText(6, kBannerColumn, TONARK_SJIS("      【特性曲線の数学モデル使用】"), kWhite, 0);
  PutText(7, kBannerColumn, TONARK_SJIS("【特性曲線作図用プログラムＴＯＮＡＲＫ】"), kWhite, 0);
  PutText(8, kBannerColumn, "                 Ver4.2                 ", kWhite, 0);
  PutText(10, kBannerColumn, Centred(TONARK_SJIS("Linux版  TONARK開発チーム"), kBannerWidth),
          kWhite, 0);

  dataSet.Reset();
  dataSet.fitStatus = kFitNotConverged;
  dataSet.modified = 1;
}

}  // namespace tonark
