// The settings file TONARK.DEF: 19 lines ended by CR LF, one value a line, in
// the order of SettingsRecord:
//   1-3   the two average-gradient densities, the sensitivity density (F5.2)
//   4     the data directory (A40)
//   5     paper size (I5)          6  character size (F5.2)
//   7     line-type label (I5)     8  printer model (I5)
//   9     marker size (F5.2)
//   10-14 plotter port: channel, speed, data bits, stop bits, parity (I5)
//   15-19 densitometer port, the same five (I5)
// The byte-level work only (SettingsRecord <-> bytes); the file itself is
// read and written by settings/settings_file_io.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dataset/settings_record.h"

namespace tonark {

inline constexpr int kSettingsLines = 19;

struct SettingsRead {
  SettingsRecord settings;
  // Lines taken from the file. The first line that cannot be read (the file
  // ends, or the text does not fit the line's form) and every later one keep
  // their defaults.
  int linesRead = 0;
  // The first line whose text does not fit its form (1-based); 0 when none
  // (a file that merely ends early is not damaged).
  int unreadableLine = 0;
  // Lines read whose value is out of its range (settings_record.h): each of
  // those fields keeps its default, and the lines after it are read.
  std::vector<int> outOfRangeLines;
  bool Damaged() const { return unreadableLine != 0 || !outOfRangeLines.empty(); }
};

// The 19 lines of the file. A value out of its range (never one the
// dialogues store) is written as its default, so every line reads back.
std::string FormatSettingsFile(const SettingsRecord& settings);

// The record that the bytes of a settings file give; every value is checked
// against its range.
SettingsRead ParseSettingsFile(std::string_view bytes);

// `settings` with every value out of its range replaced by its default; the
// file lines (1-based) of the values replaced go to `lines` when given.
SettingsRecord UsableSettings(const SettingsRecord& settings, std::vector<int>* lines = nullptr);

// "A:" -> "A:\TONARK.DEF": the trimmed program directory and the file name.
std::string SettingsPath(std::string_view programDirectory);

}  // namespace tonark
