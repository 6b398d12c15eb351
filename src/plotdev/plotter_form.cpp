#include "plotdev/plotter_form.h"

#include <cstdlib>
#include <vector>

#include "format/edit_descriptor.h"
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

// Device 2: the plotter on the plot state's serial channel.
class SerialPlotter final : public HpglPlotter {
 public:
  int Code() const override { return kPlotSerialPlotter; }

 protected:
  std::string_view Open() override {
    // Opened with no time-out; whether the line is ready was asked by the
    // plotter check before, so the answer is not looked at here.
    const SerialPlotterSettings& c = Plot().serial;
    OpenSerial(c.channel, c.speed, c.dataBits, c.parity, c.stopBits, 0);
    return kSerialPlotterInit;
  }
  void Send(std::string_view line) override {
    // The line waits for the plotter without a time-out, but ESC ends the
    // transfer at once and drops every later line of this output.
    SerialSendLine(Plot().serial.channel, line);
  }
};

// Device 3: the plotter on the parallel port, one print job per output.
class ParallelPlotter final : public HpglPlotter {
 public:
  int Code() const override { return kPlotParallelPlotter; }
  void Leave() override { EndParallelPlotterJob(); }

 protected:
  std::string_view Open() override {
    // One print job per plotter output: a file of its own in the spool
    // folder, one run of a print command.
    BeginPrintJob(PrintJobKind::kPlot);
    Plot().parallelJobLines.clear();
    return kParallelPlotterInit;
  }
  void Send(std::string_view line) override {
    PrinterSendLine(line);
    Plot().parallelJobLines.append(line).push_back('\r');
  }
};

// Device 4: the SVG page, which takes the parallel plotter's lines into
// memory.
class SvgPagePlotter final : public HpglPlotter {
 public:
  int Code() const override { return kPlotSvgPage; }

 protected:
  std::string_view Open() override { return kParallelPlotterInit; }
  void Send(std::string_view line) override { AppendSvgPageLine(line); }
};

SerialPlotter serialPlotter;
ParallelPlotter parallelPlotter;
SvgPagePlotter svgPagePlotter;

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

void HpglPlotter::Start() {
  const std::string window = WindowLine(Plot().frameDevice);
  const std::string_view init = Open();
  Send(init);
  Send(window);
}

void HpglPlotter::Go(const DevicePoint& p, bool draw) {
  Send(PointLine(draw ? "PD" : "PU", p.x, p.y));
}

void HpglPlotter::PenCommand(bool down) { Send(down ? "PD;" : "PU;"); }

void HpglPlotter::SelectPen(int n) {
  PlotState& s = Plot();
  s.penNumber = PlotterPenOf(n);
  Send(NumberLine("SP", s.penNumber));
}

void HpglPlotter::SelectLineType(int n) {
  // HP-GL pattern and its length in per cent of the diagonal of the
  // plotter's scaling points, for the line types 2..5; the others are solid.
  switch (std::abs(n)) {
    case 2: Send(LineTypeLine(1, 0.30)); break;
    case 3: Send(LineTypeLine(3, 0.80)); break;
    case 4: Send(LineTypeLine(4, 1.50)); break;
    case 5: Send(LineTypeLine(6, 1.80)); break;
    default: Send("LT;"); break;
  }
}

void HpglPlotter::Circle(const DevicePoint& centre, int radius) {
  Send(PointLine("PU", centre.x, centre.y));
  Send(NumberLine("CI", radius));
}

void HpglPlotter::ClipChanged(bool frameChanged) {
  // Clipping is the plotter's input window: the frame, or the whole paper.
  const PlotState& s = Plot();
  Send(WindowLine(frameChanged || s.clipOn ? s.frameDevice : s.plotterArea));
}

PlotDevice& SerialPlotterDevice() { return serialPlotter; }
PlotDevice& ParallelPlotterDevice() { return parallelPlotter; }
PlotDevice& SvgPageDevice() { return svgPagePlotter; }

bool EndParallelPlotterJob() {
  PlotState& s = Plot();
  if (!s.parallelJobLines.empty()) {
    SetJobTwin("svg", SvgOfPlotterJob(s.parallelJobLines, s.plotterArea));
    s.parallelJobLines.clear();
  }
  return EndPrintJob();
}

}  // namespace tonark
