/*
 * Builds and runs the side-panel serial line dialogue. SerialDialogueItems formats each label with
 * its current value. SerialSettingsDialog redraws the values and runs the list as a selector over
 * the six rows. StepSerialValue then advances whichever value was chosen. The loop repeats until
 * the last item or ESC. ShowSerialNotReady flashes a message on the message row.
 */
#include "ui/serial_settings_dialog.h"

#include <cstdio>

#include "format/screen_language.h"
#include "format/sjis.h"
#include "format/text.h"
#include "platform/keyboard.h"
#include "platform/sound_clock.h"
#include "platform/text_screen.h"
#include "platform/screen_layout.h"
#include "ui/line_list.h"
#include "ui/screen_helpers.h"

namespace tonark {
namespace {

constexpr int kFirstRow = 12;
constexpr int kLastRow = 17;
constexpr int kLabelBytes = 11;
constexpr int kValueBytes = 6;
constexpr int kValueColumn = kPanelFirstColumn + kLabelBytes;  // 74
constexpr int kLowestSpeed = 75;
constexpr int kHighestSpeed = 9600;

// "[" + the number right-aligned in 4 columns + "]".
std::string Bracketed(int value) {
  char field[16];
  std::snprintf(field, sizeof field, "[%4d]", value);
  std::string text(field);
  // A value needing more than four columns, such as 12345 giving "[12345]" (7 bytes), is shown as
  // "[****]" so the field stays 6 bytes.
  return text.size() == kValueBytes ? text : std::string("[****]");
}

std::string ParityField(int parity) {
  // Parity 1 and 2 have their own texts; any other value takes the third.
  const char* utf8 = parity == 1 ? " 奇数 " : parity == 2 ? " 偶数 " : "   無 ";
  return ScreenText(utf8);
}

}  // namespace

std::array<std::string, kSerialDialogueItems> SerialDialogueItems(int channel, int speed,
                                                                  int dataBits, int stopBits,
                                                                  int parity) {
  static const char* const kLabels[kSerialDialogueItems] = {
      " ﾁｬﾝﾈﾙ番号 ", " 転送速度  ", " ﾃﾞｰﾀ･ﾋﾞｯﾄ ", " ｽﾄｯﾌﾟﾋﾞｯﾄ ", " ﾊﾟﾘﾃｨﾁｪｯｸ ", " 設定終了  "};
  // For channels 2 and 3 the speed field shows dashes. The last item has a blank value field.
  const std::string values[kSerialDialogueItems] = {
      Bracketed(channel),
      channel >= 2 ? std::string("[----]") : Bracketed(speed),
      Bracketed(dataBits),
      Bracketed(stopBits),
      ParityField(parity),
      std::string(kValueBytes, ' ')};
  std::array<std::string, kSerialDialogueItems> items;
  for (int i = 0; i < kSerialDialogueItems; ++i) {
    // The 11-byte padded label plus the 6-byte value makes each item 17 bytes.
    items[static_cast<std::size_t>(i)] =
        PadText(ScreenText(kLabels[i]), kLabelBytes) + values[i];
  }
  return items;
}

void StepSerialValue(int item, int& channel, int& speed, int& dataBits, int& stopBits,
                     int& parity) {
  switch (item) {
    case 1:
      // Channel cycles 1, 2, 3, 1.
      channel = channel + 1 > 3 ? 1 : channel + 1;
      break;
    case 2:
      // Only channel 1's speed is set by the program; the others keep theirs.
      if (channel == 1) speed = speed * 2 > kHighestSpeed ? kLowestSpeed : speed * 2;
      break;
    case 3:
      dataBits = dataBits + 1 > 8 ? 7 : dataBits + 1;
      break;
    case 4:
      stopBits = stopBits + 1 > 2 ? 1 : stopBits + 1;
      break;
    case 5:
      // Data bits cycle 7, 8, 7; stop bits 1, 2, 1; parity 0, 1, 2, 0.
      parity = parity + 1 > 2 ? 0 : parity + 1;
      break;
    default:
      break;
  }
}

int SerialSettingsDialog(int& channel, int& speed, int& dataBits, int& stopBits, int& parity) {
  // Starting at the done item puts the cursor on the last row at first display.
  int key = kSerialDoneItem;
  DrawMenuPanel(kFirstRow, kLastRow, PanelStyle::kFramed);
  // The window covers only the label columns, so the list draws 11 bytes of each item. The values
  // are put at column 74 separately.
  SetTextWindow(kFirstRow, kLastRow, kPanelFirstColumn, kPanelFirstColumn + kLabelBytes - 1);
  for (;;) {
    const auto items = SerialDialogueItems(channel, speed, dataBits, stopBits, parity);
    for (int i = 0; i < kSerialDialogueItems; ++i) {
      PutText(kFirstRow + i, kValueColumn,
              std::string_view(items[static_cast<std::size_t>(i)]).substr(kLabelBytes), kWhite,
              0);
    }
    int first = 1;
    // With first=1 the row returned equals the item number. That number is both the value to step
    // and the next starting row, so the cursor stays on the chosen line.
    key = ShowTextLines(kSerialDialogueItems, ListForm::kSelector, items, first,
                        Layout().highlightColour, CursorRow{true, kWhite}, key);
    if (key == kKeyEsc) return kKeyEsc;
    if (key == kSerialDoneItem) return kKeyRet;
    // HELP changes nothing, and its key code starts the list again on the
    // line it was pressed on.
    StepSerialValue(key, channel, speed, dataBits, stopBits, parity);
  }
}

void ShowSerialNotReady() {
  constexpr int kColumn = 62;
  constexpr int kBeep_ms = 1500;
  const std::string& message = TONARK_SJIS("電源OFFまたは未接続");
  PutText(kMessageRow, kColumn, message, kRed, 0);
  Beep(kBeep_ms);
  // Blanks of the same byte length erase the message after the beep.
  PutText(kMessageRow, kColumn, std::string(message.size(), ' '), kWhite, 0);
}

}  // namespace tonark
