// TONARK.DEF on the disk, through the program's file view.
#pragma once

#include <string>
#include <string_view>

#include "dataset/settings_file.h"
#include "dataset/settings_record.h"

namespace tonark {

// Fills `settings` from TONARK.DEF in the program directory (a DOS path such
// as "A:"): a missing or unreadable file gives every default, a short or
// damaged one defaults from its first bad line on, and a value out of its
// range takes its default. Never creates the file and shows nothing; the
// result says which lines were bad.
SettingsRead ReadSettingsFile(std::string_view programDirectory, SettingsRecord& settings);

// What was wrong with the file, for the user; "" when nothing was. English
// for the batch commands, or the Japanese message of the start-up screen.
std::string SettingsFileNote(const SettingsRead& read);
std::string SettingsFileMessage(const SettingsRead& read);

// The start-up screen's word on a damaged file: the message in red on the
// message row with the buzzer, then the row cleared. Nothing when the file
// was sound.
void ShowSettingsFileMessage(const SettingsRead& read);

// Replaces TONARK.DEF with the 19 lines of `settings`, all or nothing: a
// failed write leaves the old file as it was. Returns 0 or the DOS error code.
int WriteSettingsFile(std::string_view programDirectory, const SettingsRecord& settings);

}  // namespace tonark
