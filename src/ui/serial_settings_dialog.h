// The serial line dialogue: channel, speed, data bits, stop bits and parity
// of an RS-232C line, each changed by choosing its line in the side panel
// (rows 12-17), which steps the value to the next one it can take. The
// plotter output and the densitometer entry of the settings menu share it.
#pragma once

#include <array>
#include <string>

namespace tonark {

inline constexpr int kSerialDialogueItems = 6;
inline constexpr int kSerialSpeedItem = 2;
inline constexpr int kSerialDoneItem = 6;

// Edits the five values in place until " 設定終了  " (returns the RET key
// code) or ESC (returns the ESC key code; what was changed stays changed).
// The text window is left at rows 12-17, columns 63-73: the caller puts its
// own back.
int SerialSettingsDialog(int& channel, int& speed, int& dataBits, int& stopBits, int& parity);

// The line's equipment did not answer OpenSerial: red "電源OFFまたは未接続"
// at row 20, column 62, with the buzzer; then the place is blank again.
void ShowSerialNotReady();

// The six 17-byte items (11-byte label and 6-byte value field) for the
// values given.
std::array<std::string, kSerialDialogueItems> SerialDialogueItems(int channel, int speed,
                                                                  int dataBits, int stopBits,
                                                                  int parity);

// The value change of choosing `item` (1-5); anything else changes nothing.
void StepSerialValue(int item, int& channel, int& speed, int& dataBits, int& stopBits,
                     int& parity);

}  // namespace tonark
