// Writing and reading the 66 records of a data file through the edit
// descriptors: record 1 is I4,I4,1PE13.5; records 2-51 two 1PE13.5; 52-59
// one 1PE13.5; 60-66 A40.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "format/edit_descriptor.h"

namespace tonark {
namespace {

// Times the 66 records of a data file as they are written and then read back through the edit
// descriptors. MakeSample fills one fixed sample, and WriteRecords turns it into the 66 record
// strings in file order. The read benchmark parses those same strings again at fixed column
// offsets. The third benchmark writes the records again, this time from format texts that are
// parsed at run time. Every benchmark reports 66 items per iteration, so the rates can be
// compared. kE13 is the one descriptor that every real field shares.
const EditDescriptor kE13{FieldType::Exponent, 13, 5, 1};

struct Sample {
  double exposures[50];
  double densities[50];
  double parameters[8];
  std::string memo[7];
};

Sample MakeSample() {
  Sample s;
  for (int i = 0; i < 50; ++i) {
    // Exposures run from 0.01 at i = 0 to about 8.7 at i = 49, close to three decades. Densities
    // follow a logistic centred on i = 25, rising from about 0.22 to about 3.2.
    s.exposures[i] = 0.01 * std::pow(10.0, i * 0.06);
    s.densities[i] = 0.2 + 3.0 / (1.0 + std::exp(-(i - 25) * 0.2));
  }
  const double parameters[8] = {3.1, 1.25, -0.5, 0.75, 1.5e-2, 2.0, 3.3e-4, 0.18};
  for (int i = 0; i < 8; ++i) s.parameters[i] = parameters[i];
  // The memo text is 27 characters, and 13 spaces make it exactly 40, the A40 width.
  for (auto& line : s.memo) line = std::string("memo text of the experiment").append(13, ' ');
  return s;
}

std::vector<std::string> WriteRecords(const Sample& s) {
  std::vector<std::string> records;
  records.reserve(66);
  // This record is 4 + 4 + 13 = 21 bytes, so the reader takes the real from offset 8.
  records.push_back(WriteInteger(0, 4) + WriteInteger(50, 4) + WriteReal(0.18, kE13));
  for (int i = 0; i < 50; ++i) {
    records.push_back(WriteReal(s.exposures[i], kE13) + WriteReal(s.densities[i], kE13));
  }
  for (double p : s.parameters) records.push_back(WriteReal(p, kE13));
  for (const auto& line : s.memo) records.push_back(WriteText(line, 40));
  return records;
}

void BM_WriteDataFileRecords(benchmark::State& state) {
  const Sample sample = MakeSample();
  for (auto _ : state) {
    benchmark::DoNotOptimize(WriteRecords(sample));
  }
  state.SetItemsProcessed(state.iterations() * 66);
}
BENCHMARK(BM_WriteDataFileRecords);

void BM_ReadDataFileRecords(benchmark::State& state) {
  const std::vector<std::string> records = WriteRecords(MakeSample());
  for (auto _ : state) {
    std::string_view first = records[0];
    // Each read is dereferenced without a check, so the records must be the ones WriteRecords
    // made.
    double sum = static_cast<double>(*ReadInteger(first.substr(0, 4)) +
                                     *ReadInteger(first.substr(4, 4)));
    sum += *ReadReal(first.substr(8, 13), 5);
    for (int r = 1; r <= 50; ++r) {
      std::string_view record = records[r];
      sum += *ReadReal(record.substr(0, 13), 5) + *ReadReal(record.substr(13, 13), 5);
    }
    // Records 51 to 58 are the eight parameters, and 59 to 65 are the seven memo lines.
    for (int r = 51; r <= 58; ++r) sum += *ReadReal(records[r], 5);
    for (int r = 59; r < 66; ++r) benchmark::DoNotOptimize(ReadText(records[r], 40));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 66);
}
BENCHMARK(BM_ReadDataFileRecords);

// The same writing through a format list, as callers with a run-time
// format text do.
void BM_WriteDataFileRecordsThroughLists(benchmark::State& state) {
  const Sample s = MakeSample();
  for (auto _ : state) {
    std::vector<std::string> records;
    records.reserve(66);
    records.push_back(*WriteRecord("(I4,I4,1PE13.5)", {0LL, 50LL, 0.18}));
    for (int i = 0; i < 50; ++i) {
      // The repeat count 2 writes the exposure and the density into one 26-byte record.
      records.push_back(*WriteRecord("(1P2E13.5)", {s.exposures[i], s.densities[i]}));
    }
    for (double p : s.parameters) records.push_back(*WriteRecord("(1PE13.5)", {p}));
    for (const auto& line : s.memo) {
      records.push_back(*WriteRecord("(A40)", {std::string_view(line)}));
    }
    benchmark::DoNotOptimize(records);
  }
  state.SetItemsProcessed(state.iterations() * 66);
}
BENCHMARK(BM_WriteDataFileRecordsThroughLists);

}  // namespace
}  // namespace tonark
