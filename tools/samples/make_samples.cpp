// Makes the example data sets of samples/ from known model parameters with a
// little deterministic noise, fits each with the program's own fit and saves
// it with the program's own data file writer. Also turns one column of the
// measured film data of the tests into a data file.
//
//   tonark_make_samples SAMPLES_DIR [MEASURED.csv COLUMN OUT.TNK]
//
// The same inputs always give the same bytes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "datadialog/data_file_io.h"
#include "format/sjis.h"
#include "model/characteristic_model.h"
#include "model/parameter_calculation.h"

namespace tonark {
namespace {

// A small linear congruential generator: the noise must not depend on the
// standard library's distributions, which differ between implementations.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  // Uniform in [-amplitude, amplitude].
  double Next(double amplitude) {
    state_ = state_ * 1664525u + 1013904223u;
    return amplitude * (static_cast<double>(state_ >> 8) / 8388607.5 - 1.0);
  }

 private:
  std::uint32_t state_;
};

double Hundredths(double density) { return std::round(density * 100.0) / 100.0; }

// The exposures of the ratio-√2 mode of new data entry: r^(i+1), i = 1..50,
// with r = √2 held in single precision.
void RootTwoExposures(DataSet& data) {
  const double r = static_cast<double>(static_cast<float>(std::sqrt(2.0)));
  for (int i = 1; i <= kMaxPairs; ++i) data.exposures[static_cast<std::size_t>(i - 1)] = std::pow(r, i + 1);
}

void RatioTwoExposures(DataSet& data) {
  for (int i = 1; i <= kMaxPairs; ++i) data.exposures[static_cast<std::size_t>(i - 1)] = std::ldexp(1.0, i);
}

// Memo lines in the order of the form: screen, film, processor, temperature
// (F4.1), time in seconds (I4), developer, comment.
void SetMemo(DataSet& data, const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size() && i < data.memo.size(); ++i) {
    std::string sjis = ToSjis(lines[i]);
    if (sjis.size() > kMemoLineBytes) {
      std::fprintf(stderr, "memo line too long: %s\n", lines[i].c_str());
      std::exit(1);
    }
    data.memo[i].Assign(sjis);
  }
}

// Densities of the model at the first `count` exposures, with noise, read to
// hundredths as a densitometer gives them.
void Measure(DataSet& data, int count, const ModelParameters& truth, std::uint32_t seed,
             double noise) {
  Noise random(seed);
  data.pointCount = count;
  for (int i = 0; i < count; ++i) {
    std::size_t k = static_cast<std::size_t>(i);
    data.densities[k] = Hundredths(ModelDensity(data.exposures[k], truth) + random.Next(noise));
  }
}

bool Save(const DataSet& data, const std::filesystem::path& file) {
  if (!WriteDataFileAt(data, file).ok()) {
    std::fprintf(stderr, "%s: cannot be written\n", file.c_str());
    return false;
  }
  return true;
}

bool FitAndSave(DataSet data, const std::filesystem::path& file) {
  ParameterCalculation fit = CalculateParameterFit(data.exposures, data.densities, data.pointCount,
                                                   data.fogDensity, data.parameters, data.fitStatus);
  if (fit.outcome != FitOutcome::kConverged) {
    std::fprintf(stderr, "%s: the fit did not converge (outcome %d, failure %d)\n", file.c_str(),
                 static_cast<int>(fit.outcome), static_cast<int>(fit.failure));
    return false;
  }
  std::printf("%-16s %2d pairs, %3d iterations, sum of squares %.3e\n",
              file.filename().c_str(), data.pointCount, fit.iterations, fit.sumOfSquares);
  return Save(data, file);
}

// A fast medical film behind an intensifying screen: steep, Dmax above 3.
DataSet Medical() {
  DataSet data;
  for (int i = 0; i < 24; ++i) data.exposures[static_cast<std::size_t>(i)] = std::pow(10.0, 0.1 * i);
  data.fogDensity = 0.19;
  Measure(data, 24, {1.16, 1.0 / 14.0, 2.6, 1.0 / 30.0, 3.1, 1.0 / 70.0, 2.4, 0.19}, 11, 0.012);
  SetMemo(data, {"高感度増感紙 HS-400 (両面)", "医療用Ｘ線フィルム RX-M", "自動現像機 PX-90",
                 "35.0", "  90", "RD-3 (補充液)", "胸部撮影条件 80kV 距離法 0.1logE"});
  return data;
}

// A low-contrast film for copies of wide-range originals: gentle slope,
// density up to about 1.3, exposures in steps of 2.
DataSet LowContrast() {
  DataSet data;
  RatioTwoExposures(data);
  data.fogDensity = 0.08;
  Measure(data, 12, {0.40, 1.0 / 10.0, 1.5, 1.0 / 60.0, 1.4, 1.0 / 400.0, 1.6, 0.08}, 23, 0.006);
  SetMemo(data, {"なし", "低コントラスト複写フィルム LC-2", "皿現像",
                 "20.0", " 420", "軟調現像液 SD-1", "露光量比2倍 12段"});
  return data;
}

// A general-purpose negative film read on a 21-step √2 wedge; the other 29
// generated exposures stay in the file as the program keeps them.
DataSet Wedge() {
  DataSet data;
  RootTwoExposures(data);
  data.fogDensity = 0.24;
  Measure(data, 21, {0.72, 1.0 / 25.0, 2.0, 1.0 / 160.0, 1.6, 1.0 / 900.0, 1.4, 0.24}, 37, 0.008);
  SetMemo(data, {"なし", "一般用黒白ネガ NP-125", "ローラー搬送式 RT-2",
                 "20.0", " 360", "微粒子現像液 FG-7", "21段ステップタブレット √2 比"});
  return data;
}

// Each of 11 exposures measured twice, on two strips of the same film.
DataSet Repeated() {
  DataSet data;
  const ModelParameters truth{0.95, 1.0 / 6.0, 2.2, 1.0 / 20.0, 2.8, 1.0 / 60.0, 2.0, 0.15};
  Noise random(59);
  for (int i = 0; i < 11; ++i) {
    double exposure = std::pow(10.0, 0.2 * i);
    for (int strip = 0; strip < 2; ++strip) {
      std::size_t k = static_cast<std::size_t>(2 * i + strip);
      data.exposures[k] = exposure;
      data.densities[k] = Hundredths(ModelDensity(exposure, truth) + random.Next(0.02));
    }
  }
  data.pointCount = 22;
  data.fogDensity = 0.15;
  SetMemo(data, {"標準増感紙 MS-200", "Ｘ線フィルム XG-1", "自動現像機 PX-90",
                 "33.0", " 120", "RD-3", "同一露光 2 回測定 (ストリップ A/B)"});
  return data;
}

// Only the parameters of a film, as published for it: no measurements.
DataSet ParametersOnly() {
  DataSet data;
  data.parameters = {1.05, 1.0 / 18.0, 2.4, 1.0 / 45.0, 2.9, 1.0 / 110.0, 2.1, 0.21};
  data.fitStatus = kFitConverged;
  data.fogDensity = 0.21;
  SetMemo(data, {"高感度増感紙 HS-400", "医療用Ｘ線フィルム RX-H", "", "", "",
                 "", "パラメータのみ (測定値なし) 比較用"});
  return data;
}

// One column of a CSV of log exposures (column He) and densities: E = 10^He,
// fog = the first density. The development time is the column's name.
bool MeasuredFromCsv(const std::string& csv, const std::string& column,
                     const std::filesystem::path& file) {
  std::ifstream in(csv);
  std::string header;
  if (!std::getline(in, header)) return false;
  std::vector<std::string> names;
  std::stringstream headerStream(header);
  for (std::string name; std::getline(headerStream, name, ',');) names.push_back(name);
  std::size_t index = 0;
  while (index < names.size() && names[index] != column) ++index;
  if (index == names.size()) {
    std::fprintf(stderr, "%s: no column %s\n", csv.c_str(), column.c_str());
    return false;
  }
  DataSet data;
  int count = 0;
  for (std::string line; std::getline(in, line) && count < kMaxPairs;) {
    std::vector<std::string> cells;
    std::stringstream row(line);
    for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
    if (cells.size() <= index) continue;
    data.exposures[static_cast<std::size_t>(count)] = std::pow(10.0, std::stod(cells[0]));
    data.densities[static_cast<std::size_t>(count)] = std::stod(cells[index]);
    ++count;
  }
  data.pointCount = count;
  data.fogDensity = data.densities[0];
  char seconds[8];
  std::snprintf(seconds, sizeof seconds, "%4d", static_cast<int>(std::lround(std::stod(column) * 60)));
  SetMemo(data, {"なし", "ISO100 黒白ネガ (実測)", "タンク現像",
                 "20.0", seconds, "現像液 1+4", "実測 " + column + " 21段 0.15logE"});
  // Saved as typed, without parameters: the tests fit it.
  return Save(data, file);
}

}  // namespace
}  // namespace tonark

int main(int argc, char** argv) {
  using namespace tonark;
  if (argc != 2 && argc != 5) {
    std::fprintf(stderr, "usage: %s SAMPLES_DIR [MEASURED.csv COLUMN OUT.TNK]\n", argv[0]);
    return 2;
  }
  std::filesystem::path folder = argv[1];
  bool ok = FitAndSave(Medical(), folder / "MEDICAL.TNK") &&
            FitAndSave(LowContrast(), folder / "LOWCONT.TNK") &&
            FitAndSave(Wedge(), folder / "WEDGE21.TNK") &&
            FitAndSave(Repeated(), folder / "REPEAT.TNK") &&
            Save(ParametersOnly(), folder / "PARAMS.TNK");
  if (ok && argc == 5) ok = MeasuredFromCsv(argv[2], argv[3], argv[4]);
  return ok ? 0 : 1;
}
