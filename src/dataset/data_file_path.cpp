// Dividing a typed DOS path into the data directory and the file name.
#include "dataset/data_file.h"

namespace tonark {

int SplitPath(std::string_view path, FixedText<kDataDirectoryBytes>& directory, FileName& name) {
  path = path.substr(0, static_cast<std::size_t>(TrimmedLength(path)));
  // Only single-byte characters can divide: the trail byte of a kanji may be
  // 0x5C, the same byte as '\'.
  std::size_t divide = std::string_view::npos;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (IsLeadByte(path[i])) {
      ++i;
    } else if (path[i] == ':' || path[i] == '\\') {
      divide = i;
    }
  }
  std::size_t nameStart = divide == std::string_view::npos ? 0 : divide + 1;
  std::string_view folder = path.substr(0, nameStart);
  std::string_view file = path.substr(nameStart);
  // A directory that does not fit its setting would send the next save
  // somewhere else.
  if (file.empty() || file.size() > static_cast<std::size_t>(kFileNameBytes) ||
      folder.size() > directory.size()) {
    return 1;
  }
  directory.Assign(folder);
  name.Assign(file);
  return 0;
}

}  // namespace tonark
