// The settings menu and the writing of TONARK.DEF.
#include "settings/settings_menu.h"

#include <string>

#include "dataset/settings_file.h"
#include "format/sjis.h"
#include "platform/keyboard.h"
#include "platform/sound_clock.h"
#include "platform/text_screen.h"
#include "platform/screen_layout.h"
#include "settings/settings_file_io.h"
#include "ui/help_viewer.h"
#include "ui/screen_helpers.h"

namespace tonark {
namespace {

constexpr int kMenuFirstRow = 3;
constexpr int kMenuLastRow = 11;
constexpr int kHelpColumn = 74;
constexpr int kErrorBeep_ms = 1500;

enum SettingsItem : int {
  kItemAverageGradient = 1,
  kItemSensitivity,
  kItemDirectory,
  kItemPaper,
  kItemCharacterSize,
  kItemLineTypeLabel,
  kItemPrinter,
  kItemDensitometer,
};

SettingsMenuState state;

// Item 9 asks first, NO preset: digits meant for another screen (densities
// typed on while the main menu was already back) must not write the file.
bool ConfirmWriteSettings(std::string_view programDirectory) {
  const std::string question =
      TONARK_SJIS("設定値を") + SettingsPath(programDirectory) + TONARK_SJIS("に記録します");
  ClearArea(kMessageArea);
  PutText(kMessageRow, 1, question, kYellow, 0);
  FlushKeys();
  const int answer =
      AskYesNo(kMessageRow, static_cast<int>(question.size()) + 2, 'N');
  ClearArea(kMessageArea);
  return answer == 'Y';
}

// Where the settings went; it stands under the main menu until its next key.
void ShowSettingsWritten(std::string_view programDirectory) {
  PutText(kMessageRow, 1,
          TONARK_SJIS("設定値を") + SettingsPath(programDirectory) + TONARK_SJIS("に記録しました."),
          kYellow, 0);
}

void CallDialogue(int item, SettingsRecord& s) {
  switch (item) {
    case kItemAverageGradient:
      EditAverageGradientDensities(s.averageGradientDensity1, s.averageGradientDensity2);
      break;
    case kItemSensitivity:
      EditSensitivityDensity(s.sensitivityDensity);
      break;
    case kItemDirectory:
      EditDataDirectory(s.dataDirectory);
      break;
    case kItemPaper:
      EditPaperSize(s.paperSize);
      break;
    case kItemCharacterSize:
      EditCharacterSize(s.characterSize);
      break;
    case kItemLineTypeLabel:
      EditLineTypeLabel(s.lineTypeLabel);
      break;
    case kItemPrinter:
      EditPrinterModel(s.printerModel);
      break;
    case kItemDensitometer:
      EditDensitometerPort(s.densitometerPort);
      break;
    default:
      break;
  }
}

}  // namespace

SettingsMenuState& SettingsMenu() { return state; }
void ResetSettingsMenuState() { state = SettingsMenuState{}; }

const std::array<std::string, kSettingsMenuItems>& SettingsMenuItems() {
  static const std::array<std::string, kSettingsMenuItems> items = {
      TONARK_SJIS(" 平均G計算基準   "), TONARK_SJIS(" 感度計算基準    "), TONARK_SJIS(" ﾌｧｲﾙ･ﾃﾞｨﾚｸﾄﾘ    "),
      TONARK_SJIS(" 用紙ｻｲｽﾞ        "), TONARK_SJIS(" 文字ｻｲｽﾞ        "), TONARK_SJIS(" 線種説明ﾗﾍﾞﾙ    "),
      TONARK_SJIS(" ﾌﾟﾘﾝﾀ機種指定   "), TONARK_SJIS(" 濃度計ｲﾝﾀｰﾌｪｲｽ  "), TONARK_SJIS(" 設定終了(記録)  "),
  };
  return items;
}

int WriteSettingsWithMessage(std::string_view programDirectory, const SettingsRecord& settings) {
  const int error = WriteSettingsFile(programDirectory, settings);
  if (error != 0) {
    // The user must not believe the settings are kept for the next run.
    PutText(kMessageRow, 1, TONARK_SJIS("ディスク記録エラー発生."), kRed, 0);
    Beep(kErrorBeep_ms);
  }
  return error;
}

void EditSettings(std::string_view helpPath, std::string_view programDirectory,
                  SettingsRecord& settings) {
  int selection = 1;
  bool written = false;
  ClearMenuArea();
  for (;;) {
    DrawMenuPanel(kMenuFirstRow, kMenuLastRow, PanelStyle::kFramed);
    // Keys typed before the menu appeared were meant for another screen.
    FlushKeys();
    PutText(kMessageRow, 1, TONARK_SJIS("[ESC]戻る"), kWhite, 0);
    PutText(kMessageRow, kHelpColumn, "[HELP]", kGreen, 0);
    selection = SelectMenuItem(kMenuFirstRow, kMenuLastRow, kSettingsMenuItems,
                               MenuKeys::kArrowsAndDigits, SettingsMenuItems(), selection);
    ClearArea(kMessageArea);
    if (selection == kKeyEsc) break;
    if (selection == kKeyHelp) {
      // The selector comes back to the item highlighted when HELP was pressed.
      ShowHelp(helpPath, kHelpSettingsMenu);
      continue;
    }
    if (selection == kWriteSettingsItem) {
      // NO (or ESC) goes back to the menu; the values stay in force.
      if (!ConfirmWriteSettings(programDirectory)) continue;
      written = WriteSettingsWithMessage(programDirectory, settings) == 0;
      break;
    }
    // These dialogues use panel rows 12 to 17, where the menu stands.
    if (selection == kItemPaper || selection == kItemDensitometer) ClearMenuArea();
    CallDialogue(selection, settings);
  }
  ClearMenuArea();
  ClearArea(kMessageArea);
  if (written) ShowSettingsWritten(programDirectory);
}

}  // namespace tonark
