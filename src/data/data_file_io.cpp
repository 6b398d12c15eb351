// The data file on the disk: host paths for the batch command, DOS paths for
// the dialogues. Either way a save replaces the old file only once the new
// one is complete.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "data/data_file.h"
#include "format/text.h"
#include "platform/dos/whole_file.h"

namespace tonark {
namespace {

// A data file is 1837 bytes; anything far larger is not one and is not read
// into memory.
constexpr std::size_t kMaxDataFileBytes = 64 * 1024;

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Writes `bytes` to a new file beside `target` and renames it over the
// target once every byte is on the disk; on failure the new file is removed
// and the target is untouched.
bool ReplaceHostFile(const std::filesystem::path& target, std::string_view bytes) {
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (std::filesystem::is_directory(target, ec)) return false;
  std::filesystem::path temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = folder / (".tonark-" + std::to_string(::getpid()) + "-" +
                          std::to_string(attempt) + ".tmp");
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  struct stat old {};
  if (ok && ::stat(target.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

}  // namespace

DataFileResult WriteDataFileAt(const DataSet& data, const std::filesystem::path& path) {
  if (!ReplaceHostFile(path, FormatDataFile(data))) return {DataFileError::kCannotWrite, 0};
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
