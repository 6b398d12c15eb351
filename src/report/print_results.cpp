/*
 * Puts the results report on the screen or the printer. PrintResults refuses an unreportable data
 * set with a message, then asks for the destination through ChooseOutputDevice. Only for the
 * screen or a ready printer does it build the report lines and pass them as plain strings to
 * ShowReport or PrintReport. ChooseOutputDevice leaves the output device on what was chosen.
 * PrintReport switches the device to the printer for the text lines and back to the screen before
 * the job is announced. Every path ends with the message row cleared.
 */
#include "report/print_results.h"

#include <array>
#include <string>
#include <vector>

#include "format/sjis.h"
#include "platform/keyboard.h"
#include "platform/ports/printer.h"
#include "platform/sound_clock.h"
#include "platform/text_screen.h"
#include "plotdev/plot_setup.h"
#include "platform/screen_layout.h"
#include "report/report_lines.h"
#include "report/report_pdf.h"
#include "ui/line_list.h"
#include "ui/screen_helpers.h"

namespace tonark {
namespace {

constexpr int kMessageBeep_ms = 1500;
constexpr int kPanelTitleRow = 15;
constexpr int kPanelFirstItemRow = 16;
constexpr int kPanelLastRow = 17;
constexpr int kNotReadyColumn = 65;
constexpr int kScreenChoice = 1;
constexpr int kPrinterChoice = 2;
constexpr int kReportColour = kWhite;

void ShowError(const std::string& message, int column) {
  PutText(kMessageRow, column, message, kRed, 0);
  // Every error message is red, is followed by a beep of this length, and stays on the message row
  // until the caller clears it.
  Beep(kMessageBeep_ms);
}

void ShowPrinterNotReady() { ShowError(TONARK_SJIS("プリンタ未準備"), kNotReadyColumn); }

const std::array<std::string, 2>& DeviceItems() {
  static const std::array<std::string, 2> items = {
      TONARK_SJIS(" 内部(CRT)       "),
      TONARK_SJIS(" 外部プリンタ    "),
  };
  return items;
}

// The printer counts as ready only while its ready bit is set in the status port.
bool PrinterPortReady() { return (ReadPort(kPrinterStatusPort) & kPrinterReadyBit) != 0; }

// The report as UTF-8 text, for the spool folder's readable twin of the job.
std::string ReportText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    std::string_view shown(line);
    // Trailing blanks are cut. An all-blank line has find_last_not_of give npos, and npos + 1
    // wraps to 0, so the line becomes empty rather than failing.
    shown = shown.substr(0, shown.find_last_not_of(' ') + 1);
    text += ToUtf8(shown);
    text += '\n';
  }
  return text;
}

void PrintReport(const std::vector<std::string>& lines, int printerModel) {
  BeginPrintJob(PrintJobKind::kReport);
  const std::string text = ReportText(lines);
  // The PDF is built from the same UTF-8 text as the twin, so both hold the same lines.
  std::string pdf = ReportPdf({ReportDocument{"TONARK", text}});
  SetJobTwin("txt", text);
  if (Printer().pdfForm) {
    // --printer-form pdf: the report goes to the target as a PDF.
    PutText(kMessageRow, 1, TONARK_SJIS("プリンタ出力中"), kWhite, 0);
    // With the PDF form the text lines are never sent and no printer reset is issued; the PDF
    // bytes are the whole job.
    SendPrinterBytes(pdf);
    AnnouncePrintJob(EndPrintJob());
    return;
  }
  // The PDF is not needed after this, so it is moved into the job's twin.
  SetJobTwin("pdf", std::move(pdf));
  InitPrinter(printerModel);
  PutText(kMessageRow, 1, TONARK_SJIS("プリンタ出力中"), kWhite, 0);
  SetOutputDevice(kOutputPrinter);
  for (const std::string& line : lines) PrintText(line, 2);
  // A form feed after the last line ejects the page.
  PrintText("\f", 1);
  SetOutputDevice(kOutputScreen);
  // The report must not seem printed when the target failed on the way;
  // either way the user learns where it went or why it did not.
  AnnouncePrintJob(EndPrintJob());
}

void ShowReport(const std::vector<std::string>& lines) {
  ShowWorkPage();
  ClearArea(kWorkArea);
  PutText(kMessageRow, 1, TONARK_SJIS("[ESC]戻る"), kWhite, 0);
  // The pager starts at the first report line.
  int first = 1;
  ShowTextLines(static_cast<int>(lines.size()), ListForm::kPager, lines, first, kReportColour,
                kHiddenCursorRow, 1);
}

}  // namespace

int ChooseOutputDevice() {
  int answer = kScreenChoice;
  DrawMenuPanel(kPanelTitleRow, kPanelLastRow, PanelStyle::kTitled);
  PutText(kPanelTitleRow, kPanelFirstColumn, TONARK_SJIS(" 出力先指定  "), kWhite, 0);
  for (;;) {
    answer = SelectMenuItem(kPanelFirstItemRow, kPanelLastRow, 2, MenuKeys::kArrowsAndDigits,
                            DeviceItems(), answer);
    // The help key falls through to a new selection with the same item highlighted.
    if (answer == kKeyHelp) continue;  // the selector brings the item back
    if (answer == kScreenChoice) {
      SetOutputDevice(kOutputScreen);
      break;
    }
    // Any answer other than the two devices, such as ESC, ends the menu and is returned as it is.
    if (answer != kPrinterChoice) break;
    // The device is set to the printer before the port is checked, so a not-ready printer still
    // leaves it selected while the menu asks again.
    SetOutputDevice(kOutputPrinter);
    if (PrinterPortReady()) break;
    // A printer that is not ready is reported and the menu comes back, so a printer answer is
    // returned only once the port is ready.
    ShowPrinterNotReady();
  }
  ClearArea(kMessageArea);
  // The panel is cleared on every exit, whatever was chosen.
  DrawMenuPanel(kPanelTitleRow, kPanelLastRow, PanelStyle::kClear);
  return answer;
}

void PrintResults(const DataSet& data, const ReferenceDensities& references, int printerModel) {
  // A refusal stops here, before the menu is drawn, with its message at column 1.
  if (ReportRefusal refusal = CheckReportable(data); refusal != ReportRefusal::kNone) {
    ShowError(ReportRefusalMessage(refusal), 1);
    return;
  }
  PutText(kMessageRow, 1, TONARK_SJIS("[ESC]戻る"), kWhite, 0);
  const int answer = ChooseOutputDevice();
  // ESC builds no report; only the message row is cleared.
  if (answer == kScreenChoice || answer == kPrinterChoice) {
    std::vector<std::string> lines;
    for (const ReportLine& line : BuildReportLines(data, references)) lines.push_back(line.str());
    if (answer == kPrinterChoice) {
      PrintReport(lines, printerModel);
    } else {
      ShowReport(lines);
    }
  }
  ClearArea(kMessageArea);
}

}  // namespace tonark
