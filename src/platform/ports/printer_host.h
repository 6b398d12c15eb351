// The printer targets of the host: a device (or file) that exists, a command
// that takes each job on its standard input, or a folder that gets one new
// file per job.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ports/printer_device.h"

namespace tonark {

struct HostPrinter {
  std::unique_ptr<PrinterDevice> device;  // none when the target is refused
  std::string error;                      // why, for the user
};

// How long a target may take no bytes (and a print command may take to end
// after its job) before the job is given up and the command ended.
inline constexpr int kDefaultPrinterTimeout_s = 30;

// See ConfigurePrinter (printer.h) for the forms of `target`.
HostPrinter MakeHostPrinter(const std::string& target, const std::string& home,
                            int timeout_s = kDefaultPrinterTimeout_s);

// The words of a command, split at blanks and tabs; '...' and "..." keep
// blanks inside a word. Nothing else is interpreted: no variables, no
// wildcards, no redirections. Nothing for an unterminated quote.
std::optional<std::vector<std::string>> SplitCommandWords(std::string_view command);

// The program a command word names: a word with "/" as it stands, else the
// first match on $PATH; "" when there is no executable file of that name.
std::string FindExecutable(const std::string& word);

// The spool file name of a job: "20250131-154210-report.prn"; a clash gets
// "-2", "-3", ... before the extension.
std::string SpoolFileName(std::string_view stamp, PrintJobKind kind, int attempt);

}  // namespace tonark
