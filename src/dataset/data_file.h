// The .TNK data file: 66 fixed-layout text records ended by CR LF, numbers in
// fixed columns, memo lines as 40-byte texts, no signature. A file is a data
// file exactly when it reads with this layout.
//
//   record 1       fitStatus (I4), pointCount (I4), fogDensity (1PE13.5)
//   records 2..51  exposure k, density k (1PE13.5 each), all 50 slots
//   records 52..59 the eight parameters (1PE13.5), amplitude first
//   records 60..66 memo lines 1..7 (A40, trailing blanks kept)
//
// The byte-level work only (DataSet <-> bytes); the files themselves are
// read and written by datadialog/data_file_io.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "format/text.h"
#include "dataset/data_set.h"
#include "dataset/settings_record.h"

namespace tonark {

inline constexpr int kDataFileRecords = 66;
inline constexpr std::size_t kDataFileBytes = 1837;
inline constexpr int kDataPathBytes = 50;
// A data file is 1837 bytes (more with long lines or extra columns); both
// readers, the menu's and the batch command's, refuse anything larger than
// this, so a file loads in the one exactly when it loads in the other.
inline constexpr std::size_t kMaxDataFileBytes = 64 * 1024;

enum class DataFileError {
  kNone,
  kCannotOpen,            // no such file, or it cannot be read
  kTooFewRecords,         // the file ends before record 66
  kNotANumber,            // a numeric field holds something else
  kNotFinite,             // a numeric field overflows or says NaN / Inf
  kPointCountOutOfRange,  // pointCount outside 0..50
  kFitStatusOutOfRange,   // fitStatus outside 0..2
  kCannotWrite,           // the file or its directory cannot be written
  kTooLarge,              // larger than kMaxDataFileBytes: not a data file
};

struct DataFileResult {
  DataFileError error = DataFileError::kNone;
  int record = 0;  // 1-based record where reading stopped; 0 when not tied to one
  bool ok() const { return error == DataFileError::kNone; }
};

// A short English description of an error, for the batch command.
std::string DescribeDataFileResult(const DataFileResult& result);

// The 1837 bytes of the file of `data`. Only the stored fields are used:
// fitStatus, pointCount, fogDensity, all 50 pairs, parameters, memo.
std::string FormatDataFile(const DataSet& data);

// Reads the bytes of a data file. On success the stored fields of `data` are
// replaced (modified and fileName are the caller's); on any failure `data` is
// left exactly as it was.
DataFileResult ParseDataFile(std::string_view bytes, DataSet& data);

// Divides a path at its last ':' or '\': the directory keeps that character,
// the name is the rest. Returns 1 (nothing changed) for an empty path, an
// empty name, a name longer than the 12 bytes of fileName (the name kept
// must be the file's whole name) or a directory longer than its setting;
// else 0.
int SplitPath(std::string_view path, FixedText<kDataDirectoryBytes>& directory, FileName& name);

}  // namespace tonark
