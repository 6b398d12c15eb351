// The data directory: typed on the message row, checked against the drive
// view and stored as the drive view names it, with its closing "\".
#include <cstdlib>
#include <filesystem>
#include <string>

#include "format/sjis.h"
#include "format/text.h"
#include "platform/dos/file_view.h"
#include "platform/keyboard.h"
#include "platform/sound_clock.h"
#include "platform/text_screen.h"
#include "platform/screen_layout.h"
#include "settings/settings_menu.h"
#include "ui/field_editor.h"
#include "ui/screen_helpers.h"

namespace tonark {
namespace {

constexpr int kFieldColumn = 15;
constexpr int kFieldBytes = 38;  // of the 40 the settings file keeps
constexpr int kCloseColumn = 53;
constexpr int kRefusedBeep_ms = 1500;

bool EndsWithBackslash(std::string_view path) {
  // The trail byte of a kanji may be 0x5C; only a separator counts.
  std::size_t i = 0;
  bool separator = false;
  while (i < path.size()) {
    separator = path[i] == '\\';
    i += IsLeadByte(static_cast<unsigned char>(path[i])) ? 2 : 1;
  }
  return separator;
}

void ShowRefusal(int status) {
  const std::string& text = status == kDirectoryTooLong
                                ? TONARK_SJIS("ﾃﾞｨﾚｸﾄﾘ名が長すぎます.")
                                : TONARK_SJIS("ﾃﾞｨﾚｸﾄﾘが見つかりません.");
  ClearArea(kMessageArea);
  PutText(kMessageRow, 1, text, kRed, 0);
  Beep(kRefusedBeep_ms);
}

}  // namespace

DirectoryEntry CheckDataDirectory(std::string_view typed) {
  DirectoryEntry entry;
  typed = typed.substr(0, static_cast<std::size_t>(TrimmedLength(typed)));
  if (typed.empty()) return entry;  // the current folder
  const ResolvedPath resolved = ResolveDosPath(typed);
  std::error_code ignored;
  if (resolved.error != 0 || !resolved.exists ||
      !std::filesystem::is_directory(resolved.hostPath, ignored)) {
    entry.status = kDirectoryMissing;
    return entry;
  }
  entry.directory = resolved.dosPath;
  if (!EndsWithBackslash(entry.directory)) entry.directory += '\\';
  if (entry.directory.size() > static_cast<std::size_t>(kDataDirectoryFileBytes)) {
    entry.status = kDirectoryTooLong;
    entry.directory.clear();
  }
  return entry;
}

void EditDataDirectory(FixedText<kDataDirectoryBytes>& directory) {
  FixedText<kDataDirectoryFileBytes> work;
  work.Assign(directory.view().substr(0, kDataDirectoryFileBytes));
  for (;;) {
    ClearArea(kMessageArea);
    PutText(kMessageRow, 1, TONARK_SJIS("ﾌｧｨﾙ･ﾃﾞｨﾚｸﾄﾘ ["), kWhite, 0);
    PutText(kMessageRow, kCloseColumn, "]", kWhite, 0);
    const FieldExit exit = EditField(kMessageRow, kFieldColumn, work.span(), kFieldBytes,
                                     FieldKind{FieldCharacters::kFileName});
    if (exit.key == kKeyEsc) break;
    // RET on the untouched entry keeps the directory as it is, even one
    // longer than the field shows (set by browsing).
    if (exit.unchanged && directory.trimmed().size() > static_cast<std::size_t>(kFieldBytes)) {
      break;
    }
    if (exit.key != kKeyRet && exit.key != 0) continue;
    const DirectoryEntry entry = CheckDataDirectory(exit.key == 0 ? std::string_view() : work.view());
    if (entry.status != kDirectoryOk) {
      ShowRefusal(entry.status);
      continue;
    }
    directory.Assign(entry.directory);
    break;
  }
  ClearArea(kMessageArea);
}

}  // namespace tonark
