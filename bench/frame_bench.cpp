// The cost of one window frame: composing the full 640 x 400 picture (every
// text cell written, over a graphics page full of colour) and writing it as
// a PNG.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/frame.h"
#include "platform/machine.h"
#include "platform/png.h"

namespace {

// Every cell holds a character, a quarter of them reversed, a kanji on every
// fourth pair of cells; the page is striped in all 16 colours.
tonark::MachineState BusyScreen() {
  tonark::MachineState state;
  state.text.plane.rows = 20;
  for (int row = 1; row <= 20; ++row) {
    for (int column = 1; column <= 80; column += 2) {
      tonark::TextAttribute a =
          tonark::TextAttribute::FromCode(column % 8, column % 4 == 1 ? 2 : 0);
      tonark::TextCell& left = state.text.plane.At(row, column);
      tonark::TextCell& right = state.text.plane.At(row, column + 1);
      if (column % 8 == 1) {
        left = {0x88, tonark::CellHalf::kLeftHalf, a};
        right = {0xEA, tonark::CellHalf::kRightHalf, a};
      } else {
        left = {static_cast<std::uint8_t>('A' + column % 26), tonark::CellHalf::kSingle, a};
        right = {static_cast<std::uint8_t>(0xB1 + row), tonark::CellHalf::kSingle, a};
      }
    }
  }
  auto& dots = state.graphics.pages[0].dots;
  for (std::size_t i = 0; i < dots.size(); ++i) dots[i] = static_cast<std::uint8_t>((i / 7) % 16);
  return state;
}

void ComposeFullFrame(benchmark::State& bench) {
  tonark::MachineState state = BusyScreen();
  std::vector<tonark::FrameDot> dots(tonark::kFrameDots);
  for (auto _ : bench) {
    tonark::ComposeFrame(state, tonark::FrameOptions{}, dots);
    benchmark::DoNotOptimize(dots.data());
  }
}
BENCHMARK(ComposeFullFrame)->Unit(benchmark::kMicrosecond);

void EncodeFramePng(benchmark::State& bench) {
  tonark::MachineState state = BusyScreen();
  std::vector<tonark::FrameDot> dots = tonark::ComposeFrame(state);
  std::vector<std::uint8_t> bytes;
  for (auto _ : bench) {
    tonark::EncodePng(tonark::kScreenWidthDots, tonark::kScreenHeightDots, dots, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  bench.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(EncodeFramePng)->Unit(benchmark::kMillisecond);

}  // namespace
