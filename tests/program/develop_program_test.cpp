// tonark develop end to end: the measured development series of the film
// table, imported with tonark import, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "datadialog/data_file_io.h"
#include "dataset/settings_file.h"
#include "platform/png.h"
#include "plot/development_chart.h"
#include "plotdev/svg_plot.h"
#include "program/program_run.h"
#include "support/svg_reader.h"

namespace tonark {
namespace {

// The measured film table; SetUp imports it so that each test starts with the data sets of kSeries
// in its folder.
const std::filesystem::path kTable =
    std::filesystem::path(TONARK_TEST_DATA) / "delta100-ddx-2017.csv";
// Twelve data sets: six development times from 4 to 22 minutes, each as a plain strip and a "3E"
// strip. The list is already in ascending time order.
const std::vector<std::string> kSeries = {
    "4MIN.TNK",   "4MIN3E.TNK",  "5_5MIN.TNK", "5_5MIN3E.TNK", "7_5MIN.TNK", "7_5MIN3E.TNK",
    "11MIN.TNK",  "11MIN3E.TNK", "17MIN.TNK",  "17MIN3E.TNK",  "22MIN.TNK",  "22MIN3E.TNK"};

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Each test starts in a fresh ProgramFolder holding the imported series. That import run also
// creates the home, which later tests write TONARK.DEF into.
class Develop : public testing::ProgramFolder {
 protected:
  void SetUp() override {
    // The base SetUp must run first, because the import is run inside the folder it provides.
    ProgramFolder::SetUp();
    testing::ProgramRun import = Tonark({"import", kTable.string()});
    ASSERT_EQ(import.status, 0) << import.err;
  }

  // Arguments are "develop", then the twelve files, then `options`, so options always follow the
  // file names.
  testing::ProgramRun DevelopSeries(std::vector<std::string> options) {
    std::vector<std::string> arguments = {"develop"};
    arguments.insert(arguments.end(), kSeries.begin(), kSeries.end());
    arguments.insert(arguments.end(), options.begin(), options.end());
    return Tonark(arguments);
  }

  // A copy of an imported data set with its memo line `line` (0-based) replaced.
  std::string WithMemoLine(const std::string& from, const std::string& to, int line,
                           const std::string& text) {
    DataSet data;
    EXPECT_TRUE(ReadDataFileAt(data, folder_ / from).ok());
    data.memo[static_cast<std::size_t>(line)].Assign(text);
    EXPECT_TRUE(WriteDataFileAt(data, folder_ / to).ok());
    // Returns the new file name so it can be used inline as an argument.
    return to;
  }

  // Checks the JSON with Python's own parser and a Python expression over d.
  void ExpectJson(const std::string& json, const std::string& check) {
    // Python exits with 3 when the expression is false and with 1 on an uncaught exception, such
    // as invalid JSON or a missing key. Either way the status is non-zero and the check, stderr
    // and JSON are printed.
    std::ofstream(folder_ / "out.json", std::ios::binary) << json;
    testing::ProgramRun parse = testing::RunShell(
        "python3 -c " +
            testing::ShellQuote("import json,sys; d=json.load(open(sys.argv[1], encoding='utf-8')); "
                                "sys.exit(0 if (" + check + ") else 3)") +
            " " + testing::ShellQuote((folder_ / "out.json").string()),
        folder_);
    EXPECT_EQ(parse.status, 0) << check << "\n" << parse.err << json;
  }
};

// Six development times, twice each: the time for gamma 0.7 lies between the
// measured times that bracket it (gamma 0.55-0.63 at 5.5 min, 0.71-0.74 at
// 7.5 min).
TEST_F(Develop, TheMeasuredSeriesGivesTheTimeForGammaBetweenTheTimesAroundIt) {
  testing::ProgramRun text = DevelopSeries({"--contrast", "gamma", "--target", "0.7"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.err, "");
  EXPECT_TRUE(Contains(text.out, "Development series: 12 data sets; contrast: gamma")) << text.out;
  // The first row is 4MIN.TNK at 240 s, that is 4 min × 60.
  EXPECT_TRUE(Contains(
      text.out, "   240    --   0.453   0.457   0.523    ******  **********   1.098  4MIN.TNK"))
      << text.out;
  EXPECT_TRUE(Contains(text.out, "Law of gamma over the time: gamma(t) = gamma∞ (1 - exp(-t/τ))"))
      << text.out;
  EXPECT_TRUE(Contains(text.out, "Time for gamma 0.700: ")) << text.out;
  // 330 s and 450 s are the 5.5 min and 7.5 min strips whose gammas bracket 0.7.
  EXPECT_TRUE(Contains(text.out, "between the measured times 330 s and 450 s")) << text.out;

  testing::ProgramRun json = DevelopSeries({"--contrast", "gamma", "--target", "0.7", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  // degreesOfFreedom 10 is 12 data sets minus the law's two parameters, gamma∞ and τ. The rejected
  // other law must fit no better, so its sum of squares is at least as large.
  ExpectJson(json.out,
             "d['contrast'] == 'gamma' and len(d['series']) == 12"
             " and [r['seconds'] for r in d['series']] == sorted(r['seconds'] for r in d['series'])"
             " and d['series'][0]['averageGradient'] is None and d['series'][0]['sensitivity'] is None"
             " and all(r['fittedNow'] and r['gammaError'] > 0 for r in d['series'])"
             " and d['law']['fitted'] and d['law']['degreesOfFreedom'] == 10"
             " and d['otherLaw']['sumOfSquares'] >= d['law']['sumOfSquares']"
             " and d['target']['between'] == [330, 450] and not d['target']['extrapolated']"
             " and 330 < d['target']['seconds'] < 450"
             " and d['target']['low'] < d['target']['seconds'] < d['target']['high']");
}

// The chart of the measured series: on the SVG page (A4: 72 plotter units a
// normalised unit, y upwards from the bottom of the 7200-unit page) the
// twelve points at their six times, the law from the origin rising, and the
// target's dashed lines at gamma 0.7 and its time; the PNG is the screen's
// plot area with the same drawing.
TEST_F(Develop, TheChartShowsThePointsTheLawAndTheTarget) {
  testing::ProgramRun run =
      DevelopSeries({"--contrast", "gamma", "--target", "0.7", "-o", "chart.svg", "--look", "plotter"});
  ASSERT_EQ(run.status, 0) << run.err;
  const testing::SvgReading svg = testing::ReadSvg(testing::SlurpFile(folder_ / "chart.svg"));
  ASSERT_TRUE(svg.ok) << svg.error;
  const PlotRect frame = kDevelopmentChartFrame;
  // The axes run to 25 min and gamma 2.0 (the data's 22 min and 1.54, and
  // 10 % more, rounded up).
  auto minutes = [&](const testing::SvgPoint& p) {
    // Plotter units are divided by 72 to give normalised units, then mapped across the frame onto
    // a 0 to 25 min axis. A point at frame.x1 gives 0 and one at frame.x2 gives 25.
    return (p.x / 72.0 - frame.x1) / (frame.x2 - frame.x1) * 25.0;
  };
  auto gamma = [&](const testing::SvgPoint& p) {
    // SVG y grows downwards, so it is measured up from the 7200-unit page height before being
    // scaled onto the 0 to 2.0 gamma axis.
    return ((7200.0 - p.y) / 72.0 - frame.y1) / (frame.y2 - frame.y1) * 2.0;
  };
  std::set<long> times;
  int circles = 0;
  const testing::SvgStroke* law = nullptr;
  const testing::SvgStroke* target = nullptr;
  int labelStrokes = 0;
  for (const testing::SvgStroke& stroke : svg.strokes) {
    if (stroke.circle) {
      ++circles;
      // Minutes times 10, rounded, turn 5.5 min into 55. The set keeps one entry per time, so the
      // two strips of each time count once.
      times.insert(std::lround(minutes(stroke.centre) * 10.0));
      EXPECT_GT(gamma(stroke.centre), 0.4);
      EXPECT_LT(gamma(stroke.centre), 1.6);
    } else if (stroke.stroke == PenColourOnPaper(2)) {
      law = &stroke;
    } else if (stroke.stroke == PenColourOnPaper(3) && !stroke.dasharray.empty()) {
      target = &stroke;
    } else if (stroke.stroke == PenColourOnPaper(3)) {
      ++labelStrokes;  // the target's label, "0.70", in the stroke font
    }
  }
  EXPECT_EQ(circles, 12);
  EXPECT_EQ(times, (std::set<long>{40, 55, 75, 110, 170, 220}));
  ASSERT_NE(law, nullptr);
  // The law must be a single polyline from the origin to the end of the time axis that never
  // falls.
  ASSERT_EQ(law->subpaths.size(), 1U);
  const std::vector<testing::SvgPoint>& curve = law->subpaths[0];
  EXPECT_NEAR(minutes(curve.front()), 0.0, 0.01);
  EXPECT_NEAR(gamma(curve.front()), 0.0, 0.01);
  EXPECT_NEAR(minutes(curve.back()), 25.0, 0.01);
  for (std::size_t k = 1; k < curve.size(); ++k) EXPECT_GE(gamma(curve[k]), gamma(curve[k - 1]));
  ASSERT_NE(target, nullptr);
  EXPECT_GT(labelStrokes, 0);
  ASSERT_EQ(target->subpaths.size(), 1U);
  const std::vector<testing::SvgPoint>& dashed = target->subpaths[0];
  // The dashed line has three points: up from the time axis at the target's time, to gamma 0.7,
  // then left to the gamma axis at time 0.
  ASSERT_EQ(dashed.size(), 3U);
  EXPECT_NEAR(gamma(dashed[0]), 0.0, 0.01);
  EXPECT_NEAR(gamma(dashed[1]), 0.7, 0.01);
  EXPECT_NEAR(minutes(dashed[2]), 0.0, 0.01);
  // The target's time must fall between the bracketing 5.5 and 7.5 min strips.
  EXPECT_GT(minutes(dashed[1]), 5.5);
  EXPECT_LT(minutes(dashed[1]), 7.5);

  ASSERT_EQ(DevelopSeries({"--contrast", "gamma", "--target", "0.7", "-o", "chart.png", "--look", "screen"}).status,
            0);
  PngPicture png;
  ASSERT_EQ(ReadPng((folder_ / "chart.png").string(), png), PngStatus::kOk);
  EXPECT_EQ(png.width, 487);
  EXPECT_EQ(png.height, 341);
  const std::set<std::uint32_t> colours(png.dots.begin(), png.dots.end());
  EXPECT_TRUE(colours.count(0xFFFFFF) && colours.count(0x000000)) << "white paper, black axes";
  // Besides white and black, at least two more colours must appear, for the law and the target.
  EXPECT_GE(colours.size(), 4U) << "the law and the target in colour";

  // A chart that cannot be written leaves the table unprinted.
  testing::ProgramRun blocked = DevelopSeries({"-o", "nofolder/chart.svg"});
  EXPECT_EQ(blocked.status, 1);
  EXPECT_TRUE(Contains(blocked.err, "nofolder/chart.svg: cannot be written")) << blocked.err;
  EXPECT_EQ(blocked.out, "");
}

// The average gradient between the reference densities of TONARK.DEF in the
// home: with 1.00 instead of 2.00 above the base, all but the shortest
// development of the first exposure series get one.
TEST_F(Develop, TheAverageGradientUsesTheSettingsOfTheHome) {
  testing::ProgramRun defaults = DevelopSeries({"--contrast", "average", "--json"});
  ASSERT_EQ(defaults.status, 0) << defaults.err;
  // With the default upper reference density of 2.00 above the base, seven of the twelve strips
  // have no average gradient.
  ExpectJson(defaults.out,
             "d['contrast'] == 'average' and d['referenceDensities']['averageGradient1'] == 2"
             " and sum(r['averageGradient'] is None for r in d['series']) == 7");

  SettingsRecord settings;
  settings.averageGradientDensity1 = 1.0;
  // Only averageGradientDensity1 differs from the defaults. The file goes into the home that the
  // import run in SetUp created.
  std::ofstream(folder_ / "home" / "TONARK.DEF", std::ios::binary) << FormatSettingsFile(settings);
  testing::ProgramRun lower = DevelopSeries({"--contrast", "average", "--json"});
  ASSERT_EQ(lower.status, 0) << lower.err;
  ExpectJson(lower.out,
             "d['referenceDensities']['averageGradient1'] == 1"
             " and [r['file'] for r in d['series'] if r['averageGradient'] is None] == ['4MIN.TNK']");
}

TEST_F(Develop, RefusalsNameTheFileAndTheReason) {
  // Builds the same argument list as DevelopSeries without running it, so the list can sit in the
  // case table. It needs no capture because kSeries is a namespace constant.
  const auto Series = [](std::vector<std::string> options) {
    std::vector<std::string> arguments = {"develop"};
    arguments.insert(arguments.end(), kSeries.begin(), kSeries.end());
    arguments.insert(arguments.end(), options.begin(), options.end());
    return arguments;
  };
  // Three copies of 4MIN.TNK with broken development times: an empty line, a word, and a time of
  // zero.
  WithMemoLine("4MIN.TNK", "NOTIME.TNK", 4, "");
  WithMemoLine("4MIN.TNK", "WORDS.TNK", 4, "four minutes");
  WithMemoLine("4MIN.TNK", "ZERO.TNK", 4, "   0");
  // A default data set with only an amplitude and a valid time. Only the file name prefix of its
  // refusal is checked.
  DataSet parametersOnly;
  parametersOnly.parameters.amplitude = 1.0;
  parametersOnly.memo[4].Assign(" 300");
  ASSERT_TRUE(WriteDataFileAt(parametersOnly, folder_ / "PARAMS.TNK").ok());
  struct Case {
    std::vector<std::string> arguments;
    const char* says;
  } cases[] = {
      {{"develop", "4MIN.TNK"}, "tonark: 4MIN.TNK: a development series needs two data sets or more"},
      {{"develop", "4MIN.TNK", "NOTIME.TNK"}, "NOTIME.TNK: the memo holds no development time"},
      {{"develop", "WORDS.TNK", "4MIN.TNK"},
       "WORDS.TNK: the development time of the memo, \"four\", is not a whole number of seconds"},
      {{"develop", "4MIN.TNK", "ZERO.TNK"}, "ZERO.TNK: the development time of the memo, \"   0\", is not above 0 s"},
      {{"develop", "4MIN.TNK", "MISSING.TNK"}, "MISSING.TNK: cannot be read"},
      {{"develop", "4MIN.TNK", "PARAMS.TNK"}, "PARAMS.TNK: "},
      {Series({"--contrast", "gamma", "--target", "5"}),
       "tonark: --target 5: the law never reaches gamma 5.000: it approaches 1.772"},
      {{"develop", "4MIN.TNK", "22MIN.TNK", "11MIN.TNK", "--contrast", "gamma", "--target", "5"},
       "tonark: --target 5: the law gives gamma 5.000 after 6.36e+06 s, outside the development "
       "times a memo holds (1 to 9999 s)"},
      {{"develop", "4MIN.TNK", "22MIN.TNK", "--target", "-0.2"},
       "tonark: --target -0.2: give the contrast wanted as a number above 0"},
      {{"develop", "4MIN.TNK", "22MIN.TNK", "--targets", "N=0.58,0"},
       "tonark: --targets N=0.58,0: \"0\" is not a contrast"},
      {{"develop", "4MIN.TNK", "22MIN.TNK", "--target", "0.7x"},
       "tonark: --target 0.7x: give the contrast wanted as a number"},
      {{"develop", "4MIN.TNK", "22MIN.TNK", "--targets", "N=0.5,N+1"},
       "tonark: --targets N=0.5,N+1: \"N+1\" is not a contrast"},
      {{"develop", "4MIN.TNK", "22MIN.TNK", "--targets", "=0.5"},
       "tonark: --targets =0.5: a target's name is up to 12"},
      {{"develop", "4MIN.TNK", "22MIN.TNK", "--targets", "0.5", "--target", "0.6"},
       "give --target G or --targets G1,G2,..., not both"},
      {{"develop", "4MIN.TNK", "22MIN.TNK", "--contrast", "gama"},
       "tonark: --contrast gama: give ci (the contrast index), gbar (G-bar), gamma"},
      {{"develop", "4MIN.TNK", "22MIN.TNK", "-o", "chart.hpgl"},
       "tonark: chart.hpgl: the chart is made as .pdf, .png or .svg"},
      {{"develop", "4MIN.TNK", "22MIN.TNK", "-o", "chart.pdf", "--look", "screen"},
       "tonark: chart.pdf: the plotter's look is made as .svg"},
      {{"develop", "4MIN.TNK", "22MIN.TNK", "--title", "a\x1b[2Jb"},
       "tonark: --title: give a title of at most 200 bytes without control characters"},
      {{"develop", "4MIN.TNK", "22MIN.TNK", "--title", "20 \xC2\xB0" "C", "-o", "chart.svg",
        "--look", "plotter"},
       "the chart's stroke font has no others"},
  };
  // Every refusal exits with status 1, names its cause on stderr and prints nothing on stdout.
  for (const Case& c : cases) {
    testing::ProgramRun run = Tonark(c.arguments);
    EXPECT_EQ(run.status, 1) << c.says;
    EXPECT_TRUE(Contains(run.err, c.says)) << c.says << "\n" << run.err;
    EXPECT_EQ(run.out, "") << c.says;
  }
}

// A law is fitted only to measured figures: with fewer than three
// development times that have the figure the command stops with status 2,
// naming the files without it and why.
TEST_F(Develop, FewerThanThreeTimesWithTheFigureStopWithTheReason) {
  // Too few development times with the figure give status 2, unlike the refusals' status 1.
  struct Case {
    std::vector<std::string> arguments;
    const char* says;
  } cases[] = {
      {{"develop", "4MIN.TNK", "4MIN3E.TNK"},
       "tonark: develop: the law is fitted only to measured figures and needs 3 development "
       "times or more with CI; 1 has it; develop strips for more times"},
      {{"develop", "4MIN.TNK", "22MIN.TNK", "--contrast", "gamma", "--target", "0.7"},
       "needs 3 development times or more with gamma; 2 have it"},
      {{"develop", "4MIN.TNK", "5_5MIN.TNK", "11MIN3E.TNK", "22MIN.TNK", "--contrast", "average"},
       "tonark: develop: the law is fitted only to measured figures and needs 3 development times "
       "or more with average gradient; 2 have it. average gradient is not computable for "
       "4MIN.TNK, 5_5MIN.TNK: the curve does not reach the upper reference density, 2.00 above "
       "the base, within its exposures; try --contrast ci, or lower reference densities in "
       "TONARK.DEF"},
  };
  // The count is of distinct development times, not files. 4MIN.TNK and 4MIN3E.TNK share 240 s, so
  // they give "1 has it". In the third case 11MIN3E.TNK and 22MIN.TNK have the average gradient
  // and 4MIN.TNK and 5_5MIN.TNK do not, hence 2.
  for (const Case& c : cases) {
    testing::ProgramRun run = Tonark(c.arguments);
    EXPECT_EQ(run.status, 2) << c.says;
    EXPECT_TRUE(Contains(run.err, c.says)) << c.says << "\n" << run.err;
    EXPECT_EQ(run.out, "") << c.says;
  }
}

// The tester's decision: CI by default, the N-2 to N+2 targets when none is
// given, each time with its range and the measured times around it; named
// targets of one's own; a target outside the measured times marked
// extrapolated with its range.
TEST_F(Develop, ContrastIndexTargetsOfTheZoneSystem) {
  // No options: the contrast defaults to CI and the targets to N-2 through N+2, at CI 0.40 to
  // 0.88.
  testing::ProgramRun text = DevelopSeries({});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_TRUE(Contains(text.out, "contrast: CI (the contrast index")) << text.out;
  EXPECT_TRUE(Contains(text.out, "Law of CI over the time: CI(t) = CI∞ (1 - exp(-t/τ))"))
      << text.out;
  for (const char* name : {"N-2, CI 0.400", "N-1, CI 0.500", "N, CI 0.580", "N+1, CI 0.700",
                           "N+2, CI 0.880"}) {
    EXPECT_TRUE(Contains(text.out, std::string("Time for ") + name + ": ")) << name << text.out;
  }
  testing::ProgramRun json = DevelopSeries({"--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  // The targets' times must rise with their contrasts, and the single "target" entry is the first
  // of the list.
  ExpectJson(json.out,
             "d['contrast'] == 'ci' and all(r['ci'] is not None and r['contrast'] == r['ci']"
             " and r['gbar'] is not None for r in d['series'])"
             " and [t['name'] for t in d['targets']] == ['N-2', 'N-1', 'N', 'N+1', 'N+2']"
             " and [t['contrast'] for t in d['targets']] == [0.4, 0.5, 0.58, 0.7, 0.88]"
             " and all(t['reached'] and t['measure'] == 'ci' for t in d['targets'])"
             " and all(a['seconds'] < b['seconds'] for a, b in zip(d['targets'], d['targets'][1:]))"
             " and all(t['extrapolated'] or t['between'][0] <= t['seconds'] <= t['between'][1]"
             "         for t in d['targets'])"
             " and all(t['low'] < t['seconds'] < t['high'] for t in d['targets'])"
             " and d['target'] == d['targets'][0]");

  // The same CI in the report of each strip.
  testing::ProgramRun fit = Tonark({"fit", "11MIN.TNK", "--json"});
  ASSERT_EQ(fit.status, 0) << fit.err;
  ExpectJson(fit.out, "abs(d['derived']['contrastIndex'] - 0.8017) < 0.0005"
                      " and abs(d['derived']['gBar'] - 0.7858) < 0.0005"
                      " and d['derived']['contrastIndex'] < d['derived']['maximumGradient']");

  // A target may be named ("soft", "N") or unnamed (2.0, name None). CI 0.3 falls before the
  // shortest time of 240 s and is extrapolated, and CI 2.0 is never reached.
  testing::ProgramRun own = DevelopSeries({"--targets", "soft=0.3,N=0.58,2.0", "--json"});
  ASSERT_EQ(own.status, 0) << own.err;
  ExpectJson(own.out,
             "[t['name'] for t in d['targets']] == ['soft', 'N', None]"
             " and d['targets'][0]['extrapolated'] and d['targets'][0]['between'] is None"
             " and d['targets'][0]['low'] is not None and d['targets'][0]['measuredAbove'] == 240"
             " and not d['targets'][1]['extrapolated']"
             " and not d['targets'][2]['reached'] and 'never reaches CI 2.000' in "
             "d['targets'][2]['reason']");
  // The same targets with spaces around the separators and the contrast written "CI" in capitals
  // are still accepted.
  testing::ProgramRun ownText =
      DevelopSeries({"--contrast", "CI", "--targets", "soft=0.3, N = 0.58, 2.0"});
  EXPECT_TRUE(Contains(ownText.out, "before the shortest measured time, 240 s: extrapolated"))
      << ownText.out;
  EXPECT_TRUE(Contains(ownText.out, "Time for CI 2.000: none; the law never reaches CI 2.000"))
      << ownText.out;
}

// Temperatures from the memo: in the JSON, and a warning when they differ.
TEST_F(Develop, TemperaturesOfTheMemo) {
  WithMemoLine("4MIN.TNK", "WARM.TNK", 3, "24.0");
  WithMemoLine("22MIN.TNK", "COOL.TNK", 3, "20.0");
  // Sorted by time, the data sets are WARM.TNK (240 s), 5_5MIN.TNK (330 s) and COOL.TNK (22 min).
  // The imported 5_5MIN.TNK gives no temperature, so it appears as None.
  testing::ProgramRun run = Tonark({"develop", "WARM.TNK", "COOL.TNK", "5_5MIN.TNK", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Differing temperatures only warn on stderr; the run still exits with status 0.
  EXPECT_EQ(run.err,
            "tonark: the data sets were developed at different temperatures (20.0 to 24.0 C); the "
            "law takes them as one series\n");
  // Three data sets minus the law's two parameters leave 1 degree of freedom.
  ExpectJson(run.out,
             "[r['temperature'] for r in d['series']] == [24.0, None, 20.0]"
             " and d['law']['degreesOfFreedom'] == 1");
}

}  // namespace
}  // namespace tonark
