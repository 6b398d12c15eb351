// Text records as the program's files hold them (the data file, TONARK.DEF):
// lines ended by LF, a CR before the LF not part of the record, fields cut
// from fixed columns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tonark {

// The first `maxRecords` records of `bytes`. A last record without its LF
// still counts; an LF at the very end does not start another record.
std::vector<std::string_view> SplitTextRecords(std::string_view bytes, std::size_t maxRecords);

// Columns first .. first + width - 1 (1-based) of a record; a record that
// ends before them reads as if padded with blanks.
std::string RecordField(std::string_view record, int first, int width);

}  // namespace tonark
