// The program fixture over a temporary folder tree, with the drives of the file view set up on it:
// A: = <tree>/home, C: = <tree>/start (the current drive), D: = <tree>/extra.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ctime>
#include <fstream>
#include <string>

#include "platform/dos/file_view.h"
#include "support/program_fixture.h"

namespace tonark::testing {

class DosTree : public ProgramTest {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "tonark-dos-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    for (const char* folder : {"home", "start", "extra"}) {
      std::filesystem::create_directory(root_ / folder);
    }
    ASSERT_EQ(ConfigureDrives((root_ / "home").string(), (root_ / "start").string(),
                              {(root_ / "extra").string()}),
              "");
  }

  void TearDown() override {
    // Folders a test made unreadable must be opened again to be removed.
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(
             root_, std::filesystem::directory_options::skip_permission_denied, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      if (!it->is_symlink()) chmod(it->path().c_str(), 0755);
    }
    chmod(root_.c_str(), 0755);
    std::filesystem::remove_all(root_, ignored);
    ProgramTest::TearDown();
  }

  // A host path below the drive C: folder.
  std::filesystem::path Start(const std::string& relative = "") const {
    return relative.empty() ? root_ / "start" : root_ / "start" / relative;
  }
  std::filesystem::path Home(const std::string& relative = "") const {
    return relative.empty() ? root_ / "home" : root_ / "home" / relative;
  }

  static void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Sets the modification time of `file` to noon, local time, of a date.
  static void SetDate(const std::filesystem::path& file, int year, int month, int day);

  std::filesystem::path root_;
};

inline void DosTree::SetDate(const std::filesystem::path& file, int year, int month, int day) {
  std::tm when{};
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  when.tm_hour = 12;
  when.tm_isdst = -1;
  timespec times[2];
  times[0].tv_sec = times[1].tv_sec = std::mktime(&when);
  times[0].tv_nsec = times[1].tv_nsec = 0;
  utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

}  // namespace tonark::testing
