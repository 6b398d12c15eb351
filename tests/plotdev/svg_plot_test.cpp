// The SVG form of plotter output: HP-GL drawn as the plotter draws it, the
// SVG page as a plot device, and the screen's picture of the plot area.
#include "plotdev/svg_plot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>

#include "platform/frame.h"
#include "platform/machine.h"
#include "platform/ports/printer.h"
#include "plotdev/paper_size.h"
#include "plotdev/plot.h"
#include "plotdev/plot_picture.h"
#include "plotter_model.h"
#include "support/program_fixture.h"
#include "support/svg_reader.h"

namespace tonark {
namespace {

using testing::ReadSvg;
using testing::SvgReading;

constexpr DeviceRect kA4{0, 10000, 0, 7200};

SvgReading Drawn(std::string_view hpgl) {
  const std::string svg = SvgOfPlotterJob(hpgl, kA4);
  SvgReading reading = ReadSvg(svg);
  EXPECT_TRUE(reading.ok) << reading.error << "\n" << svg;
  return reading;
}

// Subpaths as "x,y x,y|x,y ..." in SVG coordinates (y downwards).
std::string Runs(const testing::SvgStroke& s) {
  std::string text;
  for (const auto& run : s.subpaths) {
    if (!text.empty()) text += '|';
    for (std::size_t k = 0; k < run.size(); ++k) {
      if (k > 0) text += ' ';
      text += std::to_string(static_cast<int>(run[k].x)) + "," +
              std::to_string(static_cast<int>(run[k].y));
    }
  }
  return text;
}

TEST(PlotterSvg, DrawsThePenStrokesOfThePlotterLines) {
  struct Case {
    const char* what;
    const char* hpgl;
    const char* runs;  // of the one path expected
    const char* stroke;
  };
  const Case cases[] = {
      {"a pen-down run is one subpath", "IN;SP1;PU 0 0;PD 100 0;PD 100 100;PU;",
       "0,7200 100,7200 100,7100", "#000000"},
      {"runs of one style share a path", "SP1;PU 0 0;PD 10 0;PU 20 0;PD 30 0;",
       "0,7200 10,7200|20,7200 30,7200", "#000000"},
      {"several instructions on one line, as the reset line has them",
       "IN VS10 SP2 LT;\rPU     5     5;\rPD     6     6;\r", "5,7195 6,7194", "#0000cc"},
      {"an instruction with a field of asterisks is refused",
       "SP3;PU 0 0;PD;PD******   100;PD 10 10;", "0,7200 10,7190", "#cc0000"},
      {"a parameter beyond any plotter's reach is refused", "SP1;PU 0 0;PD 1E12 5;PD 10 10;",
       "0,7200 10,7190", "#000000"},
      {"lowering the pen where it stands leaves a dot", "SP5;PU 40 40;PD;PU;",
       "40,7160 40,7160", "#00bb00"},
      {"relative moves", "SP1;PU 10 10;PR;PD 5 0,0 5;", "10,7190 15,7190 15,7185", "#000000"},
      {"pens above 7 count round", "SP9;PU 0 0;PD 1 1;", "0,7200 1,7199", "#0000cc"},
  };
  for (const Case& c : cases) {
    const SvgReading r = Drawn(c.hpgl);
    ASSERT_EQ(r.strokes.size(), 1u) << c.what;
    EXPECT_EQ(Runs(r.strokes[0]), c.runs) << c.what;
    EXPECT_EQ(r.strokes[0].stroke, c.stroke) << c.what;
    EXPECT_EQ(r.strokes[0].dasharray, "") << c.what;
  }
  // Without a pen nothing is drawn.
  EXPECT_TRUE(Drawn("IN;PU 0 0;PD 100 100;SP0;PD 0 0;").strokes.empty());
}

TEST(PlotterSvg, PatternsCirclesAndWindows) {
  // Pattern lengths count in per cent of the paper's diagonal (12322 units
  // on A4); the text is solid again after LT;.
  const SvgReading r = Drawn(
      "SP1;LT     1  0.30;PU 0 0;PD 10 0;LT     3  0.80;PD 20 0;LT     6  1.80;PD 30 0;LT;"
      "PD 40 0;IW   100   100   200   300;PU 150 150;CI    22;IW 0,0,10000,7200;"
      "IW   100   100   200   300;PD 160 160;");
  ASSERT_EQ(r.strokes.size(), 6u);
  EXPECT_EQ(r.strokes[0].dasharray, "0 37");
  EXPECT_EQ(r.strokes[1].dasharray, "69 29.6");
  EXPECT_EQ(r.strokes[2].dasharray, "110.9 22.2 22.2 22.2 22.2 22.2");
  EXPECT_EQ(r.strokes[3].dasharray, "");
  EXPECT_EQ(Runs(r.strokes[1]), "10,7200 20,7200");  // a new style starts where the pen is
  const testing::SvgStroke& circle = r.strokes[4];
  EXPECT_TRUE(circle.circle);
  EXPECT_EQ(circle.centre.x, 150);
  EXPECT_EQ(circle.centre.y, 7050);
  EXPECT_EQ(circle.radius, 22);
  // The window clips the pen's path: the ink reaches half a pen width
  // beyond it. A window given again is the same clip path.
  ASSERT_EQ(r.clips.count(circle.clip), 1u);
  const testing::SvgClip& w = r.clips.at(circle.clip);
  EXPECT_EQ(w.x, 94);
  EXPECT_EQ(w.y, 6894);
  EXPECT_EQ(w.width, 112);
  EXPECT_EQ(w.height, 212);
  EXPECT_EQ(r.strokes[5].clip, circle.clip);
  EXPECT_NE(r.strokes[0].clip, circle.clip);
}

TEST(PlotterSvg, PageIsThePaper) {
  const SvgReading r = ReadSvg(SvgOfPlotterJob("", DeviceRect{0, 14142, 0, 10182}));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.width, "353.55mm");
  EXPECT_EQ(r.height, "254.55mm");
  EXPECT_EQ(r.viewBox, "0 0 14142 10182");
  EXPECT_TRUE(r.strokes.empty());
}

class SvgPageTest : public testing::ProgramTest {
 protected:
  void SetUp() override { InitPlot(4, PlotScreenMode::kWhitePaper); }
  // A little of everything the plot layer sends: pens, a line type, a
  // polyline, text, markers, clipping.
  static void Draw() {
    SetPlotArea(20, 80, 20, 80);
    SetPlotWindow(0, 1, 0, 1);
    SelectPen(2);
    SelectLineType(3);
    const float x[] = {0, 0.5f, 1.5f};
    const float y[] = {0, 0.5f, 0.2f};
    PlotPolyline(x, y, 3, 2, 3);
    const double mx[] = {0.25};
    const double my[] = {0.75};
    PlotMarkers(mx, my, 1, 0.6f, 3, 0);
    ClipToPaper();
    UseNormalisedCoordinates();
    PlotLabel(3, 0, 1, 1, "LOG E", 10, 10);
    SelectPen(0);
  }
};

TEST_F(SvgPageTest, PageTakesTheParallelPlottersLinesAndGivesTheirSvg) {
  SetPaperSize(kPaperA3);
  BeginSvgPage();
  EXPECT_EQ(GetPlotDevice(), kPlotSvgPage);
  Draw();
  const SvgPage page = EndSvgPage();
  EXPECT_EQ(GetPlotDevice(), kPlotScreen);

  // The same drawing on the plotter of the parallel port.
  auto printer = std::make_unique<MemoryPrinter>();
  MemoryPrinter* job = printer.get();
  AttachPrinter(std::move(printer));
  SelectPlotDevice(kPlotParallelPlotter);
  Draw();
  SelectPlotDevice(kPlotScreen);
  ASSERT_EQ(job->jobs.size(), 1u);
  EXPECT_EQ(page.hpgl, job->jobs[0].bytes);
  EXPECT_EQ(page.hpgl.substr(0, 16), "IN VS10 SP1 LT;\r");
  EXPECT_EQ(page.svg, SvgOfPlotterJob(job->jobs[0].bytes, PaperArea(kPaperA3)));

  const SvgReading r = ReadSvg(page.svg);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.viewBox, "0 0 14142 10182");
  // The polyline in pen 2, line type 3 (pattern 3), clipped to the frame;
  // its second point is the window's middle.
  const testing::SvgStroke& line = r.strokes.at(0);
  EXPECT_EQ(line.stroke, "#0000cc");
  EXPECT_NE(line.dasharray, "");
  ASSERT_EQ(line.subpaths.size(), 1u);
  ASSERT_EQ(line.subpaths[0].size(), 3u);
  const double unit = 10182 / 100.0;
  EXPECT_NEAR(line.subpaths[0][1].x, 50 * unit, 1);
  EXPECT_NEAR(line.subpaths[0][1].y, 10182 - 50 * unit, 1);
  const testing::SvgClip& clip = r.clips.at(line.clip);
  EXPECT_NEAR(clip.x, 20 * unit - kSvgPenWidth / 2.0, 1);
  EXPECT_TRUE(r.strokes.at(1).circle);
  EXPECT_EQ(r.strokes.at(1).stroke, "#cc0000");
  // The text is pen strokes, solid, in pen 1, on the whole paper.
  std::size_t textStrokes = 0;
  for (std::size_t k = 2; k < r.strokes.size(); ++k) {
    EXPECT_EQ(r.strokes[k].stroke, "#000000");
    EXPECT_EQ(r.strokes[k].dasharray, "");
    EXPECT_NE(r.strokes[k].clip, line.clip);
    textStrokes += r.strokes[k].subpaths.size();
  }
  EXPECT_GE(textStrokes, 5u);  // L, O, G, E at least one stroke each
}

TEST_F(SvgPageTest, PenColoursAreThoseOfTheWhitePaperScreen) {
  for (int pen = 1; pen <= 9; ++pen) {
    const int index = PenColour(pen <= 7 ? pen : pen - 7, PlotScreenMode::kWhitePaper);
    const FrameDot dot = PaletteDot(Machine().graphics.palette[static_cast<std::size_t>(index)]);
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%06x", dot);
    EXPECT_EQ(PenColourOnPaper(pen), hex) << pen;
  }
}

// Pen n is one colour everywhere: in the program's SVG, in the virtual
// plotter's picture and in hp2xx with the README's colour list.
TEST(PenPalette, TheVirtualPlotterAndHp2xxDrawEachPenInTheProgramsColour) {
  std::string hpgl = "IN;";
  for (int pen = 1; pen <= 8; ++pen) {
    hpgl += "SP" + std::to_string(pen) + ";PU0,0;PD100," + std::to_string(pen * 100) + ";PU;";
  }
  virtual_plotter::Plotter plotter;
  plotter.Take(hpgl);
  const std::string tool = plotter.Svg();
  ASSERT_TRUE(ReadSvg(tool).ok);
  const SvgReading program = Drawn(hpgl);
  std::vector<std::string> toolColours, programColours;
  const std::regex lineColour(R"re(<line [^>]*stroke="([^"]*)")re");
  for (auto m = std::sregex_iterator(tool.begin(), tool.end(), lineColour);
       m != std::sregex_iterator(); ++m) {
    toolColours.push_back((*m)[1].str());
  }
  for (const auto& s : program.strokes) programColours.push_back(s.stroke);
  ASSERT_EQ(toolColours.size(), 8u);
  EXPECT_EQ(toolColours, programColours);
  for (int pen = 1; pen <= 8; ++pen) {
    EXPECT_EQ(toolColours[static_cast<std::size_t>(pen - 1)], PenColourOnPaper(pen)) << pen;
  }

  // hp2xx's colour numbers (0 off, 1 black, 2 red, 3 green, 4 blue, 5 cyan,
  // 6 magenta, 7 yellow) in the program's shades.
  const std::map<char, std::string> hp2xx = {{'1', "#000000"}, {'2', "#cc0000"},
                                             {'3', "#00bb00"}, {'4', "#0000cc"},
                                             {'5', "#00bbbb"}, {'6', "#cc00cc"},
                                             {'7', "#bbbb00"}};
  ASSERT_EQ(hpgl::kHp2xxPenColours.size(), 8u);
  for (int pen = 1; pen <= 8; ++pen) {
    EXPECT_EQ(hp2xx.at(hpgl::kHp2xxPenColours[static_cast<std::size_t>(pen - 1)]),
              PenColourOnPaper(pen))
        << pen;
  }
  std::ifstream readme(std::string(TONARK_SOURCE_DIR) + "/README.md");
  const std::string text{std::istreambuf_iterator<char>(readme), {}};
  const std::regex colourList(R"(hp2xx[^`]*-c\s+(\d+))");
  int lists = 0;
  for (auto m = std::sregex_iterator(text.begin(), text.end(), colourList);
       m != std::sregex_iterator(); ++m) {
    ++lists;
    EXPECT_EQ((*m)[1].str(), hpgl::kHp2xxPenColours) << "the README's hp2xx command";
  }
  EXPECT_GE(lists, 1);
}

TEST_F(SvgPageTest, PictureOfThePlotAreaIsTheScreensPlotPage) {
  SelectPen(3);
  PlotMove(10, 10);
  PlotDraw(20, 10);
  const std::vector<std::uint32_t> dots = PlotAreaDots();
  ASSERT_EQ(PlotPictureWidth(), 487);
  ASSERT_EQ(PlotPictureHeight(), 341);
  ASSERT_EQ(dots.size(), 487u * 341u);
  // White paper, the line in pen 3 at 10 normalised units (34 dots) above
  // the area's bottom row.
  EXPECT_EQ(dots[0], 0xffffffu);
  const std::size_t row = static_cast<std::size_t>(340 - 34);
  EXPECT_EQ(dots[row * 487 + 50], 0xcc0000u);
  std::vector<std::uint8_t> png;
  ASSERT_EQ(EncodePlotAreaPng(png), PngStatus::kOk);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
}

}  // namespace
}  // namespace tonark
