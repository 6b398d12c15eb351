// A headless screen over a real folder tree for the save, load and browser
// tests: A: = <tree>/home, B: = "/", C: = <tree>/start (the current drive).
// The message row is recorded whenever the buzzer starts, because an error
// message is cleared again once its beep has sounded.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/browser.h"
#include "data/data_file.h"
#include "data/save_load.h"
#include "format/sjis.h"
#include "platform/backend/headless.h"
#include "platform/dos/file_view.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/text_dump.h"
#include "plotdev/plot_setup.h"
#include "plotdev/plot_state.h"
#include "shell/shell_state.h"

namespace tonark::testing {

class MessageRecorder : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void Sound(bool on) override {
    if (on) messages.push_back(TextDumpRow(Machine(), 20));
    HeadlessBackend::Sound(on);
  }
  std::vector<std::string> messages;  // row 20 as UTF-8 at each beep
};

class FileDialogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "tonark-files-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    std::filesystem::create_directory(root_ / "home");
    std::filesystem::create_directory(root_ / "start");
    ResetFileView();
    ASSERT_EQ(ConfigureDrives((root_ / "home").string(), (root_ / "start").string(), {}), "");
    ResetBrowserState();
    ResetSaveLoadState();
  }

  void TearDown() override {
    SetBackend(nullptr);
    ResetFileView();
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      chmod(it->path().c_str(), 0755);
    }
    std::filesystem::remove_all(root_, ignored);
  }

  // A fresh machine whose keyboard plays `script`; the file view and the
  // dialogues' remembered state are kept.
  void Keys(std::string_view script) {
    SetBackend(nullptr);
    ResetMachine();
    ResetPlotState();
    ResetShellState();
    KeyScriptParse parse = ParseKeyScript(script);
    ASSERT_TRUE(parse.ok) << parse.error;
    backend_ = std::make_unique<MessageRecorder>(std::move(parse.steps));
    SetBackend(backend_.get());
    InitPlot(0, 0);
  }

  // Runs a dialogue; true when it returned before the script was used up.
  template <typename Dialogue>
  bool Run(Dialogue dialogue) {
    try {
      dialogue();
      return true;
    } catch (const InputEnded&) {
      return false;
    }
  }

  const std::vector<std::string>& Messages() const { return backend_->messages; }
  // The message row as it stood at the k-th beep (0-based).
  std::string Message(std::size_t k) const {
    return k < Messages().size() ? Messages()[k] : std::string("(no beep)");
  }
  // Whether any row of the main text window shows `utf8`.
  static bool WorkAreaShows(std::string_view utf8) {
    for (int row = 2; row <= 18; ++row) {
      if (Row(row).find(utf8) != std::string::npos) return true;
    }
    return false;
  }

  static std::string Row(int row) { return TextDumpRow(Machine(), row); }
  // Columns first..last of a row as UTF-8 of their Shift-JIS cells.
  static std::string Cells(int row, int first, int last) {
    std::string bytes;
    for (int c = first; c <= last; ++c) bytes += static_cast<char>(Machine().text.plane.At(row, c).code);
    return ToUtf8(bytes);
  }
  static const TextCell& Cell(int row, int column) { return Machine().text.plane.At(row, column); }
  // The list row (4..17) that carries the reverse bar; 0 when none.
  static int BarRow() {
    for (int row = 4; row <= 17; ++row) {
      if (Cell(row, 63).attribute.reverse) return row;
    }
    return 0;
  }

  std::filesystem::path Start(const std::string& relative = "") const {
    return relative.empty() ? root_ / "start" : root_ / "start" / relative;
  }
  static void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // Sets the modification time of `file` to noon, local time, of a date.
  static void SetDate(const std::filesystem::path& file, int year, int month, int day) {
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = 12;
    when.tm_isdst = -1;
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = std::mktime(&when);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    utimensat(AT_FDCWD, file.c_str(), times, 0);
  }
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A data set with a few pairs, a memo line naming it and computed
  // parameters, as a data file's bytes.
  static DataSet Sample(std::string_view film) {
    DataSet data;
    data.pointCount = 3;
    data.exposures = {2.0, 4.0, 8.0};
    data.densities = {0.2, 0.9, 1.6};
    data.fogDensity = 0.15;
    data.memo[1].Assign(film);
    data.fitStatus = kFitConverged;
    return data;
  }

  std::filesystem::path root_;
  std::unique_ptr<MessageRecorder> backend_;
};

}  // namespace tonark::testing
