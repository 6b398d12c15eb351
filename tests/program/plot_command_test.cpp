// tonark plot end to end: the three measured samples as SVG, PNG and HP-GL;
// the SVG read back as XML and its curves checked against the model; hp2xx
// reading the HP-GL; data sets without parameters; what is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datadialog/data_file_io.h"
#include "model/characteristic_model.h"
#include "platform/png.h"
#include "plotdev/paper_size.h"
#include "plotdev/svg_plot.h"
#include "program/program_run.h"
#include "support/svg_reader.h"

namespace tonark {
namespace {

namespace fs = std::filesystem;

const char* const kSamples[] = {"LOWCONT.TNK", "MEDICAL.TNK", "WEDGE21.TNK"};
// Pens 1, 2 and 3 on white paper.
const char* const kPenColours[] = {"#000000", "#0000cc", "#cc0000"};

class PlotCommand : public testing::ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    for (const char* name : kSamples) {
      fs::copy_file(fs::path(TONARK_SOURCE_DIR) / "samples" / name, folder_ / name);
    }
  }
  DataSet Sample(const std::string& name) {
    DataSet data;
    EXPECT_TRUE(ReadDataFileAt(data, (folder_ / name).string()).ok()) << name;
    return data;
  }
  testing::ProgramRun Plot(std::vector<std::string> files, const std::string& kind,
                           const std::string& output) {
    std::vector<std::string> arguments{"plot"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    arguments.insert(arguments.end(), {"--kind", kind});
    if (!output.empty()) arguments.insert(arguments.end(), {"-o", output});
    // The plotter's look (SVG, HP-GL) and the screen's (PNG).
    arguments.insert(arguments.end(), {"--look", output.ends_with(".png") ? "screen" : "plotter"});
    return Tonark(arguments);
  }
};

// The one subpath of a pen's colour with `points` points.
const std::vector<testing::SvgPoint>* FindRun(const testing::SvgReading& svg,
                                              const std::string& colour, std::size_t points,
                                              std::string* clip = nullptr) {
  for (const testing::SvgStroke& s : svg.strokes) {
    if (s.circle || s.stroke != colour) continue;
    for (const auto& run : s.subpaths) {
      if (run.size() == points) {
        if (clip != nullptr) *clip = s.clip;
        return &run;
      }
    }
  }
  return nullptr;
}

TEST_F(PlotCommand, DrawsTheThreeMeasuredSamplesInEachForm) {
  const std::vector<std::string> files(std::begin(kSamples), std::end(kSamples));
  for (const char* output : {"sheet.svg", "sheet.png", "sheet.hpgl", ""}) {
    const testing::ProgramRun run = Plot(files, "characteristic", output);
    ASSERT_EQ(run.status, 0) << output << run.err;
    EXPECT_EQ(run.err, "") << output;
    if (*output == '\0') {
      EXPECT_EQ(run.out, testing::SlurpFile(folder_ / "sheet.svg"));
    }
  }

  // The SVG: well-formed, the A4 paper, and the plotter's own drawing.
  const std::string svgText = testing::SlurpFile(folder_ / "sheet.svg");
  const testing::SvgReading svg = testing::ReadSvg(svgText);
  ASSERT_TRUE(svg.ok) << svg.error;
  EXPECT_EQ(svg.viewBox, "0 0 10000 7200");
  const std::string hpgl = testing::SlurpFile(folder_ / "sheet.hpgl");
  EXPECT_EQ(SvgOfPlotterJob(hpgl, PaperArea(kPaperA4)), svgText);

  // Each curve: 120 model samples from 0.1 before the first measured log
  // exposure to 0.1 beyond the last, in the axes offered (log exposure 0 to
  // 3.5, density 0 to 4) whose frame is the curve's clip window.
  for (std::size_t k = 0; k < 3; ++k) {
    const DataSet data = Sample(kSamples[k]);
    std::string clipId;
    const auto* run = FindRun(svg, kPenColours[k], 120, &clipId);
    ASSERT_NE(run, nullptr) << kSamples[k];
    ASSERT_EQ(svg.clips.count(clipId), 1u);
    const testing::SvgClip& clip = svg.clips.at(clipId);
    const double half = kSvgPenWidth / 2.0;
    const double left = clip.x + half, right = clip.x + clip.width - half;
    const double top = clip.y + half, bottom = clip.y + clip.height - half;
    const double firstLog = std::log10(data.exposures[0]) - 0.1;
    const double lastLog =
        std::log10(data.exposures[static_cast<std::size_t>(data.pointCount - 1)]) + 0.1;
    for (std::size_t i = 0; i < run->size(); ++i) {
      const double logE = ((*run)[i].x - left) / (right - left) * 3.5;
      const double density = (bottom - (*run)[i].y) / (bottom - top) * 4.0;
      EXPECT_NEAR(logE, firstLog + (lastLog - firstLog) * static_cast<double>(i) / 119.0, 0.002)
          << kSamples[k] << " sample " << i;
      EXPECT_NEAR(density, ModelDensity(std::pow(10.0, logE), data.parameters), 0.005)
          << kSamples[k] << " sample " << i;
    }
    // A marker at every measured pair.
    int markers = 0;
    for (const testing::SvgStroke& s : svg.strokes) markers += s.circle && s.stroke == kPenColours[k];
    EXPECT_EQ(markers, data.pointCount) << kSamples[k];
  }

  // hp2xx reads the HP-GL without an error and draws it (its status is 0
  // even for a file it cannot open, so its picture is looked at too).
  const testing::ProgramRun hp2xx = testing::RunShell(
      "cd " + testing::ShellQuote(folder_.string()) + " && hp2xx -q -m svg -f hp2xx.svg sheet.hpgl",
      folder_);
  EXPECT_EQ(hp2xx.status, 0) << hp2xx.err;
  EXPECT_EQ(hp2xx.err, "");
  ASSERT_TRUE(fs::exists(folder_ / "hp2xx.svg"));
  EXPECT_GT(fs::file_size(folder_ / "hp2xx.svg"), 10000u);

  // The PNG: the screen's plot area on white paper with the three pens.
  PngPicture png;
  ASSERT_EQ(ReadPng((folder_ / "sheet.png").string(), png), PngStatus::kOk);
  EXPECT_EQ(png.width, 487);
  EXPECT_EQ(png.height, 341);
  for (std::uint32_t colour : {0x0000ccu, 0xcc0000u}) {
    EXPECT_GT(std::count(png.dots.begin(), png.dots.end(), colour), 100) << std::hex << colour;
  }
  EXPECT_EQ(png.dots[0], 0xffffffu);
}

TEST_F(PlotCommand, ResidualAxesHoldTheLongestDataSet) {
  // LOWCONT has 12 pairs, WEDGE21 21: the axes go to 22 whichever comes first.
  const testing::ProgramRun run =
      Plot({"LOWCONT.TNK", "WEDGE21.TNK"}, "residual", "residual.svg");
  ASSERT_EQ(run.status, 0) << run.err;
  const testing::SvgReading svg = testing::ReadSvg(testing::SlurpFile(folder_ / "residual.svg"));
  ASSERT_TRUE(svg.ok) << svg.error;
  std::string clipId;
  const auto* wedge = FindRun(svg, kPenColours[1], 21, &clipId);
  ASSERT_NE(wedge, nullptr);
  const testing::SvgClip& clip = svg.clips.at(clipId);
  const double step = (clip.width - kSvgPenWidth) / 22.0;
  for (std::size_t i = 0; i < wedge->size(); ++i) {
    EXPECT_NEAR((*wedge)[i].x, clip.x + kSvgPenWidth / 2.0 + step * static_cast<double>(i + 1),
                1.0)
        << i;
  }
}

TEST_F(PlotCommand, DataSetWithoutParametersIsFittedForThePlot) {
  DataSet bare = Sample("LOWCONT.TNK");
  bare.parameters = ModelParameters{};
  bare.fitStatus = 0;
  ASSERT_TRUE(WriteDataFileAt(bare, folder_ / "BARE.TNK").ok());
  const std::string before = testing::SlurpFile(folder_ / "BARE.TNK");

  const testing::ProgramRun run = Plot({"BARE.TNK", "LOWCONT.TNK"}, "gradient", "g.svg");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("BARE.TNK: holds no parameters; fitted for this plot"), std::string::npos)
      << run.err;
  EXPECT_EQ(testing::SlurpFile(folder_ / "BARE.TNK"), before);
  // The fit gives the parameters stored in the sample: the same curve.
  const testing::SvgReading svg = testing::ReadSvg(testing::SlurpFile(folder_ / "g.svg"));
  ASSERT_TRUE(svg.ok) << svg.error;
  const auto* fitted = FindRun(svg, kPenColours[0], 120);
  const auto* stored = FindRun(svg, kPenColours[1], 120);
  ASSERT_NE(fitted, nullptr);
  ASSERT_NE(stored, nullptr);
  for (std::size_t i = 0; i < 120; ++i) {
    EXPECT_NEAR((*fitted)[i].x, (*stored)[i].x, 1.0) << i;
    EXPECT_NEAR((*fitted)[i].y, (*stored)[i].y, 1.0) << i;
  }

  // Too few pairs for a fit: refused, and nothing is written.
  bare.pointCount = 5;
  ASSERT_TRUE(WriteDataFileAt(bare, folder_ / "FIVE.TNK").ok());
  const testing::ProgramRun refused = Plot({"LOWCONT.TNK", "FIVE.TNK"}, "combined", "c.svg");
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("FIVE.TNK: holds no parameters and cannot be fitted; nothing was drawn"),
            std::string::npos)
      << refused.err;
  EXPECT_FALSE(fs::exists(folder_ / "c.svg"));
}

TEST_F(PlotCommand, RefusesWhatItCannotDrawOrWrite) {
  {
    std::ofstream junk(folder_ / "JUNK.TNK");
    junk << "not a data file";
  }
  struct Refusal {
    std::vector<std::string> files;
    std::string output;
    const char* says;
  };
  const Refusal refusals[] = {
      {{"LOWCONT.TNK"}, "sheet.txt", "sheet.txt: the form comes from the name: -o NAME.pdf"},
      {{"LOWCONT.TNK", "JUNK.TNK"}, "sheet.svg", "JUNK.TNK: "},
      {{"LOWCONT.TNK"}, "no/such/folder/sheet.png", "cannot be written; nothing was saved"},
  };
  for (const Refusal& r : refusals) {
    const testing::ProgramRun run = Plot(r.files, "characteristic", r.output);
    EXPECT_EQ(run.status, 1) << r.says;
    EXPECT_NE(run.err.find(r.says), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << r.says;
  }
  EXPECT_FALSE(fs::exists(folder_ / "sheet.pdf"));
  EXPECT_FALSE(fs::exists(folder_ / "sheet.svg"));
  // The kind's name in any case.
  EXPECT_EQ(Plot({"LOWCONT.TNK"}, "Combined", "").status, 0);
}

}  // namespace
}  // namespace tonark
