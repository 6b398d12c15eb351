#include "plotdev/plotter_form.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "format/edit_descriptor.h"
#include "format/text.h"
#include "platform/ports/printer.h"
#include "platform/ports/serial.h"
#include "plotdev/svg_plot.h"

namespace tonark {
namespace {

constexpr int kPens = 7;

std::string Record(std::string_view format, const std::vector<FormatValue>& values) {
  // The forms are fixed and their values match them, so a record is always
  // written; an empty line would only be a fault of this file.
  return WriteRecord(format, values).value_or(std::string());
}

// The bytes of one line to the plotter of the current device.
void SendLine(std::string_view line) {
  const PlotState& s = Plot();
  if (s.device == kPlotSerialPlotter) {
    // The line waits for the plotter without a time-out, but ESC ends the
    // transfer at once and drops every later line of this output.
    SerialSendLine(s.serial.channel, line);
  } else if (s.device == kPlotSvgPage) {
    AppendSvgPageLine(line);
  } else {
    PrinterSendLine(line);
    Plot().parallelJobLines.append(line).push_back('\r');
  }
}

}  // namespace

std::string PointLine(std::string_view command, int x, int y) {
  return Record("(A2,I6,I6,A1)", {command, static_cast<long long>(x), static_cast<long long>(y),
                                  std::string_view(";")});
}

std::string WindowLine(const DeviceRect& a) {
  return Record("(A2,I6,I6,I6,I6,A1)",
                {std::string_view("IW"), static_cast<long long>(a.x1), static_cast<long long>(a.y1),
                 static_cast<long long>(a.x2), static_cast<long long>(a.y2),
                 std::string_view(";")});
}

std::string LineTypeLine(int pattern, double length) {
  return Record("(A2,I6,F6.2,A1)", {std::string_view("LT"), static_cast<long long>(pattern),
                                    length, std::string_view(";")});
}

std::string NumberLine(std::string_view command, int value) {
  return Record("(A2,I6,A1)", {command, static_cast<long long>(value), std::string_view(";")});
}

int PlotterPenOf(int n) {
  if (n >= 0 && n <= kPens) return n;
  if (n > kPens) return (n - 1) % kPens + 1;
  // No caller passes a negative pen; it is taken as pen 1.
  return 1;
}

void WritePlotterLine(std::string_view line) {
  PlotState& s = Plot();
  s.lineBuffer.fill(' ');
  const std::size_t n = std::min(line.size(), s.lineBuffer.size());
  std::copy_n(line.begin(), n, s.lineBuffer.begin());
  SendPlotterLine();
}

void SendPlotterLine() {
  PlotState& s = Plot();
  const std::string_view buffer(s.lineBuffer.data(), s.lineBuffer.size());
  SendLine(buffer.substr(0, static_cast<std::size_t>(TrimmedLength(buffer))));
  s.lineBuffer.fill(' ');
}

void PlotterInitialise() {
  PlotState& s = Plot();
  const std::string window = WindowLine(s.frameDevice);
  if (s.device == kPlotSerialPlotter) {
    // Opened with no time-out; whether the line is ready was asked by the
    // plotter check before, so the answer is not looked at here.
    const SerialPlotterSettings& c = s.serial;
    OpenSerial(c.channel, c.speed, c.dataBits, c.parity, c.stopBits, 0);
    SerialSendLine(c.channel, kSerialPlotterInit);
    SerialSendLine(c.channel, window);
  } else if (s.device == kPlotParallelPlotter || s.device == kPlotSvgPage) {
    // One print job per plotter output: a file of its own in the spool
    // folder, one run of a print command. The SVG page takes the same lines.
    if (s.device == kPlotParallelPlotter) {
      BeginPrintJob(PrintJobKind::kPlot);
      s.parallelJobLines.clear();
    }
    SendLine(kParallelPlotterInit);
    SendLine(window);
  }
}

bool EndParallelPlotterJob() {
  PlotState& s = Plot();
  if (!s.parallelJobLines.empty()) {
    SetJobTwin("svg", SvgOfPlotterJob(s.parallelJobLines, s.plotterArea));
    s.parallelJobLines.clear();
  }
  return EndPrintJob();
}

void PlotterPoint(bool penDown, const DevicePoint& p) {
  WritePlotterLine(PointLine(penDown ? "PD" : "PU", p.x, p.y));
}

void PlotterPenCommand(bool down) { WritePlotterLine(down ? "PD;" : "PU;"); }

void PlotterSelectPen(int n) {
  PlotState& s = Plot();
  s.penNumber = PlotterPenOf(n);
  WritePlotterLine(NumberLine("SP", s.penNumber));
}

void PlotterSelectLineType(int n) {
  // HP-GL pattern and its length in per cent of the diagonal of the
  // plotter's scaling points, for the line types 2..5; the others are solid.
  switch (std::abs(n)) {
    case 2: WritePlotterLine(LineTypeLine(1, 0.30)); break;
    case 3: WritePlotterLine(LineTypeLine(3, 0.80)); break;
    case 4: WritePlotterLine(LineTypeLine(4, 1.50)); break;
    case 5: WritePlotterLine(LineTypeLine(6, 1.80)); break;
    default: WritePlotterLine("LT;"); break;
  }
}

void PlotterCircle(const DevicePoint& centre, int radius) {
  WritePlotterLine(PointLine("PU", centre.x, centre.y));
  WritePlotterLine(NumberLine("CI", radius));
}

void PlotterWindow(const DeviceRect& area) { WritePlotterLine(WindowLine(area)); }

}  // namespace tonark
