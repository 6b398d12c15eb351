// TONARK.DEF on the disk, through the program's file view.
#pragma once

#include <string_view>

#include "dataset/settings_file.h"
#include "dataset/settings_record.h"

namespace tonark {

// Fills `settings` from TONARK.DEF in the program directory (a DOS path such
// as "A:"): a missing or unreadable file gives every default, a short or
// damaged one defaults from its first bad line on. Never creates the file and
// shows nothing.
void ReadSettingsFile(std::string_view programDirectory, SettingsRecord& settings);

// Replaces TONARK.DEF with the 19 lines of `settings`, all or nothing: a
// failed write leaves the old file as it was. Returns 0 or the DOS error code.
int WriteSettingsFile(std::string_view programDirectory, const SettingsRecord& settings);

}  // namespace tonark
