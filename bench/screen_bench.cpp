// The text dump of a full screen and the heaviest graphics operations.
#include <benchmark/benchmark.h>

#include "format/sjis.h"
#include "platform/graphics.h"
#include "platform/text_dump.h"
#include "platform/text_screen.h"

namespace tonark {
namespace {

// Each row gets the line twice plus dots up to 80 bytes, in colour row % 8, so rows 1 to 20 cycle
// through colours 1 to 7 and 0.
void FullScreen() {
  ResetMachine();
  InitScreen(20);
  const std::string line = ToSjis("特性曲線 ﾃﾞｰﾀ 0.125 1.234E+00 ");
  for (int row = 1; row <= 20; ++row) {
    // The line is 30 bytes in Shift JIS (8 for the four kanji, 4 for the half-width katakana, 18
    // for the rest), so each row is 60 bytes plus 20 dots.
    PutText(row, 1, line + line + std::string(80 - 2 * line.size(), '.'), row % 8, 0);
  }
}

void BM_TextDump(benchmark::State& state) {
  FullScreen();
  // The screen is filled once, and each iteration dumps the same screen.
  for (auto _ : state) benchmark::DoNotOptimize(TextDump(Machine()));
}
BENCHMARK(BM_TextDump);

void BM_PutTextFullScreen(benchmark::State& state) {
  for (auto _ : state) FullScreen();
}
BENCHMARK(BM_PutTextFullScreen);

void BM_FillBoxPatternWholeScreen(benchmark::State& state) {
  ResetMachine();
  InitScreen(20);
  // Covers the whole 640 by 400 dot screen on every iteration.
  for (auto _ : state) FillBoxPattern(0, 639, 0, 399, 7, 5, 1, 0, 1, 0);
}
BENCHMARK(BM_FillBoxPatternWholeScreen);

// A styled polyline of 1000 segments, most of them clipped.
void BM_StyledPolyline(benchmark::State& state) {
  ResetMachine();
  InitScreen(20);
  // Points run from -200 to 699 in x and from -100 to 499 in y, mostly outside this viewport.
  SetViewPort(0, 486, 39, 379);
  for (auto _ : state) {
    // Set inside the loop so each pass starts with the same style.
    SetLineStyle(7);
    MoveTo(-200, 0);
    for (int i = 0; i < 1000; ++i) LineTo((i * 37) % 900 - 200, (i * 53) % 600 - 100);
  }
}
BENCHMARK(BM_StyledPolyline);

void BM_Ellipse(benchmark::State& state) {
  ResetMachine();
  InitScreen(20);
  MoveTo(320, 200);
  // Radii 300 and 190 around (320, 200) reach x 20 to 620 and y 10 to 390, nearly the full screen.
  for (auto _ : state) DrawEllipse(300, 190);
}
BENCHMARK(BM_Ellipse);

}  // namespace
}  // namespace tonark
