// The publication look of `tonark plot` and `tonark develop`: the three
// forms read back (the PDF with poppler's tools, the PNG by its dots where
// the model puts the curves and the markers, the SVG by its text elements),
// the axes' numbers on small ranges, any number of legend entries, and the
// refusals of options that do not fit.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "datadialog/data_file_io.h"
#include "model/characteristic_model.h"
#include "platform/png.h"
#include "plot/publication_sheet.h"
#include "program/program_run.h"

namespace tonark {
namespace {

namespace fs = std::filesystem;

const char* const kSamples[] = {"LOWCONT.TNK", "MEDICAL.TNK", "WEDGE21.TNK"};

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The texts of an SVG's <text> elements, in order.
std::vector<std::string> SvgTexts(const std::string& svg) {
  std::vector<std::string> texts;
  xmlDoc* doc = xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "sheet.svg", nullptr,
                              XML_PARSE_NONET);
  if (doc == nullptr) return texts;
  const std::function<void(xmlNode*)> walk = [&](xmlNode* first) {
    for (xmlNode* n = first; n != nullptr; n = n->next) {
      if (n->type != XML_ELEMENT_NODE) continue;
      if (std::string(reinterpret_cast<const char*>(n->name)) == "text") {
        xmlChar* content = xmlNodeGetContent(n);
        texts.emplace_back(reinterpret_cast<const char*>(content));
        xmlFree(content);
      } else {
        walk(n->children);
      }
    }
  };
  walk(xmlDocGetRootElement(doc));
  xmlFreeDoc(doc);
  return texts;
}

class Publication : public testing::ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    for (const char* name : kSamples) {
      fs::copy_file(fs::path(TONARK_SOURCE_DIR) / "samples" / name, folder_ / name);
    }
  }
  testing::ProgramRun Plot(std::vector<std::string> extra) {
    std::vector<std::string> arguments{"plot"};
    arguments.insert(arguments.end(), std::begin(kSamples), std::end(kSamples));
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return Tonark(arguments);
  }
  // A poppler tool's output on a file of the folder.
  std::string Poppler(const std::string& command) {
    const testing::ProgramRun run =
        testing::RunShell("cd " + testing::ShellQuote(folder_.string()) + " && " + command, folder_);
    EXPECT_EQ(run.status, 0) << command << run.err;
    return run.out;
  }
  void ImportSeries() {
    const testing::ProgramRun import =
        Tonark({"import", (fs::path(TONARK_TEST_DATA) / "delta100-ddx-2017.csv").string()});
    ASSERT_EQ(import.status, 0) << import.err;
  }
};

// The sheet as the command builds it from the samples, for the frame.
PublicationSheet SampleSheet(const fs::path& folder) {
  PublicationSheet sheet;
  for (const char* name : kSamples) {
    DataSet data;
    EXPECT_TRUE(ReadDataFileAt(data, folder / name).ok()) << name;
    PublicationCurve curve;
    curve.exposures.assign(data.exposures.begin(), data.exposures.begin() + data.pointCount);
    curve.densities.assign(data.densities.begin(), data.densities.begin() + data.pointCount);
    curve.parameters = data.parameters;
    sheet.curves.push_back(curve);
  }
  return sheet;
}

std::uint32_t Packed(Rgb c) {
  auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
  return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

TEST_F(Publication, ThreeFormsOfAThreeSampleSheetReadBack) {
  ASSERT_EQ(Plot({"-o", "sheet.pdf"}).status, 0);
  ASSERT_EQ(Plot({"-o", "sheet.png"}).status, 0);
  const testing::ProgramRun svgRun = Plot({"-o", "sheet.svg", "--title", "Three films"});
  ASSERT_EQ(svgRun.status, 0) << svgRun.err;
  EXPECT_EQ(svgRun.err, "");

  // The PDF: one A4 page whose text holds the legends (the memo's film and
  // development time) and the axis titles, and that poppler renders.
  const std::string info = Poppler("pdfinfo sheet.pdf");
  EXPECT_TRUE(Contains(info, "Pages:") && Contains(info, " 1\n")) << info;
  EXPECT_TRUE(Contains(info, "(A4)")) << info;
  const std::string text = Poppler("pdftotext -layout sheet.pdf -");
  for (const char* part : {"低コントラスト複写フィルム LC-2 7 min", "医療用Ｘ線フィルム RX-M 1.5 min",
                           "NP-125 6 min", "log E (relative exposure)", "Density"}) {
    EXPECT_TRUE(Contains(text, part)) << part << "\n" << text;
  }
  Poppler("pdftoppm -r 40 -png -singlefile sheet.pdf rendered");
  PngPicture rendered;
  ASSERT_EQ(ReadPng((folder_ / "rendered.png").string(), rendered), PngStatus::kOk);
  EXPECT_EQ(rendered.width, 468);  // 297 mm at 40 dots an inch

  // The PNG: A4 landscape at 150 dots an inch; each curve's colour where the
  // model puts it between its two highest readings, and at its highest
  // reading a filled marker (the first and third curve) or an open one.
  PngPicture png;
  ASSERT_EQ(ReadPng((folder_ / "sheet.png").string(), png), PngStatus::kOk);
  EXPECT_EQ(png.width, 1754);
  EXPECT_EQ(png.height, 1240);
  const PublicationSheet sheet = SampleSheet(folder_);
  const PublicationFrame f = PublicationSheetFrame(sheet, LandscapePage(1));
  const double dots = 150 / 25.4;
  auto dot = [&](double logE, double density) {
    const double x = f.left + (logE - f.x.low) / (f.x.high - f.x.low) * (f.right - f.left);
    const double y = f.bottom - (density - f.y.low) / (f.y.high - f.y.low) * (f.bottom - f.top);
    const int px = static_cast<int>(x * dots);
    const int py = static_cast<int>(y * dots);
    return png.dots[static_cast<std::size_t>(py * png.width + px)];
  };
  for (std::size_t k = 0; k < sheet.curves.size(); ++k) {
    const PublicationCurve& c = sheet.curves[k];
    const std::size_t last = c.exposures.size() - 1;
    const std::uint32_t colour = Packed(CurveLookOf(static_cast<int>(k)).colour);
    // Along the model between the markers (a dashed line has gaps).
    const double high = std::log10(c.exposures[last]);
    const double low = std::log10(c.exposures[last - 1]);
    int hits = 0;
    for (int s = 5; s <= 15; ++s) {
      const double logE = low + (high - low) * s / 20;
      if (dot(logE, ModelDensity(std::pow(10.0, logE), c.parameters)) == colour) ++hits;
    }
    EXPECT_GE(hits, 3) << "the line of curve " << k;
    const std::uint32_t centre = dot(std::log10(c.exposures[last]), c.densities[last]);
    EXPECT_EQ(centre, k == 1 ? 0xFFFFFFu : colour) << "the marker of curve " << k;
  }

  // The SVG: real text, the title and a legend entry for each sample.
  const std::vector<std::string> texts = SvgTexts(testing::SlurpFile(folder_ / "sheet.svg"));
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "Three films");
  int legends = 0;
  for (const std::string& t : texts) {
    if (Contains(t, " min")) ++legends;
  }
  EXPECT_EQ(legends, 3);
}

TEST_F(Publication, SmallRangesAreNumberedWithDecimals) {
  ASSERT_EQ(Plot({"-o", "small.pdf", "--x-range", "0:1.5", "--y-range", "0:0.5"}).status, 0);
  const std::string text = Poppler("pdftotext small.pdf -");
  EXPECT_TRUE(Contains(text, "0.1") || Contains(text, "0.2")) << text;
  EXPECT_TRUE(Contains(text, "1.5")) << text;
  EXPECT_FALSE(Contains(text, "\n2\n")) << text;
}

TEST_F(Publication, SixFilesSixLegendEntriesAndTheFigure) {
  ImportSeries();
  const testing::ProgramRun run =
      Tonark({"plot", "4MIN.TNK", "5_5MIN.TNK", "7_5MIN.TNK", "11MIN.TNK", "17MIN.TNK",
              "22MIN.TNK", "--legend-figure", "ci", "--above-fog", "-o", "six.svg"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> legends;
  for (const std::string& t : SvgTexts(testing::SlurpFile(folder_ / "six.svg"))) {
    if (Contains(t, "CI ")) legends.push_back(t);
  }
  ASSERT_EQ(legends.size(), 6U);
  EXPECT_TRUE(legends[0].starts_with("4MIN 4 min  CI 0.")) << legends[0];
  EXPECT_TRUE(legends[5].starts_with("22MIN 22 min  CI 1.")) << legends[5];

  // A title that is not UTF-8 is drawn with U+FFFD for the bad bytes, and
  // the SVG stays well-formed.
  ASSERT_EQ(Tonark({"plot", "4MIN.TNK", "--title", "Film \xff\xfe test", "-o", "bad.svg"}).status, 0);
  const std::vector<std::string> texts = SvgTexts(testing::SlurpFile(folder_ / "bad.svg"));
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "Film \uFFFD\uFFFD test");
}

TEST_F(Publication, TheDevelopmentChartLabelsEveryTarget) {
  ImportSeries();
  const testing::ProgramRun run =
      Tonark({"develop", "4MIN.TNK", "5_5MIN.TNK", "7_5MIN.TNK", "11MIN.TNK", "17MIN.TNK",
              "22MIN.TNK", "-o", "chart.pdf", "--title", "Delta 100 in DD-X, 20 °C"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string text = Poppler("pdftotext chart.pdf -");
  for (const char* part : {"Delta 100 in DD-X, 20 °C", "N-2: 4.0 min", "N-1: 5.3 min", "N: 6.4 min",
                           "N+1: 8.3 min", "N+2: 11.9 min", "Development time (min)",
                           "CI = 1.386 (1 - exp(-t / 11.80 min))"}) {
    EXPECT_TRUE(Contains(text, part)) << part << "\n" << text;
  }
  // A title longer than the page is wrapped inside it, at blanks.
  std::string longTitle;
  for (int k = 0; k < 8; ++k) longTitle += "a long caption of words ";
  longTitle.pop_back();
  const testing::ProgramRun wide = Tonark(
      {"develop", "4MIN.TNK", "7_5MIN.TNK", "22MIN.TNK", "-o", "wide.svg", "--title", longTitle});
  ASSERT_EQ(wide.status, 0) << wide.err;
  std::vector<std::string> lines;
  for (const std::string& t : SvgTexts(testing::SlurpFile(folder_ / "wide.svg"))) {
    if (t.starts_with("CI = ")) break;  // the caption after the title
    lines.push_back(t);
  }
  ASSERT_GE(lines.size(), 2U);
  std::string joined;
  for (const std::string& line : lines) joined += (joined.empty() ? "" : " ") + line;
  EXPECT_EQ(joined, longTitle);
}

// The report PDF holds every word and figure of the text report, in its
// order, the Japanese memo texts among them; each file from a page of its own.
TEST_F(Publication, TheReportPdfHoldsTheTextReport) {
  const testing::ProgramRun text = Tonark({"report", "LOWCONT.TNK", "--uncertainty"});
  ASSERT_EQ(text.status, 0) << text.err;
  const testing::ProgramRun pdf =
      Tonark({"report", "LOWCONT.TNK", "MEDICAL.TNK", "--uncertainty", "-o", "report.pdf"});
  ASSERT_EQ(pdf.status, 0) << pdf.err;
  EXPECT_EQ(pdf.out, "");
  const std::string read = Poppler("pdftotext -raw report.pdf -");
  EXPECT_TRUE(Contains(read, "低コントラスト複写フィルム LC-2")) << read;
  EXPECT_TRUE(Contains(read, "医療用Ｘ線フィルム")) << read;
  std::size_t at = 0;
  std::istringstream words(text.out);
  std::string word;
  while (words >> word) {
    const std::size_t found = read.find(word, at);
    ASSERT_NE(found, std::string::npos) << word << " after offset " << at;
    at = found + word.size();
  }
  const std::string info = Poppler("pdfinfo report.pdf");
  EXPECT_TRUE(Contains(info, "(A4)")) << info;
  // A file that cannot be reported is said so; the others are written.
  const testing::ProgramRun partly =
      Tonark({"report", "NONE.TNK", "MEDICAL.TNK", "-o", "partly.pdf"});
  EXPECT_EQ(partly.status, 1);
  EXPECT_TRUE(Contains(partly.err, "NONE.TNK")) << partly.err;
  EXPECT_TRUE(Contains(Poppler("pdftotext partly.pdf -"), "MEDICAL.TNK"));
  EXPECT_EQ(Tonark({"report", "MEDICAL.TNK", "-o", "r.pdf", "--json"}).status, 1);
}

// Without the Japanese font the picture is still made, and the user is told
// once which package brings the font.
TEST_F(Publication, AMissingJapaneseFontIsSaidOnce) {
  {
    std::ofstream conf(folder_ / "fonts.conf");
    conf << "<?xml version=\"1.0\"?>\n<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir>"
            "<cachedir>" << (folder_ / "fontcache").string() << "</cachedir></fontconfig>\n";
  }
  locale_ += " FONTCONFIG_FILE=" + testing::ShellQuote((folder_ / "fonts.conf").string());
  const testing::ProgramRun run = Plot({"-o", "sheet.pdf"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "tonark: the Japanese font IPAGothic is not installed (Debian package "
            "fonts-ipafont-gothic); kanji and kana are drawn in whatever font fontconfig "
            "offers, or as boxes\n");
  EXPECT_TRUE(fs::exists(folder_ / "sheet.pdf"));
}

TEST_F(Publication, OptionsThatDoNotFitAreRefused) {
  struct Refusal {
    std::vector<std::string> arguments;
    const char* says;
  };
  const Refusal refusals[] = {
      {{"--kind", "combined", "-o", "x.pdf"}, "--look plotter"},
      {{"-o", "x.pdf", "--look", "screen"}, "the screen's as .png"},
      {{"-o", "x.doc"}, "x.doc: the form comes from the name: -o NAME.pdf"},
      {{"-o", "x.hpgl", "--look", "publication"}, "HP-GL is the plotter's form only"},
      {{"-o", "x.pdf", "--x-range", "2:1"}, "--x-range 2:1: give the log E range as A:B"},
      {{"-o", "x.pdf", "--y-range", "0"}, "--y-range 0: give the range as A:B"},
      {{"-o", "x.png", "--dpi", "20"}, "--dpi 20: give a whole number"},
      {{"-o", "x.pdf", "--paper", "letter"}, "--paper letter: give a4"},
      {{"-o", "x.pdf", "--grid", "fine"}, "--grid fine: give stops, tenths or none"},
      {{"-o", "x.pdf", "--legend-figure", "dmax"}, "give gamma, average or ci"},
      {{"-o", "x.svg", "--look", "plotter", "--grid", "none"},
       "--grid: belongs to the publication look"},
      {{"-o", "x.png", "--dpi", "1200", "--paper", "a3"}, "at most 120 million"},
      {{"-o", "x.pdf", "--title", "a\tb"}, "--title: give a title of at most 200 bytes"},
  };
  for (const Refusal& r : refusals) {
    const testing::ProgramRun run = Plot(r.arguments);
    EXPECT_EQ(run.status, 1) << r.says;
    EXPECT_TRUE(Contains(run.err, r.says)) << r.says << ": " << run.err;
  }
  EXPECT_FALSE(fs::exists(folder_ / "x.pdf"));
  EXPECT_FALSE(fs::exists(folder_ / "x.png"));
  EXPECT_FALSE(fs::exists(folder_ / "x.svg"));
}

}  // namespace
}  // namespace tonark
