/*
 * Tests choosing where the plot goes (screen, serial plotter or parallel plotter), checking a
 * serial port, and replaying a finished sheet onto a plotter. LinePlotter stands in for a serial
 * plotter and copies every byte into a string the test owns. A MemoryPrinter attached in SetUp
 * collects the parallel jobs, which the test reads back through a kept pointer. Dialogue and Menu
 * drive PlotterOutputDialog and PlotCurves through PlotScreen's Run, which also records each
 * beep's message. The fixture fields channel, speed, dataBits, stopBits and parity go to the
 * dialogue by reference, so what one call leaves in them is what the next call starts from.
 */
#include "plot/plotter_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <set>
#include <string>

#include "model/characteristic_model.h"
#include "platform/keyboard.h"
#include "platform/ports/printer.h"
#include "platform/ports/serial.h"
#include "plot/labels.h"
#include "plot/plot_menu.h"
#include "plot/sheet.h"
#include "plot/plot_screen.h"
#include "plotdev/plot_device.h"
#include "plotdev/plot_state.h"
#include "support/film_data_set.h"
#include "plotdev/svg_plot.h"

namespace tonark {
namespace {

using testing::Film;
using testing::kFilm;

// A plotter on a serial line: takes every byte; answers the position query
// with a position line unless it is silent.
class LinePlotter : public SerialDevice {
 public:
  // sent is held by reference, so the caller's string must outlive the device; with answers false
  // the position query never gets a reply.
  LinePlotter(std::string& sent, bool answers) : sent_(sent), answers_(answers) {}
  bool Configure(const SerialLineSettings&) override { return true; }
  bool Ready() override { return true; }
  bool TrySend(std::uint8_t byte) override {
    sent_.push_back(static_cast<char>(byte));
    // The test runs after every byte, so the reply is queued only once the whole "OC;\r" query has
    // gone out, and it can be read from then on.
    if (answers_ && sent_.ends_with("OC;\r")) {
      for (char c : std::string("0,0,1\r")) incoming_.push_back(c);
    }
    return true;
  }
  // Returns -1 when nothing is queued; otherwise the next byte. The cast through unsigned char
  // keeps bytes above 127 in the range 0..255 instead of making them negative.
  int TryReceive() override {
    if (incoming_.empty()) return -1;
    const int byte = static_cast<unsigned char>(incoming_.front());
    incoming_.pop_front();
    return byte;
  }
  bool ByteWaiting() override { return !incoming_.empty(); }
  // Does not block: it returns ms when that is positive and 1 otherwise.
  int Await(bool, int ms) override { return ms > 0 ? ms : 1; }

 private:
  std::string& sent_;
  bool answers_;
  std::deque<char> incoming_;
};

class PlotterOutputTest : public testing::PlotScreen {
 protected:
  void SetUp() override {
    PlotScreen::SetUp();
    // The fixture keeps a plain pointer so that it can still read the jobs after ownership has
    // passed to AttachPrinter.
    auto printer = std::make_unique<MemoryPrinter>();
    printer_ = printer.get();
    AttachPrinter(std::move(printer));
  }
  // The dialogue with the keys; the destination it ends with.
  int Dialogue(const std::string& keys, int destination = 0) {
    // destination goes in by reference and is overwritten with the dialogue's result. The
    // expectation fails when the keys ran out before the dialogue returned.
    EXPECT_TRUE(Run(keys, [&] {
      PlotterOutputDialog(channel, speed, dataBits, stopBits, parity, destination);
    })) << keys;
    return destination;
  }
  // The plot menu with the keys (a curve ends with ESC to its label
  // dialogue), left with ESC.
  void Menu(const DataSet& d, const std::string& keys) {
    // The extra ESC leaves the menu; ASSERT ends the test at once if the keys run out before
    // PlotCurves returns.
    ASSERT_TRUE(Run(keys + "{ESC}", [&] { PlotCurves("A:\\TONARK.HLP", d, settings); })) << keys;
  }
  std::string PrinterBytes() const {
    std::string all;
    // Joins the bytes of all jobs in the order they were sent, so a check also covers bytes that
    // were split over several jobs.
    for (const MemoryPrinter::Job& job : printer_->jobs) all += job.bytes;
    return all;
  }
  // The texts drawn that are in `wanted`, in drawing order.
  std::vector<std::string> Drawn(const std::set<std::string>& wanted) const {
    std::vector<std::string> found;
    for (const DrawnText& t : texts) {
      if (wanted.contains(t.text)) found.push_back(t.text);
    }
    return found;
  }
  // These start at zero; the first test shows the dialogue replacing the zeros with channel 1,
  // 2400 baud, 8 data bits and 1 stop bit.
  int channel = 0, speed = 0, dataBits = 0, stopBits = 0, parity = 0;
  SettingsRecord settings;
  MemoryPrinter* printer_ = nullptr;
};

TEST_F(PlotterOutputTest, DestinationMenuStartsOnTheScreenThenOnTheLastChoice) {
  Run("", [&] {
    int destination = 0;
    PlotterOutputDialog(channel, speed, dataBits, stopBits, parity, destination);
  });
  // The panel's title sits on row 14 from column 63, and its three choices are on rows 15 to 17.
  EXPECT_EQ(Text(14, 63, 12), " 出力先指定 ");
  EXPECT_EQ(Text(15, 63, 17), " 内部(CRT)       ");
  EXPECT_EQ(Text(16, 63, 17), " 外部(RS-232C)   ");
  EXPECT_EQ(Text(17, 63, 17), " 外部(ﾊﾟﾗﾚﾙ)     ");
  // The reverse cell is the cursor; a destination of 0 puts it on the screen choice.
  EXPECT_TRUE(Attr(15, 63).reverse);
  // Zero values came from the plot layer.
  EXPECT_EQ(channel, 1);
  EXPECT_EQ(speed, 2400);
  EXPECT_EQ(dataBits, 8);
  EXPECT_EQ(stopBits, 1);

  EXPECT_EQ(Dialogue("{RET}"), kDestinationScreen);
  EXPECT_EQ(GetPlotDevice(), kPlotScreen);
  // Row 15 is blank after RET, which shows that the dialogue removes its panel when it ends.
  EXPECT_EQ(Text(15, 63, 17), std::string(17, ' ')) << "the panel is cleared";
  Run("", [&] {
    // Starting from the parallel choice puts the cursor on row 17 instead of row 15.
    int destination = kDestinationParallel;
    PlotterOutputDialog(channel, speed, dataBits, stopBits, parity, destination);
  });
  EXPECT_TRUE(Attr(17, 63).reverse);
  EXPECT_FALSE(Attr(15, 63).reverse);
}

TEST_F(PlotterOutputTest, EscCancelsAndParallelNeedsNoCheck) {
  // ESC comes back as kKeyEsc, leaves the screen as the plot device and sends no job.
  EXPECT_EQ(Dialogue("{ESC}"), kKeyEsc);
  EXPECT_EQ(GetPlotDevice(), kPlotScreen);
  EXPECT_TRUE(printer_->jobs.empty());
  // HELP changes nothing here; 3 picks parallel. The plotter's start string goes straight to the
  // printer: IN, then IW with the A4 area 0..10000 x 0..7200, and no beep.
  EXPECT_EQ(Dialogue("{HELP}3"), kDestinationParallel);
  EXPECT_EQ(GetPlotDevice(), kPlotParallelPlotter);
  EXPECT_EQ(PrinterBytes(), "IN VS10 SP1 LT;\rIW     0     0 10000  7200;\r");
  EXPECT_TRUE(messages.empty());
}

TEST_F(PlotterOutputTest, SerialPlotterIsDrawnOnTheChannelThatAnswered) {
  std::string line2;
  AttachSerialDevice(2, std::make_unique<LinePlotter>(line2, true));
  // RS-232C; channel 1 -> 2 (the list wraps from its last line to its
  // first), speed 9600 is kept for channel 1; then done.
  speed = 9600;
  EXPECT_EQ(Dialogue("2{DOWN}{RET}{UP}{RET}"), kDestinationSerial);
  EXPECT_EQ(channel, 2);
  EXPECT_EQ(GetPlotDevice(), kPlotSerialPlotter);
  const SerialPlotterSettings& s = Plot().serial;
  EXPECT_EQ(s.channel, 2);
  EXPECT_EQ(s.speed, 9600);
  // The check sends "IN;\rOC;\r" and reads the "0,0,1" reply. Only then does the plotter's start
  // string follow, with SP0 before SP1.
  EXPECT_EQ(line2, "IN;\rOC;\rIN VS10 SP0 SP1 LT;\rIW     0     0 10000  7200;\r");
  EXPECT_TRUE(messages.empty());
  // The serial time-out is back at 0 once the drawing has been set up.
  EXPECT_EQ(Serial().timeout_10ms[1], 0) << "drawn without a time-out";
  EXPECT_EQ(Text(12, 63, 17), std::string(17, ' ')) << "the serial panel is cleared";
}

TEST_F(PlotterOutputTest, CheckFailuresShowTheSerialDialogueAgain) {
  std::string line1;
  // Channel 3 has nothing on it; channel 1 a plotter that does not answer.
  AttachSerialDevice(1, std::make_unique<LinePlotter>(line1, false));
  // Channel 3 has no device; the keys try it first, then channel 1.
  channel = 3;
  EXPECT_EQ(Dialogue("2{RET}{DOWN}{RET}{UP}{RET}{ESC}{ESC}"), kKeyEsc);
  // There are two red beeps: the first for the missing plotter, shown for 1500 ms, and then
  // "設定値が無効".
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text.substr(messages[0].text.find_first_not_of(' ')),
            "電源OFFまたは未接続");
  EXPECT_EQ(messages[0].colour, kRed);
  EXPECT_EQ(messages[0].ms, 1500);
  EXPECT_EQ(messages[1].text.substr(messages[1].text.find_first_not_of(' ')), "設定値が無効");
  EXPECT_EQ(messages[1].colour, kRed);
  EXPECT_EQ(Text(20, 62, 19), std::string(19, ' '));
  // Only the check's two commands reach channel 1; with no reply, no start string follows.
  EXPECT_EQ(line1, "IN;\rOC;\r");
  EXPECT_EQ(channel, 1) << "what was changed stays changed";
  EXPECT_EQ(GetPlotDevice(), kPlotScreen);
}

TEST_F(PlotterOutputTest, CheckWaitsLongerOnSlowLines) {
  std::string line1;
  AttachSerialDevice(1, std::make_unique<LinePlotter>(line1, true));
  const struct {
    int speed;
    int timeout_10ms;
  } cases[] = {{1200, 20}, {2400, 10}, {9600, 10}, {75, 20}};
  for (const auto& c : cases) {
    // CheckPlotterPort returns 0 when the plotter answers. The time-out it sets is in 10 ms steps:
    // 20 (200 ms) for 1200 and 75 baud, 10 for 2400 and 9600.
    EXPECT_EQ(CheckPlotterPort(1, c.speed, 8, 1, 0), 0) << c.speed;
    EXPECT_EQ(Serial().timeout_10ms[0], c.timeout_10ms) << c.speed;
  }
}

TEST_F(PlotterOutputTest, ReplayDrawsCurvesLegendsAndLabelsInTheOrderOfTheSheet) {
  Menu(Film("A.TNK"), "1{RET*5}{RET}{RET}{ESC}");
  Menu(Film("B.TNK"), "1n{RET}{RET}{RET}{ESC}");
  Menu(Film("C.TNK"), "1n{RET}{RET}{RET}{ESC}");
  // Two labels entered after the first curve, none after the others.
  LabelStore& store = CurrentSheet().labels;
  // entries counts the stored labels. The three EndLabelDialogue calls close one label list per
  // curve, in curve order: two labels after A and none after B or C.
  StartLabelSheet(store);
  int entries = 0;
  for (const char* text : {"L1", "L2"}) {
    LabelEntry label;
    label.height = 2.5f;
    label.x = 60;
    label.y = 50;
    label.text.Assign(text);
    StoreLabelEntry(store, label, entries);
  }
  EndLabelDialogue(store, entries);
  EndLabelDialogue(store, 0);
  EndLabelDialogue(store, 0);

  SelectPlotDevice(kPlotParallelPlotter);
  // The texts are cleared so that only what the replay draws is compared.
  texts.clear();
  DrawSheet(CurrentSheet(), CurrentPlotDevice());
  EXPECT_EQ(Drawn({"A", "B", "C", "L1", "L2", "LOG RELATIVE EXPOSURE"}),
            (std::vector<std::string>{"LOG RELATIVE EXPOSURE", "A", "L1", "L2", "B", "C"}));
  EXPECT_FLOAT_EQ(Find("A")->height, 2.5f) << "the curves' stored size";
  const std::string bytes = PrinterBytes();
  EXPECT_TRUE(bytes.ends_with("SP     0;\r")) << "the pen put away";
  // A marker 0.6 across has a radius of 0.3 normalised units; at 72 plotter units per unit on A4
  // that is 21.6, which rounds to CI 22.
  EXPECT_NE(bytes.find("CI    22;\r"), std::string::npos) << "the markers, 0.6 across";
}

TEST_F(PlotterOutputTest, NoSheetOrAxesOnly) {
  SelectPlotDevice(kPlotParallelPlotter);
  const std::string init = PrinterBytes();
  // An empty Sheet adds no bytes to the printer beyond the start string.
  DrawSheet(Sheet{}, CurrentPlotDevice());
  EXPECT_EQ(PrinterBytes(), init);

  SelectPlotDevice(kPlotScreen);
  // Cancelling the pen choice leaves the axes but no curve; the sheet's character size starts as
  // the settings' size.
  Menu(Film("A.TNK"), "1{RET*5}{ESC}");  // pen choice cancelled: empty axes
  ASSERT_EQ(PlotMenu().sheet.curveCount, 0);
  EXPECT_FLOAT_EQ(CurrentSheet().characterSize, settings.characterSize);
  // The new size 3.0 should show up as the height of the axis title, which shows that the title
  // uses the sheet's size and not a curve's.
  CurrentSheet().characterSize = 3.0f;
  SelectPlotDevice(kPlotParallelPlotter);
  texts.clear();
  DrawSheet(CurrentSheet(), CurrentPlotDevice());
  EXPECT_EQ(Drawn({"A", "LOG RELATIVE EXPOSURE"}),
            (std::vector<std::string>{"LOG RELATIVE EXPOSURE"}));
  EXPECT_FLOAT_EQ(Find("LOG RELATIVE EXPOSURE")->height, 3.0f) << "the sheet's axes' size";
}

TEST_F(PlotterOutputTest, CombinedSheetLegendsKeepTheirStoredSize) {
  // This key script puts three curves of the same film on one combined sheet, so "MEDICAL" should
  // be drawn three times, each at the stored 2.0.
  Menu(Film("MEDICAL.TNK"), "4{RET*5}{RET}{RET*5}{RET}{RET}{ESC}");
  SelectPlotDevice(kPlotParallelPlotter);
  texts.clear();
  DrawSheet(CurrentSheet(), CurrentPlotDevice());
  int legends = 0;
  for (const DrawnText& t : texts) {
    if (t.text != "MEDICAL") continue;
    ++legends;
    EXPECT_FLOAT_EQ(t.height, 2.0f);
  }
  EXPECT_EQ(legends, 3);
}

TEST_F(PlotterOutputTest, PlotMenuItemSixSendsTheSheetAsOneJob) {
  // After the curve, 6 opens the destination menu; two DOWN keys and RET choose parallel, so the
  // sheet goes out as one closed plot job.
  Menu(Film("A.TNK"), "1{RET*5}{RET}{RET}{ESC}6{DOWN*2}{RET}");
  ASSERT_EQ(printer_->jobs.size(), 1u);
  EXPECT_EQ(printer_->jobs[0].kind, PrintJobKind::kPlot);
  EXPECT_TRUE(printer_->jobs[0].closed);
  EXPECT_TRUE(printer_->jobs[0].bytes.starts_with("IN VS10 SP1 LT;\r"));
  // Its readable twin for a spool folder: the SVG of the same lines.
  EXPECT_EQ(printer_->jobs[0].twinExtension, "svg");
  // The SVG twin is built from the same job bytes and the plotter area, so it always matches what
  // the plotter got.
  EXPECT_EQ(printer_->jobs[0].twin, SvgOfPlotterJob(printer_->jobs[0].bytes, Plot().plotterArea));
  EXPECT_NE(printer_->jobs[0].twin.find("<path"), std::string::npos);
  // After the output the device is back to the screen, and parallel stays as the remembered
  // destination.
  EXPECT_EQ(GetPlotDevice(), kPlotScreen);
  EXPECT_EQ(PlotMenu().outputDestination, kDestinationParallel);
  // Any beep during the run fails the test.
  for (const auto& m : messages) ADD_FAILURE() << m.text;
}

}  // namespace
}  // namespace tonark
