#include "platform/ports/hard_copy.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/frame.h"
#include "platform/png.h"
#include "platform/ports/hard_copy_picture.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/ports/printer.h"
#include "platform/sound_clock.h"
#include "platform/text_screen.h"

namespace tonark {
namespace {

constexpr int kCopyBeep_ms = 500;

// The ESC/P copy opens no list file in the current folder: nothing would
// ever be written to it, and it would only leave an empty file behind in
// the user's folder.
void PrintPicture(int model) {
  InitPrinter(model);
  const MachineState& state = Machine();
  std::string line;
  const int rows = state.text.plane.rows == 20 ? 20 : kMaxTextRows;
  for (int row = 1; row <= rows; ++row) {
    line.clear();
    CopyStrip strip = BuildCopyStrip(state, row);
    if (model == kPrinterModelPcpr) {
      AppendPcprRow(line, strip);
    } else {
      AppendEscpRow(line, strip);
    }
    SendPrinterBytes(line);
  }
}

// The screen as it stands, in colour, for the spool folder's readable twin
// of the copy.
std::string ScreenPicture() {
  std::vector<FrameDot> dots = ComposeFrame(Machine(), FrameOptions{.blinkOn = true});
  std::vector<std::uint8_t> png;
  if (EncodePng(kScreenWidthDots, kScreenHeightDots, dots, png) != PngStatus::kOk) return "";
  return std::string(png.begin(), png.end());
}

}  // namespace

HardCopyState& HardCopyStore() {
  static HardCopyState state;
  return state;
}

void ResetHardCopyState() { HardCopyStore() = HardCopyState{}; }

void SetPrinterModel(int model) {
  HardCopyStore().printerModel = static_cast<std::int16_t>(static_cast<std::uint16_t>(model));
}

void RunHardCopy() {
  const int model = HardCopyStore().printerModel;
  BeginPrintJob(PrintJobKind::kHardCopy);
  std::string picture = ScreenPicture();
  if (Printer().pdfForm && Printer().pictureToPdf && !picture.empty()) {
    // The screen as a PDF page, for any printer the target drives.
    SendPrinterBytes(Printer().pictureToPdf(picture));
    SetJobTwin("png", std::move(picture));
    FlushKeys();
    Beep(kCopyBeep_ms);
    AnnouncePrintJob(EndPrintJob());
    return;
  }
  if (!picture.empty()) SetJobTwin("png", std::move(picture));
  if (model == kPrinterModelPcpr || model == kPrinterModelEscp) PrintPicture(model);
  FlushKeys();
  Beep(kCopyBeep_ms);
  // The page is ejected through the text output, as the program prints text.
  SetOutputDevice(kOutputPrinter);
  PrintText(std::string_view("\x0d\x0a\x0c\x20", 4), 0);
  SetOutputDevice(kOutputScreen);
  FlushKeys();
  InitPrinter(model);
  AnnouncePrintJob(EndPrintJob());
}

}  // namespace tonark
