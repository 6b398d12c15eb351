// DataSet <-> the bytes of a .TNK file, without touching the disk.
#include <cmath>
#include <optional>
#include <vector>

#include "dataset/data_file.h"
#include "format/fixed_records.h"
#include "format/edit_descriptor.h"

namespace tonark {
namespace {

constexpr std::string_view kRecordEnd = "\r\n";
constexpr int kNumberWidth = 13;   // 1PE13.5 out, E13.5 in
constexpr int kNumberDecimals = 5;
constexpr int kIntegerWidth = 4;   // I4
constexpr int kFirstPairRecord = 2;
// Records are 1-based: the 50 pairs take records 2..51, so the parameters start at 52 and the
// seven memo lines at 60, which makes the last record 66.
constexpr int kFirstParameterRecord = kFirstPairRecord + kMaxPairs;                  // 52
constexpr int kFirstMemoRecord = kFirstParameterRecord + ModelParameters::kCount;  // 60

// This is an exponent field 13 wide with 5 decimals, and the last argument gives the 1P of the
// layout's 1PE13.5.
const EditDescriptor kNumberOut{FieldType::Exponent, kNumberWidth, kNumberDecimals, 1};

void AppendNumber(std::string& out, double value) { out += WriteReal(value, kNumberOut); }

// Reads fields of one record after another, stopping at the first failure.
class RecordReader {
 public:
  // This holds a reference to the split records, so the vector must outlive the reader;
  // ParseDataFile keeps both local.
  explicit RecordReader(const std::vector<std::string_view>& records) : records_(records) {}

  // Reads the 13 columns that start at 1-based column `first` of the 1-based record. Once any
  // field has failed, every later call returns false at once and leaves its target untouched, so
  // the first failure is the one reported.
  bool Real(int record, int first, double& value) {
    if (!result_.ok()) return false;
    std::optional<double> read =
        ReadReal(RecordField(records_[static_cast<std::size_t>(record - 1)], first, kNumberWidth),
                 kNumberDecimals);
    if (!read) return Fail(DataFileError::kNotANumber, record);
    // NaN or Inf would poison every figure computed from the data set.
    if (!std::isfinite(*read)) return Fail(DataFileError::kNotFinite, record);
    value = *read;
    return true;
  }

  // Same as Real, but for a four-column I4 field.
  bool Integer(int record, int first, int& value) {
    if (!result_.ok()) return false;
    std::optional<long long> read =
        ReadInteger(RecordField(records_[static_cast<std::size_t>(record - 1)], first, kIntegerWidth));
    if (!read) return Fail(DataFileError::kNotANumber, record);
    value = static_cast<int>(*read);  // four columns always fit an int
    return true;
  }

  // Returns false so that a reading method can end with `return Fail(...)`.
  bool Fail(DataFileError error, int record) {
    result_ = {error, record};
    return false;
  }

  const DataFileResult& result() const { return result_; }

 private:
  const std::vector<std::string_view>& records_;
  DataFileResult result_;
};

}  // namespace

// Writes the records in layout order with each field at full width. Record 1 is 4 + 4 + 13 + 2
// bytes (23), each pair record is 28, each parameter record 15 and each memo record 42. That makes
// 23 + 1400 + 120 + 294 = 1837 bytes, the size reserved.
std::string FormatDataFile(const DataSet& data) {
  std::string out;
  out.reserve(kDataFileBytes);
  out += WriteInteger(data.fitStatus, kIntegerWidth);
  out += WriteInteger(data.pointCount, kIntegerWidth);
  AppendNumber(out, data.fogDensity);
  out += kRecordEnd;
  // All 50 slots are written, including those beyond pointCount.
  for (int k = 0; k < kMaxPairs; ++k) {
    AppendNumber(out, data.exposures[static_cast<std::size_t>(k)]);
    AppendNumber(out, data.densities[static_cast<std::size_t>(k)]);
    out += kRecordEnd;
  }
  // ToArray gives the amplitude first, the order ParseDataFile restores with FromArray.
  for (double parameter : data.parameters.ToArray()) {
    AppendNumber(out, parameter);
    out += kRecordEnd;
  }
  for (const MemoLine& line : data.memo) {
    out += WriteText(line.view(), kMemoLineBytes);
    out += kRecordEnd;
  }
  return out;
}

DataFileResult ParseDataFile(std::string_view bytes, DataSet& data) {
  std::vector<std::string_view> records =
      SplitTextRecords(bytes, static_cast<std::size_t>(kDataFileRecords));
  // The error names the first missing record: a file of 40 records reports record 41.
  if (records.size() < static_cast<std::size_t>(kDataFileRecords)) {
    return {DataFileError::kTooFewRecords, static_cast<int>(records.size()) + 1};
  }
  // Everything goes into a scratch copy first: a file that fails half way
  // must not leave the caller's data set half replaced.
  DataSet scratch = data;
  RecordReader reader(records);
  reader.Integer(1, 1, scratch.fitStatus);
  reader.Integer(1, 5, scratch.pointCount);
  reader.Real(1, 9, scratch.fogDensity);
  // The range checks run only when all three fields of record 1 read, so a non-number there is
  // reported as kNotANumber rather than as a range error.
  if (reader.result().ok() && (scratch.pointCount < 0 || scratch.pointCount > kMaxPairs)) {
    return {DataFileError::kPointCountOutOfRange, 1};
  }
  if (reader.result().ok() && (scratch.fitStatus < kFitConverged || scratch.fitStatus > kFitFailed)) {
    return {DataFileError::kFitStatusOutOfRange, 1};
  }
  for (int k = 0; k < kMaxPairs; ++k) {
    // Pair k sits in record 2 + k: the exposure in columns 1..13 and the density from column 14.
    reader.Real(kFirstPairRecord + k, 1, scratch.exposures[static_cast<std::size_t>(k)]);
    reader.Real(kFirstPairRecord + k, 1 + kNumberWidth, scratch.densities[static_cast<std::size_t>(k)]);
  }
  std::array<double, ModelParameters::kCount> parameters{};
  for (int j = 0; j < ModelParameters::kCount; ++j) {
    reader.Real(kFirstParameterRecord + j, 1, parameters[static_cast<std::size_t>(j)]);
  }
  // A failed field anywhere in records 1..59 stops here, before the memo, and the scratch copy is
  // dropped.
  if (!reader.result().ok()) return reader.result();
  scratch.parameters = ModelParameters::FromArray(parameters);
  // This is set explicitly because the scratch copy started from the caller's data set, which may
  // hold another method.
  scratch.fitMethod = FitMethod::kIteration;
  for (int line = 0; line < kMemoLines; ++line) {
    std::string_view record = records[static_cast<std::size_t>(kFirstMemoRecord - 1 + line)];
    scratch.memo[static_cast<std::size_t>(line)].Assign(
        ReadText(RecordField(record, 1, kMemoLineBytes), kMemoLineBytes));
  }
  // Only now is the caller's data set replaced; modified and fileName come through unchanged from
  // the copy.
  data = scratch;
  return {};
}

std::string DescribeDataFileResult(const DataFileResult& result) {
  // The record is named only when it is above 0. For example, {kNotANumber, 7} gives "a numeric
  // field holds something else (record 7)".
  std::string where = result.record > 0 ? " (record " + std::to_string(result.record) + ")" : "";
  switch (result.error) {
    case DataFileError::kNone: return "ok";
    case DataFileError::kCannotOpen: return "cannot be opened";
    case DataFileError::kTooFewRecords: return "ends before record 66" + where;
    case DataFileError::kNotANumber: return "a numeric field holds something else" + where;
    case DataFileError::kNotFinite: return "a number is not finite" + where;
    case DataFileError::kPointCountOutOfRange: return "the point count is outside 0..50" + where;
    case DataFileError::kFitStatusOutOfRange: return "the fit status is outside 0..2" + where;
    case DataFileError::kCannotWrite: return "cannot be written";
    case DataFileError::kTooLarge: return "is larger than a data file can be (64 KiB)";
  }
  // This is reached only for a value outside the enumerators, since every case returns.
  return "unknown error";
}

}  // namespace tonark
