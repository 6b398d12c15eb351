// Every picture and plotter job the plot half makes, kept as golden digests:
// `tonark plot` of each kind in each form, `tonark develop`'s chart, and
// labelled sheets built through the plot menu, shown on the screen and sent
// to the plotter on the parallel port (the spool folder's job and its SVG).
// A change to any byte of them fails here, naming the output. hp2xx, given a
// labelled sheet's job with the README's command, draws every frame whole.
//
// When an output is meant to change:
//   TONARK_UPDATE_PLOTS=1 build/test/program_tests --gtest_filter='PlotGolden*'
// rewrites tests/data/plots/digests.txt; TONARK_PLOT_OUTPUTS=FOLDER keeps
// every output in FOLDER as well, to compare the files themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/png.h"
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

// Sheets built through the main menu: two curves (pens 2 and 3, the second
// offered, its solid line one up from the offered dots), a label and
// an arrow after the second, then plot-menu item 6 to the parallel plotter
// (the spool folder of the home).
struct LabelledSheet {
  const char* name;
  const char* firstCurve;
  const char* secondCurve;
};
const LabelledSheet kLabelledSheets[] = {
    {"menu-characteristic", "81{RET*5}{DOWN}{RET}{RET}{ESC}", "81n{RET}{RET}{UP}{RET}"},
    {"menu-gradient", "82{RET*5}{DOWN}{RET}{RET}{ESC}", "82n{RET}{RET}{UP}{RET}"},
    {"menu-residual", "83{DOWN}{RET}{RET}{ESC}", "83n{RET}{RET}{UP}{RET}"},
    {"menu-combined", "84{RET*5}{RET}{RET*5}{DOWN}{RET}{RET}{ESC}", "84n{RET}{RET}{UP}{RET}"},
};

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

  // Plays the sheet into a fresh spool folder; the files there, sorted
  // (the job, then its SVG).
  std::vector<fs::path> PlayLabelledSheet(const LabelledSheet& sheet) {
    const std::string keys = std::string("2{DOWN}{RET}") + sheet.firstCurve + "{ESC}" +
                             "2{DOWN*2}{RET}" + sheet.secondCurve +
                             "{S-DOWN*50}{S-RIGHT*40}{RET}FILM TEST{RET}{HELP}17{RET}"
                             "{S-RIGHT*20}{S-DOWN*10}{RET}D MAX{RET}{ESC}"
                             "6{DOWN*2}{RET}";
    fs::remove_all(folder_ / "home" / "spool");
    std::ofstream(folder_ / "keys.txt", std::ios::binary) << keys;
    const testing::ProgramRun run =
        Tonark({"--headless", "--keys", (folder_ / "keys.txt").string(), "--png",
                (folder_ / "screen.png").string(), "--dump", (folder_ / "dump.txt").string()});
    EXPECT_EQ(run.status, 0) << sheet.name << run.err;
    std::vector<fs::path> spooled;
    if (fs::exists(folder_ / "home" / "spool")) {
      for (const auto& e : fs::directory_iterator(folder_ / "home" / "spool")) {
        spooled.push_back(e.path());
      }
    }
    std::sort(spooled.begin(), spooled.end());
    return spooled;
  }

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

TEST_F(PlotGolden, LabelledSheetsOnTheScreenAndThePlotter) {
  for (const LabelledSheet& sheet : kLabelledSheets) {
    const std::string name = sheet.name;
    const std::vector<fs::path> spooled = PlayLabelledSheet(sheet);
    Expect(name + "-screen.png", File("screen.png"));
    Expect(name + "-screen.txt", File("dump.txt"));
    ASSERT_EQ(spooled.size(), 2u) << name << ": the job and its SVG";
    for (const fs::path& p : spooled) {
      Expect(name + "-job" + p.extension().string(), testing::SlurpFile(p));
    }
  }
}

// The frames of a sheet are drawn on the windows the job sets (IW) for its
// diagrams: every window but the first, the whole paper.
struct Window {
  int x1, y1, x2, y2;
  bool operator==(const Window&) const = default;
};
std::vector<Window> FrameWindows(const std::string& job) {
  std::vector<Window> windows;
  std::stringstream in(job);
  for (std::string line; std::getline(in, line, '\r');) {
    Window w{};
    if (std::sscanf(line.c_str(), "IW %d %d %d %d;", &w.x1, &w.y1, &w.x2, &w.y2) != 4) continue;
    if (std::find(windows.begin(), windows.end(), w) == windows.end()) windows.push_back(w);
  }
  if (!windows.empty()) windows.erase(windows.begin());
  return windows;
}

// The rectangles of a picture whose four sides are unbroken lines of dots
// other than the white paper, each side at least `shortest` dots long.
struct Box {
  int left, top, right, bottom;  // dots, rows from the top
};
std::vector<Box> InkedBoxes(const PngPicture& picture, int shortest) {
  const int w = picture.width, h = picture.height;
  auto inked = [&](int x, int y) {
    return picture.dots[static_cast<std::size_t>(y * w + x)] != 0xFFFFFFu;
  };
  // How many inked dots run from each dot to the right, and downwards.
  std::vector<int> across(static_cast<std::size_t>(w * h)), down(across.size());
  auto at = [w](int x, int y) { return static_cast<std::size_t>(y * w + x); };
  for (int y = h - 1; y >= 0; --y) {
    for (int x = w - 1; x >= 0; --x) {
      if (!inked(x, y)) continue;
      across[at(x, y)] = 1 + (x + 1 < w ? across[at(x + 1, y)] : 0);
      down[at(x, y)] = 1 + (y + 1 < h ? down[at(x, y + 1)] : 0);
    }
  }
  std::vector<int> rows, columns;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (across[at(x, y)] >= shortest) {
        rows.push_back(y);
        break;
      }
    }
  }
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) {
      if (down[at(x, y)] >= shortest) {
        columns.push_back(x);
        break;
      }
    }
  }
  std::vector<Box> boxes;
  for (int left : columns) {
    for (int right : columns) {
      if (right - left < shortest) continue;
      for (int top : rows) {
        for (int bottom : rows) {
          if (bottom - top < shortest) continue;
          const int width = right - left + 1, height = bottom - top + 1;
          if (across[at(left, top)] >= width && across[at(left, bottom)] >= width &&
              down[at(left, top)] >= height && down[at(right, top)] >= height) {
            boxes.push_back({left, top, right, bottom});
          }
        }
      }
    }
  }
  return boxes;
}

// hp2xx, drawing a spool job with the README's command, draws every frame
// whole: for each diagram's window a rectangle of its shape, all four
// sides inked, at one scale for all the diagrams of the sheet.
TEST_F(PlotGolden, LabelledSheetJobsDrawnByHp2xxWithEveryFrameWhole) {
  if (testing::RunShell("command -v hp2xx", folder_).status != 0) {
    GTEST_SKIP() << "hp2xx is not installed (scripts/install-deps installs it)";
  }
  for (const LabelledSheet& sheet : kLabelledSheets) {
    SCOPED_TRACE(sheet.name);
    const std::vector<fs::path> spooled = PlayLabelledSheet(sheet);
    ASSERT_EQ(spooled.size(), 2u);
    const fs::path job = spooled[0];
    const testing::ProgramRun drawn = testing::RunShell(
        "cd " + testing::ShellQuote((folder_ / "home").string()) +
            " && hp2xx -m png -c 14263571 spool/" + job.filename().string(),
        folder_);
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    PngPicture picture;
    ASSERT_EQ(ReadPng(fs::path(job).replace_extension(".png").string(), picture),
              PngStatus::kOk);

    const std::vector<Window> windows = FrameWindows(testing::SlurpFile(job));
    ASSERT_FALSE(windows.empty());
    const std::vector<Box> boxes = InkedBoxes(picture, picture.width / 10);
    std::vector<double> scales;
    for (const Window& window : windows) {
      const double across = window.x2 - window.x1, up = window.y2 - window.y1;
      const auto found = std::find_if(boxes.begin(), boxes.end(), [&](const Box& b) {
        return std::abs((b.right - b.left) / across - (b.bottom - b.top) / up) <
               0.02 * (b.right - b.left) / across;
      });
      ASSERT_NE(found, boxes.end()) << "no whole frame for IW " << window.x1 << " " << window.y1
                                    << " " << window.x2 << " " << window.y2;
      scales.push_back((found->right - found->left) / across);
    }
    const auto [low, high] = std::minmax_element(scales.begin(), scales.end());
    EXPECT_LT(*high / *low, 1.02);
  }
}

}  // namespace
}  // namespace tonark
