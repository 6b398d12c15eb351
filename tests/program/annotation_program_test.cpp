// Through the real main menu, headless: labels and an arrow placed after a
// curve appear in the picture where they were placed, the eleventh entry
// is refused, and main-menu item 9 shows what `tonark report --json` says
// of the same data.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "format/sjis.h"
#include "platform/png.h"
#include "program/program_run.h"

namespace tonark {
namespace {

using ::testing::HasSubstr;

// LOWCONT, the first data file of the browser's list after HOME.
constexpr const char* kLoad = "2{DOWN}{RET}";
// A characteristic curve on new axes as offered; its label dialogue follows.
constexpr const char* kCurve = "81{RET*5}{RET}{RET}";

// A rectangle of dots, y upwards as on the graphics screen.
struct DotBox {
  int x1, x2, y1, y2;
  bool Holds(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

class AnnotationProgram : public testing::ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    std::filesystem::copy_file(std::filesystem::path(TONARK_SOURCE_DIR) / "samples" / "LOWCONT.TNK",
                               folder_ / "LOWCONT.TNK");
  }
  void Run(const std::string& keys, const std::string& name) {
    std::ofstream(folder_ / "keys.txt", std::ios::binary) << keys;
    const testing::ProgramRun run = Tonark(
        {"--headless", "--keys", (folder_ / "keys.txt").string(), "--dump",
         (folder_ / (name + ".txt")).string(), "--png", (folder_ / (name + ".png")).string(),
         "--trace", (folder_ / (name + ".trace")).string()});
    ASSERT_EQ(run.status, 0) << run.err;
  }
  PngPicture Picture(const std::string& name) {
    PngPicture picture;
    EXPECT_EQ(ReadPng((folder_ / (name + ".png")).string(), picture), PngStatus::kOk);
    return picture;
  }
  std::string Row(const std::string& name, int r) {
    std::stringstream in(testing::SlurpFile(folder_ / (name + ".txt")));
    std::string row;
    for (int k = 1; k <= r && std::getline(in, row); ++k) {
    }
    return row;
  }
  // n columns of row r from column c, as UTF-8.
  std::string Cells(const std::string& name, int r, int c, int n) {
    return ToUtf8(ToSjis(Row(name, r)).substr(static_cast<std::size_t>(c - 1),
                                               static_cast<std::size_t>(n)));
  }
};

TEST_F(AnnotationProgram, LabelsAndAnArrowStandWhereTheyWerePlaced) {
  // The crosshair pushed into the top-left corner of its limits (dot 8,
  // 371), then 20 SHIFT steps of 3 dots right and 10 plain steps down:
  // "AB" at dot (68, 361), "CD" a line below. HELP, item 1 (arrows), item 7
  // (end); the tip 30 SHIFT steps right and 20 down; the band from 10
  // units above and right of the tip, 10 dots right and 8 down (the band
  // moves a dot a step, SHIFT only hurries it); "EF" at its tail.
  const std::string labels =
      "{HOLD S-LEFT 200}{HOLD S-UP 200}{HOLD S-RIGHT 20}{HOLD DOWN 10}{RET}AB{RET}"
      "{RET}CD{RET}{HELP}17{HOLD S-RIGHT 30}{HOLD S-DOWN 20}{RET}"
      "{HOLD S-RIGHT 10}{HOLD DOWN 8}{RET}EF{RET}";
  Run(std::string(kLoad) + kCurve + "{ESC}{ESC}", "plain");
  Run(std::string(kLoad) + kCurve + labels + "{ESC}{ESC}", "labelled");
  EXPECT_THAT(Row("labelled", 11), HasSubstr("露光量等換算")) << "back in the main menu";

  const PngPicture plain = Picture("plain");
  const PngPicture labelled = Picture("labelled");
  ASSERT_EQ(plain.dots.size(), labelled.dots.size());
  // Where each entry stands, with a dot or two to spare: a text of two
  // characters of height 2.5 (8.5 dots) by its left end and middle.
  const DotBox ab{66, 88, 352, 370};
  const DotBox cd{66, 88, 339, 357};
  const DotBox arrow{153, 213, 270, 303};  // tip (158, 275), tail (202, 301)
  const DotBox ef{212, 233, 292, 310};
  int inside[4] = {};
  int outside = 0;
  for (int y = 39; y <= 379; ++y) {
    for (int x = 0; x <= 486; ++x) {
      const std::size_t k = static_cast<std::size_t>((399 - y) * 640 + x);
      if (plain.dots[k] == labelled.dots[k]) continue;
      int n = 0;
      for (const DotBox& box : {ab, cd, arrow, ef}) {
        if (box.Holds(x, y)) ++inside[n];
        ++n;
      }
      if (!ab.Holds(x, y) && !cd.Holds(x, y) && !arrow.Holds(x, y) && !ef.Holds(x, y)) {
        ++outside;
      }
    }
  }
  EXPECT_GT(inside[0], 10) << "AB";
  EXPECT_GT(inside[1], 10) << "CD";
  EXPECT_GT(inside[2], 40) << "the arrow";
  EXPECT_GT(inside[3], 10) << "EF";
  EXPECT_EQ(outside, 0) << "nothing else changed: crosshair and band are gone";
}

TEST_F(AnnotationProgram, TheEleventhEntryIsRefused) {
  std::string keys = std::string(kLoad) + kCurve;
  for (int i = 0; i < 10; ++i) keys += "{RET}" + std::string(1, static_cast<char>('A' + i)) + "{RET}";
  keys += "{ESC}";
  Run(keys, "full");
  const std::string trace = testing::SlurpFile(folder_ / "full.trace");
  EXPECT_THAT(trace, HasSubstr("これ以上の矢印線･文字列入力は不可能．"));
  // The dialogue ended by itself: the ESC left the plot menu.
  EXPECT_THAT(Row("full", 11), HasSubstr("露光量等換算"));
}

// A number of the report's JSON, by its key.
double JsonNumber(const std::string& json, const std::string& key) {
  const std::size_t at = json.find("\"" + key + "\": ");
  if (at == std::string::npos) return NAN;
  return std::stod(json.substr(at + key.size() + 4));
}

TEST_F(AnnotationProgram, ConversionAgreesWithTheReport) {
  const testing::ProgramRun report = Tonark({"report", "LOWCONT.TNK", "--json"});
  ASSERT_EQ(report.status, 0) << report.err;
  const double atOne = JsonNumber(report.out, "exposureAtDensityOne");
  const double dmin = JsonNumber(report.out, "dmin");
  const double dmax = JsonNumber(report.out, "dmax");
  ASSERT_TRUE(std::isfinite(atOne) && std::isfinite(dmin) && std::isfinite(dmax));

  // Density 1.0 typed (↑ from the exposure goes to the density field).
  Run(std::string(kLoad) + "9{RET*5}{HELP}{UP}1{RET}", "one");
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.3E", atOne);
  EXPECT_EQ(Cells("one", 14, 70, 9), expected);
  std::snprintf(expected, sizeof expected, "%6.3f", std::log10(atOne));
  EXPECT_EQ(Cells("one", 15, 70, 6), expected);
  EXPECT_EQ(Cells("one", 16, 70, 6), " 1.000");

  // DMIN and DMAX to the digits the density field takes.
  const struct {
    double density;
    bool accepted;
  } cases[] = {{std::ceil(dmin * 1000) / 1000, true},
               {std::floor(dmin * 1000) / 1000, false},
               {std::floor(dmax * 1000) / 1000, true},
               {std::ceil(dmax * 1000) / 1000, false}};
  for (const auto& c : cases) {
    char typed[16];
    std::snprintf(typed, sizeof typed, "%.3f", c.density);
    Run(std::string(kLoad) + "9{RET*5}{HELP}{UP}" + typed + "{RET}", "typed");
    const std::string trace = testing::SlurpFile(folder_ / "typed.trace");
    const bool refused = trace.find("数値が小さすぎます.") != std::string::npos ||
                         trace.find("数値が大きすぎます.") != std::string::npos;
    EXPECT_EQ(!refused, c.accepted) << typed;
  }
}

}  // namespace
}  // namespace tonark
