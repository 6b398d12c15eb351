// The data file on the disk: host paths for the batch command, DOS paths for
// the dialogues. Either way a save replaces the old file only once the new
// one is complete.
#include <fstream>
#include <iterator>

#include "datadialog/data_file_io.h"
#include "format/text.h"
#include "platform/dos/whole_file.h"

namespace tonark {

DataFileResult WriteDataFileAt(const DataSet& data, const std::filesystem::path& path) {
  if (ReplaceHostFile(path.string(), FormatDataFile(data)) != 0) {
    return {DataFileError::kCannotWrite, 0};
  }
  return {};
}

DataFileResult ReadDataFileAt(DataSet& data, const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return {DataFileError::kCannotOpen, 0};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {DataFileError::kCannotOpen, 0};
  std::string bytes;
  bytes.resize(kMaxDataFileBytes + 1);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return {DataFileError::kCannotOpen, 0};
  if (bytes.size() > kMaxDataFileBytes) return {DataFileError::kTooLarge, 0};
  return ParseDataFile(bytes, data);
}

int WriteDataFile(const DataSet& data, std::string_view path) {
  std::string_view name = path.substr(0, static_cast<std::size_t>(TrimmedLength(path)));
  if (name.empty()) return 1;
  return WriteWholeFile(name, FormatDataFile(data)) == 0 ? 0 : 1;
}

int ReadDataFile(DataSet& data, std::string_view path) {
  std::string_view name = path.substr(0, static_cast<std::size_t>(TrimmedLength(path)));
  if (name.empty()) return 1;
  FileBytes file = ReadWholeFile(name, kMaxDataFileBytes);
  if (file.error != 0) return 1;
  return ParseDataFile(file.bytes, data).ok() ? 0 : 1;
}

}  // namespace tonark
