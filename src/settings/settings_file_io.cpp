// TONARK.DEF in the program directory: read at start-up and by the batch
// commands, replaced all or nothing when the settings are written.
#include "settings/settings_file_io.h"

#include "dataset/settings_file.h"
#include "platform/dos/whole_file.h"
#include "format/sjis.h"
#include "platform/ports/hard_copy.h"
#include "platform/sound_clock.h"
#include "platform/text_screen.h"
#include "platform/screen_layout.h"
#include "ui/screen_helpers.h"

namespace tonark {

namespace {

// Lines named in a message at most; more are counted.
constexpr std::size_t kLinesNamed = 4;
constexpr int kMessageBeep_ms = 1500;

std::string LineList(const std::vector<int>& lines) {
  std::string text;
  for (std::size_t k = 0; k < lines.size() && k < kLinesNamed; ++k) {
    text += (k == 0 ? "" : ",") + std::to_string(lines[k]);
  }
  return text;
}

}  // namespace

SettingsRead ReadSettingsFile(std::string_view programDirectory, SettingsRecord& settings) {
  // A settings file is 19 short lines; a huge file of that name is not one.
  constexpr std::size_t kMaxSettingsBytes = 64 * 1024;
  FileBytes file = ReadWholeFile(SettingsPath(programDirectory), kMaxSettingsBytes);
  SettingsRead read = file.error == 0 ? ParseSettingsFile(file.bytes) : SettingsRead{};
  settings = read.settings;
  // The screen hard copy speaks the printer family chosen in the settings.
  SetPrinterModel(settings.printerModel);
  return read;
}

std::string SettingsFileNote(const SettingsRead& read) {
  std::string note;
  if (!read.outOfRangeLines.empty()) {
    note += "TONARK.DEF line" + std::string(read.outOfRangeLines.size() > 1 ? "s " : " ") +
            LineList(read.outOfRangeLines) +
            (read.outOfRangeLines.size() > kLinesNamed ? " and more" : "") +
            ": value out of range, the default is used";
  }
  if (read.unreadableLine != 0) {
    if (!note.empty()) note += "; ";
    note += "TONARK.DEF line " + std::to_string(read.unreadableLine) +
            " cannot be read: it and the lines after it take their defaults";
  }
  return note;
}

std::string SettingsFileMessage(const SettingsRead& read) {
  if (read.unreadableLine != 0) {
    return "TONARK.DEF " + std::to_string(read.unreadableLine) +
           TONARK_SJIS("行目が読めません. 以降の行は既定値です.");
  }
  if (read.outOfRangeLines.empty()) return "";
  return "TONARK.DEF " + LineList(read.outOfRangeLines) +
         (read.outOfRangeLines.size() > kLinesNamed ? TONARK_SJIS("他") : std::string()) +
         TONARK_SJIS("行目の値は使えません. 既定値にしました.");
}

void ShowSettingsFileMessage(const SettingsRead& read) {
  if (!read.Damaged()) return;
  // A file with bad values of both kinds shows both, one after the other.
  std::vector<std::string> messages;
  if (!read.outOfRangeLines.empty()) {
    SettingsRead ranges = read;
    ranges.unreadableLine = 0;
    messages.push_back(SettingsFileMessage(ranges));
  }
  if (read.unreadableLine != 0) messages.push_back(SettingsFileMessage(read));
  for (const std::string& message : messages) {
    ClearArea(kMessageArea);
    PutText(kMessageRow, 1, message, kRed, 0);
    Beep(kMessageBeep_ms);
    ClearArea(kMessageArea);
  }
}

int WriteSettingsFile(std::string_view programDirectory, const SettingsRecord& settings) {
  return WriteWholeFile(SettingsPath(programDirectory), FormatSettingsFile(settings));
}

}  // namespace tonark
