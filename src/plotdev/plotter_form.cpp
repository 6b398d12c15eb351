#include "plotdev/plotter_form.h"

#include <algorithm>
#include <cmath>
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

bool OnPaper(const DevicePoint& p, const DeviceRect& r) {
  return p.x >= r.x1 && p.x <= r.x2 && p.y >= r.y1 && p.y <= r.y2;
}

// The part of the stroke a -> b on the paper (Liang and Barsky); false when
// nothing of it is.
bool ClipStroke(const DevicePoint& a, const DevicePoint& b, const DeviceRect& r, DevicePoint& from,
                DevicePoint& to) {
  const double dx = static_cast<double>(b.x) - a.x;
  const double dy = static_cast<double>(b.y) - a.y;
  double t0 = 0.0, t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {static_cast<double>(a.x) - r.x1, static_cast<double>(r.x2) - a.x,
                       static_cast<double>(a.y) - r.y1, static_cast<double>(r.y2) - a.y};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0.0) {
      if (q[k] < 0.0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0.0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  auto at = [&](double t) {
    return DevicePoint{static_cast<int>(std::lround(a.x + t * dx)),
                       static_cast<int>(std::lround(a.y + t * dy))};
  };
  from = t0 == 0.0 ? a : at(t0);
  to = t1 == 1.0 ? b : at(t1);
  return true;
}

bool Same(const DevicePoint& a, const DevicePoint& b) { return a.x == b.x && a.y == b.y; }

// The sheet the drawing area lies on. Every paper's drawing area has the
// proportions of A4's (250 x 180 mm of a 297 x 210 mm sheet), and a sheet
// may draw a little beyond its area (the right frame of the combined
// sheet), so strokes are cut at the edge of the sheet itself.
DeviceRect SheetOfPaper(const DeviceRect& area) {
  return DeviceRect{area.x1, area.x1 + (area.x2 - area.x1) * 297 / 250, area.y1,
                    area.y1 + (area.y2 - area.y1) * 210 / 180};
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

void HpglPlotter::Start() {
  drawing_ = DevicePoint{};
  onDrawing_ = true;
  const DeviceRect frame = Plot().frameDevice;
  const std::string_view init = Open();
  Send(init);
  SendWindow(frame);
}

void HpglPlotter::Go(const DevicePoint& p, bool draw) {
  const DeviceRect paper = SheetOfPaper(Area());
  const DevicePoint from = drawing_;
  drawing_ = p;
  if (!draw) {
    // A move off the paper is made when a stroke comes back onto it.
    onDrawing_ = OnPaper(p, paper);
    if (onDrawing_) Send(PointLine("PU", p.x, p.y));
    return;
  }
  DevicePoint start, end;
  if (!ClipStroke(from, p, paper, start, end)) {
    onDrawing_ = false;
    return;
  }
  if (!onDrawing_ || !Same(start, from)) Send(PointLine("PU", start.x, start.y));
  Send(PointLine("PD", end.x, end.y));
  onDrawing_ = Same(end, p);
}

void HpglPlotter::PenCommand(bool down) {
  // Lowered off the drawing's place, the pen would leave a dot at the edge.
  if (down && !onDrawing_) return;
  Send(down ? "PD;" : "PU;");
}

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
  const DeviceRect paper = SheetOfPaper(Area());
  drawing_ = centre;
  onDrawing_ = OnPaper(centre, paper);
  // A circle about a point off the paper, or larger than the paper, is not
  // one of the program's markers; it is left out.
  const int largest = std::max(paper.x2 - paper.x1, paper.y2 - paper.y1);
  if (!onDrawing_ || radius < 0 || radius > largest) return;
  Send(PointLine("PU", centre.x, centre.y));
  Send(NumberLine("CI", radius));
}

void HpglPlotter::ClipChanged(bool frameChanged) {
  // Clipping is the plotter's input window: the frame, or the whole paper.
  const PlotState& s = Plot();
  SendWindow(frameChanged || s.clipOn ? s.frameDevice : s.plotterArea);
}

void HpglPlotter::SendWindow(const DeviceRect& area) {
  // The window never reaches beyond the paper.
  const DeviceRect paper = SheetOfPaper(Area());
  auto x = [&paper](int v) { return std::clamp(v, paper.x1, paper.x2); };
  auto y = [&paper](int v) { return std::clamp(v, paper.y1, paper.y2); };
  Send(WindowLine(DeviceRect{x(area.x1), x(area.x2), y(area.y1), y(area.y2)}));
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
