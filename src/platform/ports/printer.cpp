#include "platform/ports/printer.h"

#include "format/text.h"
#include "platform/ports/hard_copy.h"
#include "platform/machine.h"
#include "platform/machine_internal.h"
#include "platform/ports/printer_host.h"
#include "platform/ports/printer_stream.h"

namespace tonark {
namespace {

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

std::string ConfigurePrinter(const std::string& target, const std::string& home) {
  HostPrinter host = MakeHostPrinter(target, home);
  if (!host.device) return host.error;
  AttachPrinter(std::move(host.device));
  return "";
}

void BeginPrintJob(PrintJobKind kind) {
  EndPrintJob();
  PrinterState& p = Printer();
  p.jobOpen = true;
  p.deviceOpen = p.device && p.device->Open(kind);
  p.jobFailed = !p.deviceOpen;
}

bool EndPrintJob() {
  PrinterState& p = Printer();
  if (!p.jobOpen) return true;
  bool ok = !p.jobFailed;
  if (p.deviceOpen && !p.device->Close()) ok = false;
  p.jobOpen = p.deviceOpen = p.jobFailed = false;
  return ok;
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
  port &= 0xFFFF;
  if (port == kPrinterStatusPort) return PrinterReady() ? kPrinterReadyBit : 0;
  PrinterState& p = Printer();
  return p.otherPorts ? (p.otherPorts(port) & 0xFF) : 0;
}

}  // namespace tonark
