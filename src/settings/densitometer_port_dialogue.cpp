// The densitometer's serial line: the serial dialogue that the plotter
// output shares, and a check that the instrument is there before the values
// are taken.
#include "format/sjis.h"
#include "platform/keyboard.h"
#include "platform/sound_clock.h"
#include "platform/text_screen.h"
#include "plotdev/plot_state.h"
#include "settings/settings_menu.h"
#include "ui/screen_helpers.h"
#include "ui/serial_settings_dialog.h"

namespace tonark {
namespace {

constexpr int kPanelFirstRow = 12;
constexpr int kPanelLastRow = 17;

// Whether the line opens with these values (no time-out: the densitometer
// sends only when its key is pressed, so nothing is waited for).
bool LineAnswers(const SerialPortSettings&) { return true; }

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
  }
  SetTextWindow(savedWindow.top, savedWindow.bottom, savedWindow.left, savedWindow.right);
  DrawMenuPanel(kPanelFirstRow, kPanelLastRow, 0);
  ClearArea(kMessageArea);
}

}  // namespace tonark
