// Saving and loading the data set: the path prompt with its checks, and the
// load through the file browser.
#include "datadialog/save_load.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "datadialog/data_entry.h"
#include "datadialog/data_file_io.h"
#include "ui/field_editor.h"
#include "datadialog/fit_dialogue.h"
#include "dataset/usable_pairs.h"
#include "format/sjis.h"
#include "format/text.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/dos_services.h"
#include "platform/keyboard.h"
#include "platform/sound_clock.h"
#include "platform/text_screen.h"
#include "plotdev/plot_setup.h"
#include "platform/screen_layout.h"
#include "ui/screen_helpers.h"

namespace tonark {
namespace {

constexpr int kMessageBeep_ms = 1500;
constexpr int kPathColumn = 9;
constexpr int kPathCloseColumn = 59;
constexpr int kYesNoColumn = 13;
constexpr std::string_view kExtension = ".TNK";

void ShowError(const std::string& message) {
  PutText(kMessageRow, 1, message, kRed, 0);
  Beep(kMessageBeep_ms);
}

// The path the prompt starts with: the data directory and the file name,
// with no separator (the directory keeps its ":" or "\").
DataPath StartPath(const DataDirectory& dataDirectory, const FileName& fileName) {
  std::string name(fileName.view());
  // A name never set holds NUL bytes, which would stay inside the path.
  std::replace(name.begin(), name.end(), '\0', ' ');
  return DataPath(std::string(dataDirectory.trimmed()) + name);
}

// The file name of a path: what follows its last ":" or "\" (a trail byte
// 0x5C of a kanji divides nothing).
std::string_view NamePart(std::string_view path) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (IsLeadByte(path[i])) {
      ++i;
    } else if (path[i] == ':' || path[i] == '\\') {
      start = i + 1;
    }
  }
  return path.substr(start);
}

// A file name without a "." gets the extension after its last character; a
// "." in a directory name (C:\DATA.V2\SAMPLE) does not count.
void AddExtension(DataPath& path) {
  const std::string_view name = NamePart(path.trimmed());
  if (name.empty() || name.find('.') != std::string_view::npos) return;
  path.Assign(std::string(path.trimmed()) + std::string(kExtension));
}

}  // namespace

SaveLoadState& SaveLoad() {
  static SaveLoadState state;
  return state;
}

void ResetSaveLoadState() { SaveLoad() = SaveLoadState{}; }

OverwriteAnswer ConfirmOverwrite(std::string_view path) {
  OverwriteAnswer result;
  // Renaming a file to its own name is refused with 5 exactly when it exists.
  if (RenameFile(path, path) != kDosAccessDenied) return result;
  PutText(kMessageRow, 1, TONARK_SJIS("オーバライト          [ESC]戻る"), kWhite, 0);
  result.answer = AskYesNo(kMessageRow, kYesNoColumn, 'Y');
  if (result.answer == 'Y') {
    // The old file stays until the new one is complete (the writer renames
    // it over the old one), so it is not deleted here; what would stop its
    // deletion (read-only, a folder) stops the save here all the same.
    OpenedFile opened = OpenFile(path);
    if (opened.error == 0) {
      CloseFile(opened.handle);
    } else {
      ShowError(TONARK_SJIS("ディスク記録エラー発生."));
      result.error = 1;
    }
  }
  ClearArea(kMessageArea);
  return result;
}

int CheckFreeSpace(std::string_view directory, int bytesNeeded) {
  int drive = 0;  // the current drive
  if (directory.size() >= 2 && directory[1] == ':') {
    const unsigned char letter = static_cast<unsigned char>(directory[0]);
    if (!std::isalpha(letter)) return 1;
    drive = std::toupper(letter) - 'A' + 1;
  }
  const DiskFree free = GetDiskFree(drive);
  return free.error != 0 || free.bytes < bytesNeeded ? 1 : 0;
}

void SaveData(DataSet& data, DataDirectory& dataDirectory) {
  DataPath path = StartPath(dataDirectory, data.fileName);
  for (;;) {
    ClearArea(kMessageArea);
    PutText(kMessageRow, 1, TONARK_SJIS("ﾌｧｲﾙ名 ["), kWhite, 0);
    PutText(kMessageRow, kPathCloseColumn, TONARK_SJIS("]  [ESC]記録中止"), kWhite, 0);
    const FieldExit exit = EditField(kMessageRow, kPathColumn, path.span(),
                                     static_cast<int>(path.size()),
                                     FieldKind{FieldCharacters::kFileName});
    ClearArea(kMessageArea);
    const int key = exit.key;
    if (key == kKeyEsc) return;
    if (key != kKeyRet) continue;

    AddExtension(path);
    // The name is written as typed, so it must be one the old system could
    // hold: the name kept for the next save and the file written are then
    // the same, and the browser lists it under that name.
    const std::string_view name = NamePart(path.trimmed());
    if (!name.empty() && !IsUpperDosName(name)) {
      ShowError(TONARK_SJIS("ファイル名は8文字､拡張子は3文字までです."));
      continue;
    }
    if (SplitPath(path.view(), dataDirectory, data.fileName) != 0) {
      ShowError(TONARK_SJIS("ファイル名が無効です."));
      continue;
    }
    const OverwriteAnswer overwrite = ConfirmOverwrite(path.trimmed());
    if (overwrite.answer != 'Y' || overwrite.error != 0) continue;
    if (CheckFreeSpace(dataDirectory.view(), kSaveBytesNeeded) != 0) {
      ShowError(TONARK_SJIS("ディスク空容量不足です."));
      continue;
    }
    PutText(kMessageRow, 1, TONARK_SJIS("ディスクに記録中"), kWhite, 0);
    if (WriteDataFile(data, path.view()) != 0) {
      ShowError(TONARK_SJIS("ディスク記録エラー発生."));
      continue;
    }
    ClearArea(kMessageArea);
    data.modified = 0;
    return;
  }
}

namespace {

// A file written elsewhere can hold a pair that the table would refuse: it
// is loaded, so that it can be mended in the table, but the user is told
// which pair it is before a fit or a plot makes no sense of it.
void WarnOfUnusablePair(const DataSet& data) {
  const UnusablePair bad = FindUnusablePair(data);
  if (!bad) return;
  const std::string what = bad.exposure ? TONARK_SJIS("露光量") : TONARK_SJIS("濃度");
  const std::string message = TONARK_SJIS("注意: 第") + std::to_string(bad.pair) +
                              TONARK_SJIS("組の") + what + TONARK_SJIS("は使えない値です.");
  PutText(kMessageRow, 1, message, kYellow, 0);
  Beep(kMessageBeep_ms);
}

}  // namespace

void LoadData(DataSet& data, DataDirectory& dataDirectory) {
  DataPath& path = SaveLoad().loadPath;
  ClearMenuArea();
  for (;;) {
    // The status line names the file of the data in memory: a picked file
    // that does not read leaves the old name.
    FileName picked = data.fileName;
    if (BrowseFiles(dataDirectory, kExtension, path, picked) == kKeyEsc) {
      ClearMenuArea();
      return;
    }
    DataSet loaded = data;
    if (ReadDataFile(loaded, path.view()) == 0) {
      // Loading replaces the data in memory: unsaved work is not dropped
      // without a question, and NO leaves it as it was.
      if (data.UnsavedWork() && !ConfirmDiscard()) {
        ClearMenuArea();
        return;
      }
      data = loaded;
      data.fileName = picked;
      data.modified = 0;
      ShowWorkPage();
      ShowDataSummary(data.exposures, data.densities, data.pointCount, data.parameters,
                      data.fogDensity, data.memo, data.fitStatus);
      WarnOfUnusablePair(data);
      return;
    }
    ShowError(TONARK_SJIS("TONARKのデータではありません."));
    ClearArea(kMessageArea);
  }
}

}  // namespace tonark
