// Every picture and plotter job the plot half makes, kept as golden digests:
// `tonark plot` of each kind in each form, `tonark develop`'s chart, and
// labelled sheets built through the plot menu, shown on the screen and sent
// to the plotter on the parallel port (the spool folder's job and its SVG).
// A change to any byte of them fails here, naming the output.
//
// When an output is meant to change:
//   TONARK_UPDATE_PLOTS=1 build/test/program_tests --gtest_filter='PlotGolden*'
// rewrites tests/data/plots/digests.txt; TONARK_PLOT_OUTPUTS=FOLDER keeps
// every output in FOLDER as well, to compare the files themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "program/program_run.h"

namespace tonark {
namespace {

namespace fs = std::filesystem;

const fs::path kDigests = fs::path(TONARK_SOURCE_DIR) / "tests" / "data" / "plots" / "digests.txt";
const char* const kSamples[] = {"LOWCONT.TNK", "MEDICAL.TNK", "WEDGE21.TNK"};

std::string Digest(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char text[40];
  std::snprintf(text, sizeof text, "%zu %016llx", bytes.size(), static_cast<unsigned long long>(h));
  return text;
}

std::map<std::string, std::string> ReadDigests() {
  std::map<std::string, std::string> digests;
  std::ifstream in(kDigests);
  std::string name, size, hash;
  while (in >> name >> size >> hash) digests[name] = size + " " + hash;
  return digests;
}

bool Updating() { return std::getenv("TONARK_UPDATE_PLOTS") != nullptr; }

class PlotGolden : public testing::ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    for (const char* name : kSamples) {
      fs::copy_file(fs::path(TONARK_SOURCE_DIR) / "samples" / name, folder_ / name);
    }
  }
  void TearDown() override {
    if (Updating()) {
      std::map<std::string, std::string> all = ReadDigests();
      for (const auto& [name, digest] : seen_) all[name] = digest;
      std::ofstream out(kDigests, std::ios::binary);
      for (const auto& [name, digest] : all) out << name << ' ' << digest << '\n';
    }
    ProgramFolder::TearDown();
  }
  // Compares the output with its golden digest (or records it).
  void Expect(const std::string& name, const std::string& bytes) {
    EXPECT_FALSE(bytes.empty()) << name;
    const std::string digest = Digest(bytes);
    seen_[name] = digest;
    if (const char* keep = std::getenv("TONARK_PLOT_OUTPUTS")) {
      std::ofstream(fs::path(keep) / name, std::ios::binary) << bytes;
    }
    if (Updating()) return;
    const auto golden = ReadDigests();
    const auto found = golden.find(name);
    ASSERT_NE(found, golden.end()) << name << " has no golden digest";
    EXPECT_EQ(digest, found->second) << name << " changed";
  }
  std::string File(const std::string& name) { return testing::SlurpFile(folder_ / name); }

  std::map<std::string, std::string> seen_;
};

TEST_F(PlotGolden, PlotCommandEveryKindInEveryForm) {
  for (const char* kind : {"characteristic", "gradient", "residual", "combined"}) {
    for (const char* form : {"svg", "png", "hpgl"}) {
      const std::string out = std::string("plot-") + kind + "." + form;
      std::vector<std::string> arguments{"plot"};
      arguments.insert(arguments.end(), std::begin(kSamples), std::end(kSamples));
      arguments.insert(arguments.end(), {"--kind", kind, "-o", out});
      // The plotter's look (SVG, HP-GL) and the screen's (PNG), not the
      // publication look that .svg and .png get by default.
      if (std::string(form) != "hpgl") {
        arguments.insert(arguments.end(),
                         {"--look", std::string(form) == "svg" ? "plotter" : "screen"});
      }
      const testing::ProgramRun run = Tonark(arguments);
      ASSERT_EQ(run.status, 0) << out << run.err;
      Expect(out, File(out));
    }
  }
}

TEST_F(PlotGolden, DevelopChartInBothForms) {
  const testing::ProgramRun import =
      Tonark({"import", (fs::path(TONARK_TEST_DATA) / "delta100-ddx-2017.csv").string()});
  ASSERT_EQ(import.status, 0) << import.err;
  for (const char* out : {"develop-chart.svg", "develop-chart.png"}) {
    const testing::ProgramRun run =
        Tonark({"develop", "4MIN.TNK", "5_5MIN.TNK", "7_5MIN.TNK", "11MIN.TNK", "17MIN.TNK",
                "22MIN.TNK", "--target", "0.7", "-o", out, "--look",
                std::string(out).ends_with(".svg") ? "plotter" : "screen"});
    ASSERT_EQ(run.status, 0) << out << run.err;
    Expect(out, File(out));
  }
}

// Sheets built through the main menu: two curves (pens 2 and 3, the second
// offered, its solid line one up from the offered dots), a label and
// an arrow after the second, then plot-menu item 6 to the parallel plotter
// (the spool folder of the home).
TEST_F(PlotGolden, LabelledSheetsOnTheScreenAndThePlotter) {
  const std::string first = "2{DOWN}{RET}";
  const std::string second = "2{DOWN*2}{RET}";
  const std::string labels =
      "{S-DOWN*50}{S-RIGHT*40}{RET}FILM TEST{RET}{HELP}17{RET}{S-RIGHT*20}{S-DOWN*10}{RET}"
      "D MAX{RET}{ESC}";
  const std::string output = "6{DOWN*2}{RET}";
  struct Case {
    const char* name;
    std::string firstCurve;
    std::string secondCurve;
  };
  const Case cases[] = {
      {"menu-characteristic", "81{RET*5}{DOWN}{RET}{RET}{ESC}", "81n{RET}{RET}{UP}{RET}"},
      {"menu-gradient", "82{RET*5}{DOWN}{RET}{RET}{ESC}", "82n{RET}{RET}{UP}{RET}"},
      {"menu-residual", "83{DOWN}{RET}{RET}{ESC}", "83n{RET}{RET}{UP}{RET}"},
      {"menu-combined", "84{RET*5}{RET}{RET*5}{DOWN}{RET}{RET}{ESC}", "84n{RET}{RET}{UP}{RET}"},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder_ / "home" / "spool");
    const std::string keys =
        first + c.firstCurve + "{ESC}" + second + c.secondCurve + labels + output;
    std::ofstream(folder_ / "keys.txt", std::ios::binary) << keys;
    const std::string name = c.name;
    const testing::ProgramRun run =
        Tonark({"--headless", "--keys", (folder_ / "keys.txt").string(), "--png",
                (folder_ / "screen.png").string(), "--dump", (folder_ / "dump.txt").string()});
    ASSERT_EQ(run.status, 0) << name << run.err;
    Expect(name + "-screen.png", File("screen.png"));
    Expect(name + "-screen.txt", File("dump.txt"));
    std::vector<fs::path> spooled;
    if (fs::exists(folder_ / "home" / "spool")) {
      for (const auto& e : fs::directory_iterator(folder_ / "home" / "spool")) {
        spooled.push_back(e.path());
      }
    }
    std::sort(spooled.begin(), spooled.end());
    ASSERT_EQ(spooled.size(), 2u) << name << ": the job and its SVG";
    for (const fs::path& p : spooled) {
      Expect(name + "-job" + p.extension().string(), testing::SlurpFile(p));
    }
  }
}

}  // namespace
}  // namespace tonark
