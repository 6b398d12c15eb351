// Main-menu item 10: the settings menu. Nine items, one dialogue each for
// the reference densities, the data directory, the plotter paper, the plot
// character size, the curve legend, the printer family and the densitometer
// line, and the last item, which writes TONARK.DEF and leaves. Every change
// is in force at once for the rest of the run; ESC leaves without writing.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "dataset/settings_record.h"
#include "format/text.h"

namespace tonark {

inline constexpr int kSettingsMenuItems = 9;
inline constexpr int kSettingsMenuItemBytes = 17;
inline constexpr int kWriteSettingsItem = 9;

// What the settings dialogues remember from one call to the next.
struct SettingsMenuState {
  int paperChoice = 1;       // the paper highlighted first
  int lineTypeAnswer = 'Y';  // the legend answer offered first
};
SettingsMenuState& SettingsMenu();
void ResetSettingsMenuState();

// The nine 17-byte menu items.
const std::array<std::string, kSettingsMenuItems>& SettingsMenuItems();

// The work function: the settings menu until ESC or item 9. programDirectory
// is the DOS folder of TONARK.DEF ("A:"). Item 9 first asks
// "設定値をA:\TONARK.DEFに記録します [YES/NO]" with NO preset (NO goes back to
// the menu); after writing, "設定値をA:\TONARK.DEFに記録しました." stands on the
// message row under the main menu. Keys typed before the menu appears are
// dropped.
void EditSettings(std::string_view helpPath, std::string_view programDirectory,
                  SettingsRecord& settings);

// Item 9: TONARK.DEF replaced with the settings, all or nothing. A failed
// write says so in red with the buzzer and keeps the old file; the settings
// stay in force either way. Returns 0 or the DOS error code.
int WriteSettingsWithMessage(std::string_view programDirectory, const SettingsRecord& settings);

// The dialogues of items 1 to 8. Each edits its fields in place.
void EditAverageGradientDensities(double& density1, double& density2);
void EditSensitivityDensity(double& density);
void EditDataDirectory(FixedText<kDataDirectoryBytes>& directory);
void EditPaperSize(int& paperSize);
void EditCharacterSize(float& size);
void EditLineTypeLabel(int& flag);
void EditPrinterModel(int& model);
void EditDensitometerPort(SerialPortSettings& port);

// The paper menu of EditPaperSize: the paper chosen goes into paperSize and
// to the plot layer; ESC leaves paperSize as it was.
void SelectPaperSize(int& paperSize);

// What a typed data directory becomes: the folder as the drive view names it
// ("a:\data" -> "A:\DATA\"), with the closing "\". Blank stays blank (the
// current folder).
struct DirectoryEntry {
  int status = 0;  // kDirectoryOk, or why the entry is refused
  std::string directory;
};
inline constexpr int kDirectoryOk = 0;
inline constexpr int kDirectoryMissing = 1;  // no such drive or folder
inline constexpr int kDirectoryTooLong = 2;  // longer than the settings file holds
DirectoryEntry CheckDataDirectory(std::string_view typed);

}  // namespace tonark
