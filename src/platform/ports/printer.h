// The parallel printer port: the printer reset of each printer family, text
// lines to the printer (PrintText with the printer as output device, and the
// plain lines a plotter on this port takes), raw bytes for bit images, and
// the status port that says whether the printer is ready.
//
// Where the bytes go is a PrinterDevice (printer_device.h): by default a new
// file per job in spool/ in the program's home, or the --printer target.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ports/printer_device.h"

namespace tonark {

inline constexpr int kPrinterStatusPort = 0x42;
inline constexpr int kPrinterReadyBit = 4;  // set in the status port when ready

struct PrinterState {
  std::unique_ptr<PrinterDevice> device;  // none: nothing connected, never ready
  bool jobOpen = false;     // a job is in progress (perhaps one that failed to open)
  bool deviceOpen = false;  // the device accepted the job's Open
  bool jobFailed = false;   // some of the job's bytes did not reach the printer
  // The last job ended: where it went and, when it failed, why.
  std::string lastPlace;
  PrintFailure lastFailure = PrintFailure::kNone;
  // The readable twins of the job in progress (SetJobTwin): extension and
  // bytes.
  std::vector<std::pair<std::string, std::string>> twins;
  // --printer-form pdf: report jobs and hard copies go to the target as PDF
  // (pictureToPdf makes the hard copy's page from the screen's PNG).
  bool pdfForm = false;
  std::function<std::string(const std::string& png)> pictureToPdf;
  // Reads the ports that are not the printer's, in tests; unset, they are
  // the serial status ports (serial.h).
  std::function<int(int port)> otherPorts;

  PrinterState() = default;
  PrinterState(const PrinterState&) = delete;
  PrinterState& operator=(const PrinterState&) = delete;
  // Completes a job still open when the program ends, so its bytes are kept.
  ~PrinterState();
};

PrinterState& Printer();
// No device and no job, for tests (an open job is ended first).
void ResetPrinterState();

// Connects `device` (an open job on the old one is ended) and makes PrintText
// with output device 2 and the COPY key use it.
void AttachPrinter(std::unique_ptr<PrinterDevice> device);

// Connects the --printer target: "" for spool/ in `home`, "|command words"
// for a command that takes each job on its standard input, an existing
// folder (or a name ending in "/") for a file per job, anything else a device
// to write to. Returns "" or what is wrong with the target, for the user.
// A target that takes nothing for `timeout_s` seconds fails the job (and a
// print command is ended).
std::string ConfigurePrinter(const std::string& target, const std::string& home,
                             int timeout_s = 30);

// One job: the bytes sent between these two calls. A job still open is ended
// first. Bytes sent with no job open start one of kind kOther, which lasts
// until the next BeginPrintJob or EndPrintJob.
void BeginPrintJob(PrintJobKind kind);
// Ends the job; true when every byte of it reached the printer (also when no
// job was open).
bool EndPrintJob();

// Gives the job in progress a readable twin: when the job goes to a spool
// folder and is kept, a file of the same name with `extension` ("txt",
// "png", "svg", "pdf") and these bytes is put beside it, so that a job in a
// printer's own language can still be read. A job may have several twins
// (one for each extension; a second of the same extension replaces the
// first). The raw job is not changed. Without an open job, or on any other
// target, the twins are dropped.
void SetJobTwin(std::string_view extension, std::string bytes);

// Says on the message row how the job that just ended went: where it went
// (the spool file, the device, the command), as a notice in yellow until the
// next key or for 3 s; or why it failed, in red with the buzzer. The row is
// put back as it was.
void AnnouncePrintJob(bool ok);
// The message AnnouncePrintJob shows, in Shift-JIS (at most 80 bytes).
std::string PrintJobMessage(bool ok);

// Resets the printer: model 0 (NEC PC-PR) sends 1B 63 31 1C 42, any other
// model (ESC/P) 1B 40 1C 53 00 0C.
void InitPrinter(int model);
// The text without its trailing blanks and NULs, in printer form, then CR.
void PrinterSendLine(std::string_view text);
// PrintText's printer half: the whole text in printer form, then the line end
// (2 CR LF, 1 CR, any other value one 0x00 byte).
void PrinterSendText(std::string_view text, int lineEnd);
// Bytes as they are (bit images).
void SendPrinterBytes(std::string_view bytes);

// Whether the target can be written now.
bool PrinterReady();
// The byte read from an input port: kPrinterStatusPort has kPrinterReadyBit
// set while the printer is ready.
int ReadPort(int port);

}  // namespace tonark
