// For the screen tests of the menus and the help: a temporary program home
// as drive A: for the help file, and help files made to measure.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "format/sjis.h"
#include "platform/dos/file_view.h"

namespace tonark::testing {

// A temporary folder as drive A: (and C:), removed afterwards.
class TempHome {
 public:
  TempHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tonark-shell-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) root_ = pattern;
    Mount();
  }
  // The folder as drives A: and C: again, after a reset of the run state.
  void Mount() const {
    ResetFileView();
    ConfigureDrives(root_.string(), root_.string(), {});
  }
  ~TempHome() {
    ResetFileView();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(root_ / name, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path root_;
};

// A help file: 27 sections of the given line counts (closing line included),
// line j of section k reading "Sk-Lj".
inline std::string HelpFileOf(const std::vector<int>& counts) {
  auto line = [](std::string text) {
    text.resize(78, ' ');
    return text + "\r\n";
  };
  std::string file;
  for (int count : counts) {
    char index[8];
    std::snprintf(index, sizeof index, "%4d", count);
    file += line(index);
  }
  file += line("index ends");
  for (std::size_t k = 0; k < counts.size(); ++k) {
    for (int j = 1; j <= counts[k]; ++j) {
      file += line(j == counts[k] ? "closing"
                                  : "S" + std::to_string(k + 1) + "-L" + std::to_string(j));
    }
  }
  return file;
}

}  // namespace tonark::testing
