// 1,000 data files fitted by one `tonark fit` process beside a shell loop
// that starts `tonark fit` once per file, both with --json to /dev/null, as
// a lab refits its files. The files are copies of the measured samples and
// of tests/data/DELTA100.TNK in a temporary folder.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DTONARK_TESTS=OFF -DTONARK_BENCH=ON
//   cmake --build build/bench --target bench_batch_bench tonark -j2
//   build/bench/bench_batch_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kFiles = 1000;

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tonark-batch-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path source = TONARK_SOURCE_DIR;
    const std::filesystem::path samples[] = {
        source / "samples/MEDICAL.TNK", source / "samples/LOWCONT.TNK",
        source / "samples/WEDGE21.TNK", source / "samples/REPEAT.TNK",
        source / "tests/data/DELTA100.TNK"};
    for (int k = 0; k < kFiles; ++k) {
      char name[16];
      std::snprintf(name, sizeof name, "F%04d.TNK", k);
      std::filesystem::copy_file(samples[k % std::size(samples)], dir / name,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    std::atexit([] { std::filesystem::remove_all(Folder()); });
    return dir;
  }();
  return folder;
}

void RunShell(benchmark::State& state, const std::string& command) {
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
  }
  state.counters["files"] = kFiles;
}

void BM_FitThousandFilesInOneProcess(benchmark::State& state) {
  RunShell(state, "cd '" + Folder().string() + "' && '" TONARK_BINARY "' fit *.TNK --json >/dev/null");
}
BENCHMARK(BM_FitThousandFilesInOneProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

void BM_FitThousandFilesInAShellLoop(benchmark::State& state) {
  RunShell(state, "cd '" + Folder().string() + "' && for f in *.TNK; do '" TONARK_BINARY
                  "' fit \"$f\" --json; done >/dev/null");
}
BENCHMARK(BM_FitThousandFilesInAShellLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

}  // namespace
