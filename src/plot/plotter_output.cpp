/*
 * Lets the user choose where the plot sheet goes (the screen, a serial plotter or a parallel
 * plotter) and switches the plot layer to that device. PlotterOutputDialog fills any zero argument
 * from the plot layer's values, then loops on the destination menu. For the serial choice,
 * ChooseSerialPlotter repeats the serial settings dialogue and CheckPlotterPort until a plotter
 * answers or the user presses ESC. Only after a successful check are the settings copied into
 * Plot().serial and the device selected. ShowSerialOutputEnd runs after the sheet has been sent
 * and reports an aborted serial transfer with the number of bytes that went out.
 */
#include "plot/plotter_output.h"

#include <array>
#include <string>

#include "format/sjis.h"
#include "format/text.h"
#include "platform/keyboard.h"
#include "platform/ports/serial.h"
#include "platform/sound_clock.h"
#include "platform/text_screen.h"
#include "plotdev/plot.h"
#include "ui/screen_helpers.h"
#include "ui/serial_settings_dialog.h"

namespace tonark {
namespace {

constexpr int kTitleRow = 14;
constexpr int kFirstItemRow = 15;
constexpr int kLastItemRow = 17;
constexpr int kSerialPanelFirstRow = 12;
constexpr int kDestinations = 3;
constexpr int kMenuItemBytes = 17;

// From this speed up, the shorter per-byte time-out applies: 9600 bit/s waits 100 ms, while 1200
// bit/s waits 200 ms.
constexpr int kFastLine_bps = 2400;
constexpr int kFastLineTimeout_ms = 100;
constexpr int kSlowLineTimeout_ms = 200;
// Length of the buffer the plotter's answer line is read into.
constexpr int kAnswerBytes = 30;
// The no-answer message is written from this column and afterwards blanked with kNoAnswerBytes
// spaces.
constexpr int kNoAnswerColumn = 66;
constexpr int kNoAnswerBytes = 12;
constexpr int kMessageBeep_ms = 1500;

const std::array<std::string, kDestinations>& DestinationItems() {
  static const std::array<std::string, kDestinations> items = {
      PadText(TONARK_SJIS(" 内部(CRT)"), kMenuItemBytes),
      PadText(TONARK_SJIS(" 外部(RS-232C)"), kMenuItemBytes),
      PadText(TONARK_SJIS(" 外部(ﾊﾟﾗﾚﾙ)"), kMenuItemBytes),
  };
  return items;
}

// The serial dialogue until the plotter answers (true) or ESC (false).
bool ChooseSerialPlotter(int& channel, int& speed, int& dataBits, int& stopBits, int& parity) {
  DrawMenuPanel(kTitleRow, kLastItemRow, PanelStyle::kClear);
  for (;;) {
    // Any key other than RET ends the dialogue as a cancel. The wider panel from row 12 is cleared
    // because the serial dialogue reaches above the destination menu.
    if (SerialSettingsDialog(channel, speed, dataBits, stopBits, parity) != kKeyRet) {
      DrawMenuPanel(kSerialPanelFirstRow, kLastItemRow, PanelStyle::kClear);
      return false;
    }
    // A failed check has already shown its message, so the loop reopens the dialogue with the
    // values as the user left them.
    if (CheckPlotterPort(channel, speed, dataBits, stopBits, parity) == 0) return true;
  }
}

}  // namespace

void PlotterOutputDialog(int& channel, int& speed, int& dataBits, int& stopBits, int& parity,
                         int& destination) {
  const int device = GetPlotDevice();  // sets the plot layer up if need be
  // The text window is saved here and restored at the end, so the menu drawing leaves the caller's
  // window as it was.
  const TextWindow savedWindow = GetTextWindow();
  const SerialPlotterSettings& layer = Plot().serial;
  // 0 means not set yet, so only the first call takes the layer's values. The references carry the
  // user's later edits into the next call.
  if (channel == 0) channel = layer.channel;
  if (speed == 0) speed = layer.speed;
  if (dataBits == 0) dataBits = layer.dataBits;
  if (stopBits == 0) stopBits = layer.stopBits;
  if (parity == 0) parity = layer.parity;
  // With no earlier choice, the menu opens with the current plot device highlighted.
  if (destination == 0) destination = device;

  for (bool chosen = false; !chosen;) {
    // The panel is cleared and redrawn on every pass because the serial dialogue may have drawn
    // over it.
    DrawMenuPanel(kTitleRow, kLastItemRow, PanelStyle::kClear);
    DrawMenuPanel(kTitleRow, kLastItemRow, PanelStyle::kTitled);
    PutText(kTitleRow, kPanelFirstColumn, TONARK_SJIS(" 出力先指定 "), kWhite, 0);
    destination = SelectMenuItem(kFirstItemRow, kLastItemRow, kDestinations,
                                 MenuKeys::kArrowsAndDigits, DestinationItems(), destination);
    // HELP only redraws the menu and asks again.
    if (destination == kKeyHelp) continue;  // no help text here
    chosen = true;
    if (destination == kDestinationScreen || destination == kDestinationParallel) {
      SelectPlotDevice(destination);
    } else if (destination == kDestinationSerial) {
      // ESC in the serial dialogue returns to the destination menu instead of leaving it.
      // Destination still holds the serial item, so that item is highlighted again.
      if (!ChooseSerialPlotter(channel, speed, dataBits, stopBits, parity)) {
        chosen = false;
        continue;
      }
      // The plotter is drawn on where it answered: on the checked channel
      // too, not only with the checked line settings.
      Plot().serial = SerialPlotterSettings{channel, speed, dataBits, stopBits, parity};
      SelectPlotDevice(kDestinationSerial);
      DrawMenuPanel(kSerialPanelFirstRow, kLastItemRow, PanelStyle::kClear);
    } else {
      // Every other selection, ESC included, is reported to the caller as the ESC key code.
      destination = kKeyEsc;
    }
  }
  // The loop ends only once something is chosen, so every return passes through this cleanup.
  DrawMenuPanel(kTitleRow, kLastItemRow, PanelStyle::kClear);
  SetTextWindow(savedWindow.top, savedWindow.bottom, savedWindow.left, savedWindow.right);
}

int CheckPlotterPort(int channel, int speed, int dataBits, int stopBits, int parity) {
  const int timeout_ms = speed >= kFastLine_bps ? kFastLineTimeout_ms : kSlowLineTimeout_ms;
  // The serial driver takes parity before the stop bits.
  if (OpenSerial(channel, speed, dataBits, parity, stopBits, timeout_ms) != kSerialReady) {
    ShowSerialNotReady();
    return 1;
  }
  // Reset, then ask for the pen position: any answer line will do.
  SerialSendLine(channel, "IN;");
  SerialSendLine(channel, "OC;");
  // The buffer is filled with blanks before the read.
  std::array<char, kAnswerBytes> answer{};
  answer.fill(' ');
  // Any line of at least one byte counts as an answer; its content is not checked.
  if (SerialReadLine(channel, answer) >= 1) return 0;
  PutText(kMessageRow, kNoAnswerColumn, TONARK_SJIS("設定値が無効"), kRed, 0);
  Beep(kMessageBeep_ms);
  PutText(kMessageRow, kNoAnswerColumn, std::string(kNoAnswerBytes, ' '), kWhite, 0);
  return 1;
}

void ShowSerialOutputEnd() {
  // A transfer that was not aborted needs no message.
  if (!SerialAborted()) return;
  const long long sent = SerialSentBytes(Plot().serial.channel);
  // A lost line before any byte went out gets the same message as a port that never became ready.
  if (SerialStopReason() == SerialStop::kLineLost && sent == 0) {
    ShowSerialNotReady();
    return;
  }
  const std::string bytes = std::to_string(sent);
  const std::string message =
      SerialStopReason() == SerialStop::kEscape
          ? TONARK_SJIS("ﾌﾟﾛｯﾀ出力を中止しました. 送信済み ") + bytes + TONARK_SJIS("ﾊﾞｲﾄ")
          : TONARK_SJIS("回線が切れ, ﾌﾟﾛｯﾀ出力は途中で終わりました. 送信済み ") + bytes +
                TONARK_SJIS("ﾊﾞｲﾄ");
  ClearArea(kMessageArea);
  PutText(kMessageRow, 1, message, kRed, 0);
  Beep(kMessageBeep_ms);
  ClearArea(kMessageArea);
}

}  // namespace tonark
