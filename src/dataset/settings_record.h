// The values that stay the same from one experiment to the next, in the order
// of the settings file TONARK.DEF. The main program owns one record for the
// whole run; every member's initial value is its default.
#pragma once

#include "format/text.h"

namespace tonark {

// The data directory in memory holds whatever folder a typed path of the
// 50-byte path field names; TONARK.DEF keeps it in a 40-byte field.
inline constexpr int kDataDirectoryBytes = 50;
inline constexpr int kDataDirectoryFileBytes = 40;

// What each setting may hold: what the settings dialogues offer, and what
// the settings file is read and written with. A value outside takes its
// default.
inline constexpr double kMaxReferenceDensity = 6.0;  // the table's density limit
inline constexpr double kMaxCharacterSize = 10.0;    // a tenth of the drawing's height
inline constexpr double kMaxMarkerSize = 10.0;
inline constexpr int kPaperSizes = 5;

// Reference densities above the base density: a density of 0 above it is
// reached at no exposure.
inline bool ReferenceDensityUsable(double d) { return d > 0.0 && d <= kMaxReferenceDensity; }
inline bool CharacterSizeUsable(double size) { return size > 0.0 && size <= kMaxCharacterSize; }
// 0: the markers' size of the first characteristic plot.
inline bool MarkerSizeUsable(double size) { return size >= 0.0 && size <= kMaxMarkerSize; }
// 75 * 2^k bits per second up to 9600.
inline bool SerialSpeedUsable(int speed) {
  for (int s = 75; s <= 9600; s *= 2) {
    if (speed == s) return true;
  }
  return false;
}

struct SerialPortSettings {
  int channel = 1;  // 1 to 3
  int speed = 2400;  // bits per second
  int dataBits = 8;  // 7 or 8
  int stopBits = 1;  // 1 or 2
  int parity = 0;    // 0 none, 1 odd, 2 even

  friend bool operator==(const SerialPortSettings&, const SerialPortSettings&) = default;
};

struct SettingsRecord {
  double averageGradientDensity1 = 2.0;  // above the base density
  double averageGradientDensity2 = 0.25;
  double sensitivityDensity = 1.0;
  FixedText<kDataDirectoryBytes> dataDirectory;  // blank = the current directory
  int paperSize = 1;                              // 1 A4, 2 A3, 3 B5, 4 B4, 5 B3
  float characterSize = 2.5f;
  int lineTypeLabel = 1;  // 1 = every plotted curve gets a legend entry
  int printerModel = 0;   // 0 NEC PC-PR class, 1 ESC/P class
  float markerSize = 0.6f;
  SerialPortSettings plotterPort{1, 2400, 8, 1, 0};
  SerialPortSettings densitometerPort{2, 300, 8, 1, 0};

  friend bool operator==(const SettingsRecord&, const SettingsRecord&) = default;
};

}  // namespace tonark
