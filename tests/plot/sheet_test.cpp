// A sheet value drawn by DrawSheet onto a device that records what it is
// told: built here field by field, without the program's run state or the
// screen fixture.
#include "plot/sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "model/characteristic_model.h"
#include "plotdev/plot_coordinates.h"
#include "plotdev/plot_device.h"
#include "plotdev/paper_size.h"
#include "plotdev/plot_state.h"
#include "plotdev/svg_plot.h"
#include "support/film_data_set.h"

namespace tonark {
namespace {

// Records every stroke in plotter units on A4 paper: "M x,y" (pen up),
// "D x,y" (drawn), "C r" (circle), "P n" (pen), "L n" (line type).
class RecordingDevice final : public PlotDevice {
 public:
  int Code() const override { return kPlotOtherDevice; }
  const DeviceRect& Area() const override { return area_; }
  void Start() override { strokes.push_back("START"); }
  void Go(const DevicePoint& p, bool draw) override {
    strokes.push_back(std::string(draw ? "D " : "M ") + std::to_string(p.x) + "," +
                      std::to_string(p.y));
  }
  void SelectPen(int n) override { strokes.push_back("P " + std::to_string(n)); }
  void SelectLineType(int n) override { strokes.push_back("L " + std::to_string(n)); }
  void SolidText() override {}
  void Circle(const DevicePoint& centre, int radius) override {
    Go(centre, false);
    strokes.push_back("C " + std::to_string(radius));
  }
  void ClipChanged(bool) override {}

  std::vector<std::string> strokes;

 private:
  DeviceRect area_ = kA4PlotterArea;
};

// A characteristic sheet of two curves of the test film (pens 2 and 3,
// line types 1 and 2), with a label after the first.
Sheet FilmSheet() {
  Sheet sheet;
  sheet.sheetKind = kCharacteristicPlot;
  sheet.legendOn = 1;
  sheet.characterSize = 2.5f;
  sheet.axes.axesDrawn = {1, 0, 0, 0};
  RegisterCurve(sheet, 1, testing::Film("FILM.TNK"), 2, 1, 2.5f, 0.6f);
  RegisterCurve(sheet, 2, testing::Film("OTHER.TNK"), 3, 2, 2.5f, 0.6f);
  sheet.curveCount = 2;
  int entries = 0;
  LabelEntry label;
  label.height = 2.5f;
  label.x = 60;
  label.y = 50;
  label.text.Assign("NOTE");
  StoreLabelEntry(sheet.labels, label, entries);
  EndLabelDialogue(sheet.labels, entries);
  EndLabelDialogue(sheet.labels, 0);
  return sheet;
}

// The moves, draws and circles of HP-GL lines as the recording device
// writes them.
std::vector<std::string> StrokesOfHpgl(const std::string& hpgl) {
  std::vector<std::string> strokes;
  std::istringstream in(hpgl);
  std::string line;
  while (std::getline(in, line, '\r')) {
    const std::string command = line.substr(0, 2);
    if ((command == "PU" || command == "PD") && line.size() > 4) {
      std::istringstream numbers(line.substr(2));
      int x = 0, y = 0;
      numbers >> x >> y;
      strokes.push_back(std::string(command == "PD" ? "D " : "M ") + std::to_string(x) + "," +
                        std::to_string(y));
    } else if (command == "CI") {
      strokes.push_back("C " + std::to_string(std::stoi(line.substr(2))));
    }
  }
  return strokes;
}

std::vector<std::string> Geometry(const std::vector<std::string>& strokes) {
  std::vector<std::string> kept;
  for (const std::string& s : strokes) {
    if (s[0] == 'M' || s[0] == 'D' || s[0] == 'C') kept.push_back(s);
  }
  return kept;
}

TEST(DrawSheet, DrawsTheSheetOntoARecordingDeviceAsOnThePlotter) {
  const Sheet sheet = FilmSheet();
  RecordingDevice recorder;
  DrawSheet(sheet, recorder);
  EXPECT_EQ(GetPlotDevice(), kPlotOtherDevice);
  const std::vector<std::string>& strokes = recorder.strokes;
  ASSERT_FALSE(strokes.empty());
  EXPECT_EQ(strokes.front(), "START");
  EXPECT_EQ(strokes.back(), "P 0") << "the pen put away";

  // The pens in the order of the sheet: the axes in pen 1, each curve in
  // its pen (markers, curve, legend sample), each legend's name and the
  // label in pen 1.
  std::vector<std::string> pens;
  for (const std::string& s : strokes) {
    if (s[0] == 'P' && (pens.empty() || pens.back() != s)) pens.push_back(s);
  }
  EXPECT_EQ(pens, (std::vector<std::string>{"P 1", "P 2", "P 1", "P 3", "P 1", "P 0"}));

  // The first curve's model line: 120 points, the first with the pen up,
  // its last at log exposure 2.75 + 0.1 on the characteristic axes
  // (frame 35..105.875 x 12..93 of 138.89 x 100 units, range 0..3.5 x 0..4).
  std::size_t run = 0, longest = 0, end = 0;
  for (std::size_t k = 0; k < strokes.size(); ++k) {
    run = strokes[k][0] == 'D' ? run + 1 : 0;
    if (run > longest) {
      longest = run;
      end = k;
    }
  }
  EXPECT_EQ(longest, 119u);
  const double x = 2.85, y = ModelDensity(std::pow(10.0, x), testing::kFilm);
  const double scale = 72.0;  // plotter units per normalised unit on A4
  const double frameRight = 35 + 80 * (93.0 - 12) / 91.428571;
  const int px = static_cast<int>(std::lround(scale * (35 + (frameRight - 35) * x / 3.5)));
  const int py = static_cast<int>(std::lround(scale * (12 + 81 * y / 4.0)));
  int rx = 0, ry = 0;
  ASSERT_EQ(std::sscanf(strokes[end].c_str(), "D %d,%d", &rx, &ry), 2) << strokes[end];
  EXPECT_NEAR(rx, px, 2);
  EXPECT_NEAR(ry, py, 2);

  // The same strokes as the HP-GL the plotter on the parallel port gets.
  BeginSvgPage();
  DrawSheet(sheet, CurrentPlotDevice());
  const SvgPage page = EndSvgPage();
  EXPECT_EQ(Geometry(strokes), StrokesOfHpgl(page.hpgl));

  // The sheet is a value: drawing it again gives the same strokes.
  RecordingDevice again;
  DrawSheet(sheet, again);
  EXPECT_EQ(again.strokes, strokes);
  SelectPlotDevice(kPlotScreen);
}

TEST(DrawSheet, NoSheetDrawsNothingAndAxesAloneInTheSheetsSize) {
  Sheet none;
  RecordingDevice blank;
  DrawSheet(none, blank);
  EXPECT_EQ(blank.strokes, (std::vector<std::string>{"START"}));

  Sheet axes = FilmSheet();
  axes.curveCount = 0;
  RecordingDevice recorder;
  DrawSheet(axes, recorder);
  EXPECT_EQ(Plot().charHeight, 2.5f);
  EXPECT_EQ(recorder.strokes.back(), "P 0");
  for (const std::string& s : recorder.strokes) {
    EXPECT_TRUE(s != "P 2" && s != "P 3") << "no curve";
  }
  SelectPlotDevice(kPlotScreen);
}

// The largest x of the moves and draws.
int RightmostX(const std::vector<std::string>& strokes) {
  int right = 0;
  for (const std::string& s : strokes) {
    int x = 0, y = 0;
    if (s[0] != 'C' && std::sscanf(s.c_str() + 2, "%d,%d", &x, &y) == 2) right = std::max(right, x);
  }
  return right;
}

TEST(RenderSheet, TheSheetsPaperIsThePageOfItsFiles) {
  Sheet sheet = FilmSheet();
  const std::vector<std::string> a4 = StrokesOfHpgl(RenderSheet(sheet, PlotForm::kHpgl).bytes);
  sheet.paper = kPaperA3;
  const std::vector<std::string> a3 = StrokesOfHpgl(RenderSheet(sheet, PlotForm::kHpgl).bytes);
  // The same drawing, larger: one normalised unit is 72 plotter units on A4
  // and 101.82 on A3.
  ASSERT_EQ(a3.size(), a4.size());
  EXPECT_NEAR(RightmostX(a3), RightmostX(a4) * 101.82 / 72.0, 2.0);
}

}  // namespace
}  // namespace tonark
