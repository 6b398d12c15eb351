// The HP-GL lines of the plotter on the parallel port, byte for byte, as a
// printer in memory receives them.
#include "plotdev/plotter_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/ports/printer.h"
#include "platform/ports/serial.h"
#include "plotdev/paper_size.h"
#include "plotdev/plot.h"
#include "plotdev/plot_text.h"
#include "support/program_fixture.h"

namespace tonark {
namespace {

// A serial line that takes every byte, or none while `stalled`.
class RecordingLine : public SerialDevice {
 public:
  explicit RecordingLine(std::string& sent, bool stalled = false)
      : sent_(sent), stalled_(stalled) {}
  bool Configure(const SerialLineSettings&) override { return true; }
  bool Ready() override { return true; }
  bool TrySend(std::uint8_t byte) override {
    if (stalled_) return false;
    sent_.push_back(static_cast<char>(byte));
    return true;
  }
  int TryReceive() override { return -1; }
  bool ByteWaiting() override { return false; }
  int Await(bool, int ms) override { return ms > 0 ? ms : 1; }

 private:
  std::string& sent_;
  bool stalled_;
};

class PlotterFormTest : public testing::ProgramTest {
 protected:
  void SetUp() override {
    auto printer = std::make_unique<MemoryPrinter>();
    printer_ = printer.get();
    AttachPrinter(std::move(printer));
    InitPlot(4, PlotScreenMode::kDarkScreen);
  }
  // Everything the printer received since the last call.
  std::string Sent() {
    std::string all;
    for (const MemoryPrinter::Job& job : printer_->jobs) all += job.bytes;
    std::string fresh = all.substr(seen_);
    seen_ = all.size();
    return fresh;
  }
  // Selects the parallel plotter and forgets its initialisation.
  void OnPlotter() {
    SelectPlotDevice(kPlotParallelPlotter);
    Sent();
  }
  MemoryPrinter* printer_ = nullptr;
  std::size_t seen_ = 0;
};

TEST_F(PlotterFormTest, LineForms) {
  EXPECT_EQ(PointLine("PU", 100, 200), "PU   100   200;");
  EXPECT_EQ(PointLine("PD", -5, 0), "PD    -5     0;");
  EXPECT_EQ(PointLine("PU", 1234567, 0), "PU******     0;");
  EXPECT_EQ(PointLine("PU", -100000, 7), "PU******     7;");
  EXPECT_EQ(WindowLine(DeviceRect{0, 10000, 0, 7200}), "IW     0     0 10000  7200;");
  EXPECT_EQ(LineTypeLine(4, 1.50), "LT     4  1.50;");
  EXPECT_EQ(NumberLine("CI", 43), "CI    43;");
}

TEST_F(PlotterFormTest, ParallelPlotterStartsWithResetAndWholeAreaWindow) {
  SelectPlotDevice(kPlotParallelPlotter);
  EXPECT_EQ(Sent(), "IN VS10 SP1 LT;\rIW     0     0 10000  7200;\r");
  const PlotState& s = Plot();
  EXPECT_EQ(s.frameDevice, (DeviceRect{0, 10000, 0, 7200}));
  EXPECT_FLOAT_EQ(s.aspect, 10000.0f / 7200.0f);
  EXPECT_EQ(s.frame, (PlotRect{0, 100 * s.aspect, 0, 100}));
}

TEST_F(PlotterFormTest, PaperSizes) {
  struct Case {
    int size;
    DeviceRect area;
  };
  const Case cases[] = {{1, {0, 10000, 0, 7200}}, {2, {0, 14142, 0, 10182}},
                        {3, {0, 8667, 0, 6240}},  {4, {0, 12238, 0, 8811}},
                        {5, {0, 17333, 0, 12480}}};
  for (const Case& c : cases) {
    SetPaperSize(c.size);
    EXPECT_EQ(Plot().plotterArea, c.area) << c.size;
  }
  SetPaperSize(3);
  for (int other : {6, 0, -1, 99}) {
    SetPaperSize(other);
    EXPECT_EQ(Plot().plotterArea, (DeviceRect{0, 8667, 0, 6240})) << other;
  }
  // The area counts from the next selection of the plotter.
  SelectPlotDevice(kPlotParallelPlotter);
  EXPECT_EQ(Sent(), "IN VS10 SP1 LT;\rIW     0     0  8667  6240;\r");
}

TEST_F(PlotterFormTest, MovesAndDrawsInPlotterUnitsOnA3) {
  SetPaperSize(2);
  OnPlotter();
  PlotMove(0, 0);
  PlotDraw(50, 50);
  EXPECT_EQ(Sent(), "PU     0     0;\rPD  5091  5091;\r");
  PlotDrawBy(0, -50);  // the relative forms send absolute points
  PlotMoveBy(-1, 0);
  EXPECT_EQ(Sent(), "PD  5091     0;\rPU  4989     0;\r");
  // A point off the paper is never written (nor could it be, beyond six
  // columns).
  PlotMove(20000, 1);
  EXPECT_EQ(Sent(), "");
}

TEST_F(PlotterFormTest, PensGoOutAsTheyWereChosen) {
  OnPlotter();
  SelectPen(7);
  EXPECT_EQ(Sent(), "SP     7;\r");
  EXPECT_EQ(Plot().penNumber, 7);
  SelectPen(8);
  EXPECT_EQ(Sent(), "SP     1;\r");
  EXPECT_EQ(Plot().penNumber, 1);
  SelectPen(0);  // the pen put away
  EXPECT_EQ(Sent(), "SP     0;\r");
  SelectPen(14);
  EXPECT_EQ(Sent(), "SP     7;\r");
}

TEST_F(PlotterFormTest, LineTypes) {
  OnPlotter();
  const struct {
    int type;
    const char* line;
  } cases[] = {{0, "LT;\r"},
               {1, "LT;\r"},
               {2, "LT     1  0.30;\r"},
               {3, "LT     3  0.80;\r"},
               {-4, "LT     4  1.50;\r"},
               {5, "LT     6  1.80;\r"},
               {6, "LT;\r"},
               {9, "LT;\r"}};
  for (const auto& c : cases) {
    SelectLineType(c.type);
    EXPECT_EQ(Sent(), c.line) << c.type;
  }
  EXPECT_EQ(Plot().lineType, 9);
}

TEST_F(PlotterFormTest, PenCodesAndPenUp) {
  OnPlotter();
  PlotPen(1, 1, 1);  // pen up: a move, then the pen is lifted
  EXPECT_EQ(Sent(), "PU    72    72;\rPU;\r");
  PlotPen(2, 1, 0);  // still up: a move, then the pen goes down
  EXPECT_EQ(Sent(), "PU   144    72;\rPD;\r");
  PlotPen(3, 1, 2);  // down: a draw, and down again
  EXPECT_EQ(Sent(), "PD   216    72;\rPD;\r");
  EXPECT_EQ(Plot().penDown, 1);
  PlotPen(4, 1, -1);
  PlotPen(5, 1, -2);
  PenUp();
  EXPECT_EQ(Sent(), "PU   288    72;\rPD   360    72;\rPU;\r");
  EXPECT_EQ(Plot().penDown, 0);
}

TEST_F(PlotterFormTest, CirclesAndClipping) {
  OnPlotter();
  PlotMove(10, 20);
  Sent();
  PlotCircle(0.3f);  // radius 21.6 plotter units
  EXPECT_EQ(Sent(), "PU   720  1440;\rCI    22;\r");
  SetPlotArea(35, 115, 12, 95);
  EXPECT_EQ(Sent(), "IW  2520   864  8280  6840;\r");
  ClipToPlotArea();  // already clipped: nothing
  ClipToPaper();
  ClipToPaper();
  EXPECT_EQ(Sent(), "IW     0     0 10000  7200;\r");
  ClipToPlotArea();
  EXPECT_EQ(Sent(), "IW  2520   864  8280  6840;\r");
}

TEST_F(PlotterFormTest, StrokeTextIsSolidPointLinesThenTheNextLine) {
  OnPlotter();
  SelectLineType(3);
  SetCharOrigin(1);
  PlotMove(10, 10);
  Sent();
  PlotText("-  ");  // the minus: a move and one stroke, 1/9 to 6/9 of a cell at 8/9
  EXPECT_EQ(Sent(),
            "LT;\r"
            "PU   744   912;\r"
            "PD   864   912;\r"
            "PU   720   396;\r"        // one and a half cells below
            "LT     3  0.80;\r");      // the line type in force again
  EXPECT_EQ(Plot().penDown, 0);
}

TEST_F(PlotterFormTest, ScreenAndUnusedCallsSendNothing) {
  OnPlotter();
  ClearPlot();
  ShowWorkPage();
  ShowPlotPage();
  EXPECT_EQ(Sent(), "");
  SelectPlotDevice(kPlotScreen);
  PlotMove(1, 1);
  PlotDraw(2, 2);
  SelectPen(3);
  EXPECT_EQ(Sent(), "");
}

TEST_F(PlotterFormTest, EachOutputIsOnePlotJob) {
  SelectPlotDevice(kPlotParallelPlotter);
  PlotMove(1, 1);
  SelectPlotDevice(kPlotScreen);
  ASSERT_EQ(printer_->jobs.size(), 1u);
  EXPECT_EQ(printer_->jobs[0].kind, PrintJobKind::kPlot);
  EXPECT_TRUE(printer_->jobs[0].closed);
  EXPECT_EQ(printer_->jobs[0].bytes,
            "IN VS10 SP1 LT;\rIW     0     0 10000  7200;\rPU    72    72;\r");

  SelectPlotDevice(kPlotParallelPlotter);
  SelectPlotDevice(kPlotParallelPlotter);  // selected again: a new output
  SelectPlotDevice(kPlotScreen);
  ASSERT_EQ(printer_->jobs.size(), 3u);
  EXPECT_TRUE(printer_->jobs[2].closed);
}

TEST_F(PlotterFormTest, SerialPlotterGetsItsLinesOnItsOwnChannel) {
  std::string channel2;
  AttachSerialDevice(2, std::make_unique<RecordingLine>(channel2));
  Plot().serial.channel = 2;
  SelectPlotDevice(kPlotSerialPlotter);
  PlotDraw(1, 1);
  SelectPen(0);
  SelectPlotDevice(kPlotScreen);
  EXPECT_EQ(channel2,
            "IN VS10 SP0 SP1 LT;\rIW     0     0 10000  7200;\rPD    72    72;\rSP     0;\r");
  EXPECT_EQ(Sent(), "");
}

TEST_F(PlotterFormTest, EscEndsAStalledSerialOutput) {
  std::string sent;
  AttachSerialDevice(1, std::make_unique<RecordingLine>(sent, true));
  // ESC is held down while the plotter takes nothing: the output runs to its
  // end without sending and without waiting for ever.
  Keys("{HOLD ESC 1000}");
  const bool finished = Run([] {
    SelectPlotDevice(kPlotSerialPlotter);
    for (int i = 0; i < 50; ++i) PlotDraw(static_cast<float>(i), 1);
    SelectPlotDevice(kPlotScreen);
  });
  EXPECT_TRUE(finished);
  EXPECT_TRUE(SerialAborted());
  EXPECT_EQ(sent, "");
}

// Every point line a plotter can read: "PU" or "PD", two numbers each with a
// blank before it, on the paper.
bool ReadableOnPaper(const std::string& lines, const DeviceRect& paper, std::string& bad) {
  std::size_t start = 0;
  while (start < lines.size()) {
    const std::size_t end = lines.find('\r', start);
    const std::string line = lines.substr(start, end - start);
    start = end + 1;
    if (!line.starts_with("PU ") && !line.starts_with("PD ")) continue;
    int x = 0, y = 0;
    char semicolon = 0;
    if (line.size() != 15 || line[2 + 6 - 1] == ' ' || line[2] != ' ' || line[8] != ' ' ||
        std::sscanf(line.c_str() + 2, "%6d%6d%c", &x, &y, &semicolon) != 3 || semicolon != ';' ||
        x < paper.x1 || x > paper.x2 || y < paper.y1 || y > paper.y2) {
      bad = line;
      return false;
    }
  }
  return true;
}

// What is drawn is clipped to the paper before it is written: a stroke that
// leaves the paper ends at its edge, one that comes back starts there with
// the pen up, and nothing wholly off the paper is sent. In-paper drawing
// sends what it always sent. The paper is the whole sheet (A4: 297 x 210 mm,
// 11880 x 8400 units), a little larger than the drawing area.
TEST_F(PlotterFormTest, DrawingIsClippedToThePaperBeforeItIsWritten) {
  struct Case {
    const char* what;
    std::function<void()> draw;
    std::string lines;
  };
  const std::vector<Case> cases = {
      {"on the paper", [] { PlotMove(10, 10); PlotDraw(50, 50); },
       "PU   720   720;\rPD  3600  3600;\r"},
      {"off to the right", [] { PlotMove(100, 50); PlotDraw(200, 50); },
       "PU  7200  3600;\rPD 11880  3600;\r"},
      {"in from the left", [] { PlotMove(-50, 50); PlotDraw(50, 50); },
       "PU     0  3600;\rPD  3600  3600;\r"},
      {"out and back in", [] { PlotMove(10, 50); PlotDraw(10, 150); PlotDraw(20, 50); },
       "PU   720  3600;\rPD   720  8400;\rPU   960  8400;\rPD  1440  3600;\r"},
      {"wholly off, then on", [] { PlotMove(-50, -50); PlotDraw(-10, -10); PlotDraw(10, 10); },
       "PU     0     0;\rPD   720   720;\r"},
      {"far off: no number runs into the one before",
       [] { PlotMove(10, 10); PlotDraw(-10000, 10); },
       "PU   720   720;\rPD     0   720;\r"},
      {"no pen lowered off the paper", [] { PlotMove(200, 10); PlotPen(210, 10, 0); },
       ""},
      {"a circle about a point off the paper", [] { PlotMove(-5, 5); PlotCircle(1.0f); }, ""},
      {"the window stays on the paper", [] { SetPlotArea(-10, 200, 10, 50); },
       "IW     0   720 11880  3600;\r"},
  };
  for (const Case& c : cases) {
    OnPlotter();
    c.draw();
    EXPECT_EQ(Sent(), c.lines) << c.what;
  }
}

// Texts far larger than the paper (a label height no dialogue takes any
// more) still give only lines a plotter can read, on every paper.
TEST_F(PlotterFormTest, HugeTextGivesOnlyReadableLines) {
  for (int paper = 1; paper <= 5; ++paper) {
    SetPaperSize(paper);
    OnPlotter();
    SetCharHeight(999.0f);
    PlotMove(20, 50);
    PlotText("TONARK 999");
    SetCharHeight(99.99f);
    PlotMove(-300, 300);
    PlotText("-10000");
    std::string bad;
    const std::string lines = Sent();
    EXPECT_TRUE(ReadableOnPaper(lines, Plot().plotterArea, bad)) << "paper " << paper << ": " << bad;
    EXPECT_EQ(lines.find('*'), std::string::npos) << "paper " << paper;
  }
  SetPaperSize(1);
}

}  // namespace
}  // namespace tonark
