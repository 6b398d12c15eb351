// The densitometer's serial line: the serial dialogue that the plotter
// output shares, and a check that the instrument is there before the values
// are taken.
#include "format/sjis.h"
#include "platform/keyboard.h"
#include "platform/ports/serial.h"
#include "platform/text_screen.h"
#include "platform/screen_layout.h"
#include "settings/settings_menu.h"
#include "ui/screen_helpers.h"
#include "ui/serial_settings_dialog.h"

namespace tonark {
namespace {

constexpr int kPanelFirstRow = 12;
constexpr int kPanelLastRow = 17;

// Whether the instrument is on the line with these values. The line is
// opened without a time-out, as the densitometer input uses it: a reading
// comes only when the instrument's key is pressed.
bool LineAnswers(const SerialPortSettings& port) {
  // The serial driver takes parity before the stop bits.
  return OpenSerial(port.channel, port.speed, port.dataBits, port.parity, port.stopBits, 0) ==
         kSerialReady;
}

}  // namespace

void EditDensitometerPort(SerialPortSettings& port) {
  const TextWindow savedWindow = GetTextWindow();
  for (;;) {
    PutText(kMessageRow, 1, TONARK_SJIS("[ESC]設定中止"), kWhite, 0);
    const int key =
        SerialSettingsDialog(port.channel, port.speed, port.dataBits, port.stopBits, port.parity);
    if (key == kKeyEsc) break;
    if (key != kKeyRet) continue;
    if (LineAnswers(port)) break;
    ShowSerialNotReady();
    ClearArea(kMessageArea);
  }
  SetTextWindow(savedWindow.top, savedWindow.bottom, savedWindow.left, savedWindow.right);
  DrawMenuPanel(kPanelFirstRow, kPanelLastRow, 0);
  ClearArea(kMessageArea);
}

}  // namespace tonark
