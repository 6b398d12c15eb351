// The plotter output end to end: the program, headless with a key script,
// sends a sheet of two characteristic curves with their legends, a label and
// an arrow to the virtual plotter on a pseudo-terminal (--com 1=DEVICE);
// hp2xx draws the HP-GL the plotter kept,
// and the frame's corners and the curves' end points lie in that picture
// where the screen's sheet has them.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/png.h"
#include "program/program_run.h"
#include "program/virtual_plotter_run.h"

extern char** environ;

namespace tonark {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLoadNext = "2{DOWN}{RET}";
// New axes as offered, pen 2, solid line, no label (ESC).
constexpr const char* kFirstCurve = "81{RET*5}{DOWN}{RET}{RET}{ESC}";
// Onto the same axes, pen 3 (offered), solid line (up from the offered
// dots); the label dialogue follows.
constexpr const char* kSecondCurve = "81n{RET}{RET}{UP}{RET}";
// The label dialogue after the second curve: a text below the crosshair's
// start, then (HELP, 1: arrows, 7: end) an arrow from where the crosshair
// stands with its tail to the lower right, and its text; ESC ends.
constexpr const char* kLabelAndArrow =
    "{S-DOWN*50}{S-RIGHT*40}{RET}FILM TEST{RET}{HELP}17{RET}{S-RIGHT*20}{S-DOWN*10}{RET}"
    "D MAX{RET}{ESC}";
// Plot-menu item 6, the serial plotter, the serial values as they are.
constexpr const char* kOutput = "62{RET}";

constexpr float kCharacterSize = 2.5f;   // the settings' default
constexpr float kScreenDotsPerUnit = 3.4f;
constexpr float kPaperWidthUnits = 10000.0f / 72.0f;  // A4 across, normalised units

// A point in normalised units.
struct Point {
  float u = 0, v = 0;
};

// A picture of a sheet and where its dots lie in normalised units.
struct Sheet {
  PngPicture picture;
  int left = 0, top = 0, width = 0, height = 0;  // the drawing area in the picture
  float widthUnits = 0;                          // the drawing area across, in units
  std::uint32_t background = 0xFFFFFF;
  std::uint32_t ink = 0x000000;  // pen 1

  std::uint32_t At(int x, int y) const {
    return picture.dots[static_cast<std::size_t>((top + y) * picture.width + left + x)];
  }
  Point ToUnits(float x, float y) const {
    return {x / static_cast<float>(width - 1) * widthUnits,
            (static_cast<float>(height - 1) - y) / static_cast<float>(height - 1) * 100.0f};
  }
  int Column(float u) const { return static_cast<int>(std::lround(u / widthUnits * (width - 1))); }
  int Row(float v) const {
    return static_cast<int>(std::lround((100.0f - v) / 100.0f * (height - 1)));
  }
};

// The two columns (or rows) with the most dots of pen 1, at least a fifth of
// the area apart: the frame's edges.
std::pair<int, int> Edges(const Sheet& s, bool columns) {
  const int lines = columns ? s.width : s.height;
  const int along = columns ? s.height : s.width;
  std::vector<int> count(static_cast<std::size_t>(lines), 0);
  for (int i = 0; i < lines; ++i) {
    for (int j = 0; j < along; ++j) {
      if ((columns ? s.At(i, j) : s.At(j, i)) == s.ink) ++count[static_cast<std::size_t>(i)];
    }
  }
  const int first = static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
  int second = -1;
  for (int i = 0; i < lines; ++i) {
    if (std::abs(i - first) < lines / 5) continue;
    if (second < 0 || count[static_cast<std::size_t>(i)] > count[static_cast<std::size_t>(second)]) {
      second = i;
    }
  }
  return {std::min(first, second), std::max(first, second)};
}

struct Frame {
  Point lowerLeft, upperRight;
};

Frame FindFrame(const Sheet& s) {
  const auto [x1, x2] = Edges(s, true);
  const auto [y1, y2] = Edges(s, false);  // rows from the top
  return {s.ToUnits(static_cast<float>(x1), static_cast<float>(y2)),
          s.ToUnits(static_cast<float>(x2), static_cast<float>(y1))};
}

struct CurveEnds {
  Point start, end;
  bool found = false;
};

// Curve k drawn in its own pen: its colour is that of its legend's line
// sample; its dots outside the legend run from its start (the leftmost) to
// its end (the rightmost).
CurveEnds FindCurve(const Sheet& s, const Frame& frame, int k) {
  CurveEnds ends;
  const float legendY = frame.upperRight.v - kCharacterSize * 1.28f * static_cast<float>(k);
  const float sampleX = frame.lowerLeft.u + 3.0f + 4.65f;
  std::optional<std::uint32_t> colour;
  for (int d = 0; d <= 4 && !colour; ++d) {
    for (int dy = -d; dy <= d && !colour; ++dy) {
      const int x = s.Column(sampleX);
      const int y = s.Row(legendY) + dy;
      const std::uint32_t c = s.At(x, y);
      if (c != s.background && c != s.ink) colour = c;
    }
  }
  if (!colour) return ends;
  const float legendBottom = frame.upperRight.v - kCharacterSize * 1.28f * 2.5f;
  const float legendRight = frame.lowerLeft.u + 13.0f;
  std::vector<Point> dots;
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      if (s.At(x, y) != *colour) continue;
      const Point p = s.ToUnits(static_cast<float>(x), static_cast<float>(y));
      if (p.v > legendBottom && p.u < legendRight) continue;
      dots.push_back(p);
    }
  }
  if (dots.empty()) return ends;
  auto mean = [&](const std::function<bool(const Point&)>& take) {
    Point sum;
    int n = 0;
    for (const Point& p : dots) {
      if (!take(p)) continue;
      sum.u += p.u;
      sum.v += p.v;
      ++n;
    }
    return Point{sum.u / static_cast<float>(n), sum.v / static_cast<float>(n)};
  };
  const auto [lo, hi] = std::minmax_element(dots.begin(), dots.end(),
                                            [](const Point& a, const Point& b) { return a.u < b.u; });
  const float low = lo->u, high = hi->u;
  ends.start = mean([&](const Point& p) { return p.u <= low + 0.5f; });
  ends.end = mean([&](const Point& p) { return p.u >= high - 0.5f; });
  ends.found = true;
  return ends;
}

class PlotterProgram : public testing::ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    for (const char* name : {"LOWCONT.TNK", "MEDICAL.TNK"}) {
      fs::copy_file(fs::path(TONARK_SOURCE_DIR) / "samples" / name, folder_ / name);
    }
    // Inside the home folder, so that the browser's list is the data files.
    plotterFolder_ = folder_ / "home" / "plotter";
    fs::create_directory(plotterFolder_);
  }
  void TearDown() override {
    StopPlotter();
    ProgramFolder::TearDown();
  }

  // Starts the virtual plotter; the device path it prints.
  std::string StartPlotter() {
    return testing::StartVirtualPlotter((plotterFolder_ / "plot").string(),
                                        (plotterFolder_ / "device.txt").string(), "", {},
                                        plotter_);
  }
  // Stops the plotter, which writes its picture and ends.
  int StopPlotter() {
    if (plotter_ <= 0) return -1;
    ::kill(plotter_, SIGTERM);
    int status = 0;
    ::waitpid(plotter_, &status, 0);
    plotter_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  pid_t plotter_ = -1;
  fs::path plotterFolder_;
};

TEST_F(PlotterProgram, TheVirtualPlotterGetsTheSheetWhereTheScreenHasIt) {
  const std::string device = StartPlotter();
  ASSERT_FALSE(device.empty()) << "the virtual plotter did not start";

  // The sheet twice to the same plotter: with a label and an arrow entered
  // after the second curve, and without them.
  auto output = [&](const std::string& labels, const std::string& png) {
    const std::string keys = std::string(kLoadNext) + kFirstCurve + "{ESC}" + kLoadNext +
                             kSecondCurve + labels + kOutput;
    std::ofstream(folder_ / "keys.txt", std::ios::binary) << keys;
    const testing::ProgramRun run =
        Tonark({"--headless", "--keys", (folder_ / "keys.txt").string(), "--png",
                (folder_ / png).string(), "--com", "1=" + device});
    EXPECT_EQ(run.status, 0) << run.err;
  };
  output(kLabelAndArrow, "screen.png");
  output("{ESC}", "plain.png");
  ASSERT_EQ(StopPlotter(), 0);

  // What the plotter received each time: the check, the initialisation, the
  // sheet, the pen put away at the end.
  const std::string received = testing::SlurpFile(plotterFolder_ / "plot.hpgl");
  const std::string check = "IN;\rOC;\r";
  ASSERT_TRUE(received.starts_with(check + "IN VS10 SP0 SP1 LT;\rIW     0     0 10000  7200;\r"))
      << received.substr(0, 80);
  const std::size_t second = received.find(check, check.size());
  ASSERT_NE(second, std::string::npos);
  const std::string hpgl = received.substr(0, second);
  const std::string plain = received.substr(second);
  EXPECT_TRUE(hpgl.ends_with("SP     0;\r"));
  EXPECT_TRUE(plain.ends_with("SP     0;\r"));
  EXPECT_NE(hpgl.find("SP     2;\r"), std::string::npos);
  EXPECT_NE(hpgl.find("SP     3;\r"), std::string::npos);
  // The label and the arrow come last, after the second curve and its
  // legend, before the frame's window again and the pen put away: the rest
  // is the plain sheet's.
  const std::string tail = plain.substr(plain.rfind("IW"));
  ASSERT_EQ(tail.find("IW", 2), std::string::npos);
  const std::string sheet = plain.substr(0, plain.size() - tail.size());
  ASSERT_TRUE(hpgl.starts_with(sheet));
  ASSERT_TRUE(hpgl.ends_with(tail));
  const std::string labels = hpgl.substr(sheet.size(), hpgl.size() - sheet.size() - tail.size());
  EXPECT_GT(labels.size(), 200u) << labels;
  EXPECT_NE(labels.find("PD"), std::string::npos);
  std::ofstream(plotterFolder_ / "labelled.hpgl", std::ios::binary) << hpgl;
  EXPECT_TRUE(testing::SlurpFile(plotterFolder_ / "plot.svg").starts_with("<svg"));

  // hp2xx draws it in the pens' colours, the whole A4 area filling the picture.
  const fs::path drawn = folder_ / "hp2xx.png";
  const testing::ProgramRun hp2xx = testing::RunShell(
      "hp2xx -q -m png -c 12345671 -x 0 -X 10000 -y 0 -Y 7200 -w 250 -h 180 -f " +
          testing::ShellQuote(drawn.string()) + " " +
          testing::ShellQuote((plotterFolder_ / "labelled.hpgl").string()),
      folder_);
  ASSERT_EQ(hp2xx.status, 0) << hp2xx.err << " (hp2xx comes with scripts/install-deps)";
  EXPECT_EQ(hp2xx.err, "");

  Sheet paper;
  ASSERT_EQ(ReadPng(drawn.string(), paper.picture), PngStatus::kOk);
  paper.width = paper.picture.width;
  paper.height = paper.picture.height;
  paper.widthUnits = kPaperWidthUnits;

  // The screen: the drawing area is dots 0..486 across and rows 21..361
  // from the top; white paper, pen 1 black.
  Sheet screen;
  ASSERT_EQ(ReadPng((folder_ / "screen.png").string(), screen.picture), PngStatus::kOk);
  ASSERT_EQ(screen.picture.width, 640);
  screen.top = 400 - 379;
  screen.width = 487;
  screen.height = 341;
  screen.widthUnits = 486 / kScreenDotsPerUnit;

  // 2% of the picture's size, in normalised units.
  const float acrossTolerance = 0.02f * kPaperWidthUnits;
  const float upTolerance = 0.02f * 100.0f;
  auto near = [&](const Point& a, const Point& b, const char* what) {
    EXPECT_NEAR(a.u, b.u, acrossTolerance) << what << " across";
    EXPECT_NEAR(a.v, b.v, upTolerance) << what << " up";
  };
  const Frame onScreen = FindFrame(screen);
  const Frame onPaper = FindFrame(paper);
  near(onPaper.lowerLeft, onScreen.lowerLeft, "lower left corner");
  near(onPaper.upperRight, onScreen.upperRight, "upper right corner");
  // The frame is the characteristic diagram's, not the whole sheet.
  EXPECT_GT(onScreen.upperRight.u - onScreen.lowerLeft.u, 50.0f);
  EXPECT_GT(onScreen.upperRight.v - onScreen.lowerLeft.v, 50.0f);

  for (int k = 1; k <= 2; ++k) {
    const CurveEnds screenCurve = FindCurve(screen, onScreen, k);
    const CurveEnds paperCurve = FindCurve(paper, onPaper, k);
    ASSERT_TRUE(screenCurve.found) << "curve " << k << " on the screen";
    ASSERT_TRUE(paperCurve.found) << "curve " << k << " on paper";
    SCOPED_TRACE("curve " + std::to_string(k));
    near(paperCurve.start, screenCurve.start, "start");
    near(paperCurve.end, screenCurve.end, "end");
    EXPECT_GT(screenCurve.end.u - screenCurve.start.u, 20.0f);
  }
}

TEST_F(PlotterProgram, PlotCommandWritesTheSheetAsHpgl) {
  fs::copy_file(fs::path(TONARK_SOURCE_DIR) / "samples" / "WEDGE21.TNK", folder_ / "WEDGE21.TNK");
  const testing::ProgramRun run = Tonark({"plot", "LOWCONT.TNK", "MEDICAL.TNK", "WEDGE21.TNK",
                                          "--kind", "characteristic", "-o", "sheet.hpgl"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string hpgl = testing::SlurpFile(folder_ / "sheet.hpgl");
  EXPECT_TRUE(hpgl.starts_with("IN VS10 SP1 LT;\rIW     0     0 10000  7200;\r"));
  EXPECT_TRUE(hpgl.ends_with("SP     0;\r"));
  // Pens and line types 1, 2, 3 in order.
  const std::size_t pen2 = hpgl.find("SP     2;\r");
  const std::size_t pen3 = hpgl.find("SP     3;\r");
  EXPECT_LT(pen2, pen3);
  EXPECT_NE(hpgl.find("LT     1  0.30;\r"), std::string::npos);
  EXPECT_NE(hpgl.find("LT     3  0.80;\r"), std::string::npos);
  // hp2xx ends with status 0 even when it cannot open the file: the picture
  // and the quiet error output say that it read it.
  const testing::ProgramRun hp2xx = testing::RunShell(
      "cd " + testing::ShellQuote(folder_.string()) + " && hp2xx -q -m png -f sheet.png sheet.hpgl",
      folder_);
  EXPECT_EQ(hp2xx.status, 0) << hp2xx.err;
  EXPECT_EQ(hp2xx.err, "");
  EXPECT_TRUE(fs::exists(folder_ / "sheet.png"));

  struct Refusal {
    std::vector<std::string> arguments;
    const char* says;
  };
  const Refusal refusals[] = {
      {{"plot", "LOWCONT.TNK", "--kind", "characteristic", "-o", "sheet.doc"}, "NAME.hpgl"},
      {{"plot", "LOWCONT.TNK", "--kind", "wedge", "-o", "x.hpgl"}, "unknown --kind"},
      {{"plot", "LOWCONT.TNK", "LOWCONT.TNK", "LOWCONT.TNK", "LOWCONT.TNK", "LOWCONT.TNK",
        "MEDICAL.TNK", "--kind", "gradient", "-o", "x.hpgl"},
       "MEDICAL.TNK: a sheet holds at most five curves"},
      {{"plot", "NONE.TNK", "--kind", "residual", "-o", "x.plt"}, "NONE.TNK: cannot be read"}};
  for (const Refusal& r : refusals) {
    const testing::ProgramRun refused = Tonark(r.arguments);
    EXPECT_EQ(refused.status, 1) << r.says;
    EXPECT_NE(refused.err.find(r.says), std::string::npos) << refused.err;
  }
  EXPECT_FALSE(fs::exists(folder_ / "x.hpgl"));
  EXPECT_FALSE(fs::exists(folder_ / "x.plt"));
}

}  // namespace
}  // namespace tonark
