/*
 * The printer port's job layer, kept in the one PrinterState that Printer returns. Every byte goes
 * through Send, which starts a kOther job when none is open and then hands the bytes to the
 * attached PrinterDevice. BeginPrintJob and EndPrintJob bracket a job. EndPrintJob records where
 * the job went and why it failed, which PrintJobMessage and AnnouncePrintJob show afterwards.
 * Twins gathered with SetJobTwin reach the device only after a job closed well.
 */
#include "platform/ports/printer.h"

#include <utility>

#include "format/sjis.h"
#include "format/text.h"
#include "platform/ports/hard_copy.h"
#include "platform/machine.h"
#include "platform/keyboard.h"
#include "platform/machine_internal.h"
#include "platform/sound_clock.h"
#include "platform/text_screen.h"
#include "platform/ports/printer_host.h"
#include "platform/ports/printer_stream.h"
#include "platform/ports/serial.h"

namespace tonark {
namespace {

constexpr int kJobNotice_ms = 3000;
constexpr int kNoticeStep_ms = 50;
constexpr int kJobFailureBeep_ms = 1500;

// Once the device refused the job or one write failed, the rest of that job's bytes are dropped,
// so the job fails as a whole when it ends rather than printing with gaps.
void Send(std::string_view bytes) {
  PrinterState& p = Printer();
  if (!p.jobOpen) {
    BeginPrintJob(PrintJobKind::kOther);
  }
  if (!p.deviceOpen || p.jobFailed || bytes.empty()) return;
  if (!p.device->Write(bytes)) p.jobFailed = true;
}

}  // namespace

std::string_view PrintJobKindName(PrintJobKind kind) {
  switch (kind) {
    case PrintJobKind::kReport: return "report";
    case PrintJobKind::kHardCopy: return "hardcopy";
    case PrintJobKind::kPlot: return "plot";
    case PrintJobKind::kOther: break;
  }
  return "print";
}

PrinterState::~PrinterState() {
  if (jobOpen && deviceOpen) device->Close();
}

PrinterState& Printer() {
  static PrinterState state;
  return state;
}

void ResetPrinterState() {
  EndPrintJob();
  PrinterState& p = Printer();
  p.device.reset();
  p.jobOpen = p.deviceOpen = p.jobFailed = false;
  p.otherPorts = nullptr;
}

void AttachPrinter(std::unique_ptr<PrinterDevice> device) {
  EndPrintJob();
  Printer().device = std::move(device);
  Machine().hooks.printerText = PrinterSendText;
  Machine().hooks.hardCopy = RunHardCopy;
}

std::string ConfigurePrinter(const std::string& target, const std::string& home, int timeout_s) {
  HostPrinter host = MakeHostPrinter(target, home, timeout_s);
  if (!host.device) return host.error;
  AttachPrinter(std::move(host.device));
  return "";
}

void BeginPrintJob(PrintJobKind kind) {
  // Ending the previous job first settles its twins and result before the new job clears them.
  EndPrintJob();
  PrinterState& p = Printer();
  p.jobOpen = true;
  p.twins.clear();
  p.deviceOpen = p.device && p.device->Open(kind);
  // With no device, or an Open that returned false, the job is failed from its start, so Send
  // drops its bytes and EndPrintJob returns false.
  p.jobFailed = !p.deviceOpen;
}

bool EndPrintJob() {
  PrinterState& p = Printer();
  if (!p.jobOpen) return true;
  bool ok = !p.jobFailed;
  // A Close that fails spoils a job whose writes all went through.
  if (p.deviceOpen && !p.device->Close()) ok = false;
  if (ok && p.deviceOpen) {
    for (const auto& [extension, bytes] : p.twins) p.device->WriteTwin(extension, bytes);
  }
  p.twins.clear();
  p.lastPlace = p.device ? p.device->Place() : "";
  // When the device gives no reason, or there is no device, the failure counts as kCannotOpen.
  p.lastFailure = ok ? PrintFailure::kNone
                     : (p.device && p.device->Failure() != PrintFailure::kNone
                            ? p.device->Failure()
                            : PrintFailure::kCannotOpen);
  p.jobOpen = p.deviceOpen = p.jobFailed = false;
  return ok;
}

void SetJobTwin(std::string_view extension, std::string bytes) {
  PrinterState& p = Printer();
  if (!p.jobOpen) return;
  // One twin per extension: a repeat replaces the bytes in place, so the first order of extensions
  // is kept.
  for (auto& twin : p.twins) {
    if (twin.first == extension) {
      twin.second = std::move(bytes);
      return;
    }
  }
  p.twins.emplace_back(std::string(extension), std::move(bytes));
}

std::string PrintJobMessage(bool ok) {
  const PrinterState& p = Printer();
  std::string message;
  if (ok) {
    message = TONARK_SJIS("出力完了: ");
  } else {
    switch (p.lastFailure) {
      case PrintFailure::kTimedOut: message = TONARK_SJIS("出力失敗(応答なし): "); break;
      case PrintFailure::kWriteFailed: message = TONARK_SJIS("出力失敗(書込みエラー): "); break;
      case PrintFailure::kCommandFailed: message = TONARK_SJIS("出力失敗(コマンド異常終了): "); break;
      case PrintFailure::kCannotOpen:
      case PrintFailure::kNone: message = TONARK_SJIS("出力失敗(出力先に書けません): "); break;
    }
  }
  // The place is a host name (UTF-8); a long one shows its end, which names
  // the file.
  std::string place = ToSjis(p.lastPlace);
  const std::size_t room = kTextColumns - message.size();
  if (place.size() > room) {
    // Worked example: with room 30 and a 50-byte place, from is 50 - 27 = 23. The walk steps two
    // bytes past each lead byte, so k may land on 24. The kept tail is then at most 27 bytes, and
    // with "..." it fits the room.
    std::size_t from = place.size() - (room - 3);
    // Not from the middle of a double-byte character.
    std::size_t k = 0;
    while (k < from) k += IsLeadByte(static_cast<unsigned char>(place[k])) ? 2 : 1;
    place = "..." + place.substr(k);
  }
  return message + place;
}

void AnnouncePrintJob(bool ok) {
  TextState& text = Machine().text;
  const int row = text.plane.rows;
  // The bottom row is saved before it is overwritten and put back at the end, whether the job
  // succeeded or not.
  const auto saved = text.plane.cells[static_cast<std::size_t>(row - 1)];
  // The row is blanked first so that text longer than the message leaves nothing behind.
  PutText(row, 1, std::string(kTextColumns, ' '), kWhite, 0);
  PutText(row, 1, PrintJobMessage(ok), ok ? kYellow : kRed, 0);
  if (ok) {
    // Up to 3000 / 50 = 60 waits, stopping as soon as a key is waiting.
    for (int waited_ms = 0; waited_ms < kJobNotice_ms && !KeyWaiting(); waited_ms += kNoticeStep_ms) {
      Wait(kNoticeStep_ms);
    }
  } else {
    Beep(kJobFailureBeep_ms);
  }
  text.plane.cells[static_cast<std::size_t>(row - 1)] = saved;
}

void InitPrinter(int model) {
  // The printer interface itself needs no reset here: the host target is
  // opened with the job.
  if (machine::Low16(model) == 0) {
    Send(std::string_view("\x1b\x63\x31\x1c\x42", 5));
  } else {
    Send(std::string_view("\x1b\x40\x1c\x53\x00\x0c", 6));
  }
}

void PrinterSendLine(std::string_view text) {
  std::string bytes;
  AppendPrinterStream(bytes, text.substr(0, static_cast<std::size_t>(TrimmedLength(text))));
  bytes.push_back('\r');
  Send(bytes);
}

void PrinterSendText(std::string_view text, int lineEnd) {
  std::string bytes;
  AppendPrinterStream(bytes, text);
  if (lineEnd == 2) {
    bytes += "\r\n";
  } else if (lineEnd == 1) {
    bytes.push_back('\r');
  } else {
    bytes.push_back('\0');
  }
  Send(bytes);
}

void SendPrinterBytes(std::string_view bytes) { Send(bytes); }

bool PrinterReady() {
  PrinterState& p = Printer();
  return p.device && p.device->Ready();
}

int ReadPort(int port) {
  // The port is cut to 16 bits first, so 0x10042 reads as the status port. The status byte is
  // kPrinterReadyBit itself when ready, else 0.
  port &= 0xFFFF;
  if (port == kPrinterStatusPort) return PrinterReady() ? kPrinterReadyBit : 0;
  PrinterState& p = Printer();
  // Any other port goes to the test hook, cut to one byte, or else to the serial status ports.
  return p.otherPorts ? (p.otherPorts(port) & 0xFF) : ReadSerialStatusPort(port);
}

}  // namespace tonark
