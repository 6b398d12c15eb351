// The publication look: a sheet of the three measured samples written as
// PDF, PNG (150 dots an inch, A4) and SVG in the process, and a whole
// `tonark plot ... -o sheet.pdf` process (start-up, loading, fonts, writing).
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DTONARK_TESTS=OFF -DTONARK_BENCH=ON
//   cmake --build build/bench --target bench_publication_bench tonark -j2
//   build/bench/bench_publication_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "datadialog/data_file_io.h"
#include "plot/publication_sheet.h"

namespace tonark {
namespace {

const char* const kSamples[] = {"LOWCONT.TNK", "MEDICAL.TNK", "WEDGE21.TNK"};

// The sheet is built once, outside the timed loop. Each sample is read into a DataSet, and only
// its first pointCount exposures and densities are copied, so each curve holds just the points in
// use. The file name also serves as the legend.
PublicationSheet SampleSheet() {
  PublicationSheet sheet;
  sheet.title = "Three samples";
  for (const char* name : kSamples) {
    DataSet data;
    ReadDataFileAt(data, std::filesystem::path(TONARK_SOURCE_DIR) / "samples" / name);
    PublicationCurve curve;
    curve.exposures.assign(data.exposures.begin(), data.exposures.begin() + data.pointCount);
    curve.densities.assign(data.densities.begin(), data.densities.begin() + data.pointCount);
    curve.parameters = data.parameters;
    curve.legend = name;
    sheet.curves.push_back(curve);
  }
  return sheet;
}

// Shared body of the three format benchmarks. Only rendering and writing into a string are timed.
// The "bytes" counter reports the size of the file from the last iteration.
void WriteForm(benchmark::State& state, PublicationForm form) {
  const PublicationSheet sheet = SampleSheet();
  const PageSize page = LandscapePage(1);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string file =
        RenderPublication(form, page.width, page.height, 150, [&](PublicationCanvas& canvas) {
          DrawPublicationSheet(sheet, canvas, page);
        });
    bytes = file.size();
    // Keeps the compiler from dropping the rendered string as unused.
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_ThreeCurveSheetAsPdf(benchmark::State& state) { WriteForm(state, PublicationForm::kPdf); }
void BM_ThreeCurveSheetAsPng(benchmark::State& state) { WriteForm(state, PublicationForm::kPng); }
void BM_ThreeCurveSheetAsSvg(benchmark::State& state) { WriteForm(state, PublicationForm::kSvg); }
BENCHMARK(BM_ThreeCurveSheetAsPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreeCurveSheetAsPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreeCurveSheetAsSvg)->Unit(benchmark::kMillisecond);

void BM_PlotCommandToPdf(benchmark::State& state) {
  // The process id in the folder name keeps two runs at the same time out of each other's folders.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("tonark-publication-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "home");
  for (const char* name : kSamples) {
    std::filesystem::copy_file(std::filesystem::path(TONARK_SOURCE_DIR) / "samples" / name,
                               dir / name, std::filesystem::copy_options::overwrite_existing);
  }
  // The command changes into the folder first, so the sample names, "home" and sheet.pdf all
  // resolve there. TONARK_BINARY is joined to the quoted text as a string literal at compile time.
  const std::string command = "cd '" + dir.string() + "' && '" TONARK_BINARY
                              "' --home home plot LOWCONT.TNK MEDICAL.TNK WEDGE21.TNK -o sheet.pdf";
  for (auto _ : state) {
    // A nonzero exit status marks the benchmark as failed and names the command.
    if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
  }
  // Removed after the last iteration, together with the copied samples and the written sheet.pdf.
  std::filesystem::remove_all(dir);
}
// The work runs in a child process that the benchmark's own CPU time would not count, so wall time
// is measured.
BENCHMARK(BM_PlotCommandToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tonark
