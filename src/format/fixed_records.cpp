/*
 * Cuts a byte buffer into LF-ended records, each a view into that buffer, and reads fixed 1-based
 * columns of a record as a blank-filled string.
 */
#include "format/fixed_records.h"

namespace tonark {

std::vector<std::string_view> SplitTextRecords(std::string_view bytes, std::size_t maxRecords) {
  std::vector<std::string_view> records;
  while (!bytes.empty() && records.size() < maxRecords) {
    std::size_t end = bytes.find('\n');
    std::string_view record = bytes.substr(0, end);
    // Only a record ended by an LF loses a trailing CR, so a last record "AB\r" with no LF keeps
    // its CR.
    if (end != std::string_view::npos && !record.empty() && record.back() == '\r') {
      record.remove_suffix(1);
    }
    records.push_back(record);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }
  return records;
}

std::string RecordField(std::string_view record, int first, int width) {
  std::string field(static_cast<std::size_t>(width), ' ');
  // A 5-byte record read with first 4 and width 5 gives its bytes 4..5 and then three blanks.
  std::size_t start = static_cast<std::size_t>(first - 1);
  if (start < record.size()) {
    std::string_view part = record.substr(start, static_cast<std::size_t>(width));
    field.replace(0, part.size(), part);
  }
  return field;
}

}  // namespace tonark
