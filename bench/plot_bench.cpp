// Drawing a whole sheet (DrawSheet, as the plotter output does), and one
// line of stroke text.
#include <benchmark/benchmark.h>

#include <cmath>

#include "model/characteristic_model.h"
#include "platform/machine.h"
#include "plot/axes.h"
#include "plot/curves.h"
#include "plot/plot_menu.h"
#include "plot/sheet.h"
#include "plotdev/plot_device.h"
#include "plotdev/plot_pen.h"
#include "plotdev/plot_setup.h"
#include "plotdev/plot_state.h"
#include "plotdev/plot_text.h"

namespace tonark {
namespace {

// Five films of 21 wedge steps, each a little steeper than the last.
std::array<DataSet, 5> Films() {
  std::array<DataSet, 5> films;
  for (std::size_t k = 0; k < films.size(); ++k) {
    DataSet& d = films[k];
    d.parameters = ModelParameters{0.9, 1.0, 2.0 + 0.2 * static_cast<double>(k), 0.3, 1.5, 0.05,
                                   1.2, 0.2};
    d.pointCount = 21;
    for (std::size_t i = 0; i < 21; ++i) {
      d.exposures[i] = std::pow(2.0, 0.5 * static_cast<double>(i));
      d.densities[i] = ModelDensity(d.exposures[i], d.parameters) + 0.01 * ((i % 3) - 1.0);
    }
  }
  return films;
}

void FreshPlot() {
  ResetMachine();
  ResetPlotState();
  ResetAxesState();
  InitPlot(4, PlotScreenMode::kWhitePaper);
}

// A combined sheet with five curves in each of its three diagrams, drawn
// at once on the screen, with the legends.
void BM_RedrawCombinedSheetWithFiveCurves(benchmark::State& state) {
  FreshPlot();
  const auto films = Films();
  Sheet sheet;
  sheet.sheetKind = kCombinedPlot;
  sheet.characterSize = 2.0f;
  MarkAxesOnly(sheet.axes, kCombinedPlot);
  for (std::size_t k = 0; k < films.size(); ++k) {
    DataSet d = films[k];
    d.fileName.Assign("FILM.TNK");
    const int n = static_cast<int>(k) + 1;
    RegisterCurve(sheet, n, d, n, n, 2.0f, 0.6f);
  }
  sheet.curveCount = static_cast<int>(films.size());
  for (auto _ : state) DrawSheet(sheet, ScreenPlotDevice());
}
BENCHMARK(BM_RedrawCombinedSheetWithFiveCurves);

void BM_PlotTextFortyCharacters(benchmark::State& state) {
  FreshPlot();
  SetCharHeight(2.5f);
  SetCharAngle(0);
  SetCharOrigin(2);
  const std::string line = "LOG RELATIVE EXPOSURE 0.125 -3.5 (D=2.0)";
  for (auto _ : state) {
    PlotMove(5, 50);
    PlotText(line);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
}
BENCHMARK(BM_PlotTextFortyCharacters);

void BM_PlotTextFortyCharactersTurned(benchmark::State& state) {
  FreshPlot();
  SetCharHeight(2.5f);
  SetCharAngle(30);
  SetCharOrigin(5);
  const std::string line = "LOG RELATIVE EXPOSURE 0.125 -3.5 (D=2.0)";
  for (auto _ : state) {
    PlotMove(60, 50);
    PlotText(line);
  }
}
BENCHMARK(BM_PlotTextFortyCharactersTurned);

}  // namespace
}  // namespace tonark
