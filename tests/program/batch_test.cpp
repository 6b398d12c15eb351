// tonark fit and tonark report, end to end on the samples and on measured
// film data.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "datadialog/data_file_io.h"
#include "format/sjis.h"
#include "program/program_run.h"
#include "dataset/settings_file.h"

namespace tonark {
namespace {

const std::filesystem::path kSamples = std::filesystem::path(TONARK_SOURCE_DIR) / "samples";
const std::filesystem::path kMeasured = std::filesystem::path(TONARK_TEST_DATA) / "DELTA100.TNK";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool IsAscii(const std::string& text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class Batch : public testing::ProgramFolder {
 protected:
  std::filesystem::path Write(const std::string& name, const DataSet& data) {
    EXPECT_TRUE(WriteDataFileAt(data, folder_ / name).ok());
    return folder_ / name;
  }

  // Checks the JSON with Python's own parser, then runs `check`, a Python
  // expression over the parsed object d.
  void ExpectJson(const std::string& json, const std::string& check) {
    std::ofstream(folder_ / "out.json", std::ios::binary) << json;
    testing::ProgramRun parse = testing::RunShell(
        "python3 -c " + testing::ShellQuote("import json,sys; d=json.load(open(sys.argv[1], encoding='utf-8')); "
                                            "sys.exit(0 if (" + check + ") else 3)") +
            " " + testing::ShellQuote((folder_ / "out.json").string()),
        folder_);
    EXPECT_EQ(parse.status, 0) << check << "\n" << parse.err << json;
  }
};

TEST_F(Batch, FitPrintsTheReportOfEveryMeasuredSample) {
  struct Case {
    std::filesystem::path file;
    int pairs;
  } cases[] = {{kSamples / "MEDICAL.TNK", 24}, {kSamples / "LOWCONT.TNK", 12},
               {kSamples / "WEDGE21.TNK", 21}, {kSamples / "REPEAT.TNK", 22},
               {kMeasured, 21}};
  for (const Case& c : cases) {
    testing::ProgramRun run = Tonark({"fit", c.file.string()});
    EXPECT_EQ(run.status, 0) << c.file << run.err;
    EXPECT_EQ(run.err, "") << c.file;
    std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.pairs + 28)) << c.file << run.out;
    EXPECT_EQ(lines[0], "     ファイル名 : " + c.file.filename().string());
    EXPECT_TRUE(Contains(lines[c.pairs + 25], "最大階調度(ガンマ) :")) << run.out;
  }
  // The medical film reaches beyond density 3.
  testing::ProgramRun medical = Tonark({"fit", (kSamples / "MEDICAL.TNK").string()});
  EXPECT_TRUE(Contains(medical.out, "最大写真濃度 DMAX :  3.")) << medical.out;
}

TEST_F(Batch, FitSavesTheFittedDataSetAndReportReadsIt) {
  std::filesystem::path input = folder_ / "IN.TNK";
  std::filesystem::copy_file(kMeasured, input);
  const std::string before = testing::SlurpFile(input);
  testing::ProgramRun fit = Tonark({"fit", "IN.TNK", "-o", "OUT.TNK"});
  ASSERT_EQ(fit.status, 0) << fit.err;
  EXPECT_EQ(testing::SlurpFile(input), before);

  DataSet saved;
  ASSERT_TRUE(ReadDataFileAt(saved, folder_ / "OUT.TNK").ok());
  EXPECT_EQ(saved.fitStatus, kFitConverged);
  EXPECT_TRUE(saved.ParametersComputed());
  EXPECT_EQ(saved.pointCount, 21);

  testing::ProgramRun report = Tonark({"report", "OUT.TNK"});
  ASSERT_EQ(report.status, 0) << report.err;
  std::vector<std::string> fitted = Lines(fit.out);
  std::vector<std::string> reported = Lines(report.out);
  ASSERT_EQ(reported.size(), fitted.size());
  // The parameters are stored with the six digits the report shows.
  for (std::size_t line = 21 + 18; line <= 21 + 23; ++line) {
    EXPECT_EQ(reported[line], fitted[line]);
  }
}

TEST_F(Batch, JsonIsValidAndCarriesParametersFiguresStatusAndTable) {
  testing::ProgramRun run = Tonark({"fit", (kSamples / "MEDICAL.TNK").string(), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  ExpectJson(run.out,
             "d['fitStatus'] == 0 and d['pointCount'] == 24 and len(d['table']) == 24 and "
             "d['memo'][1] == '医療用Ｘ線フィルム RX-M' and d['derived']['dmax'] > 3 and "
             "d['parameters']['amplitude'] > 0 and d['fit']['iterations'] > 0 and "
             "abs(d['table'][0]['residual'] - (d['table'][0]['measured'] - d['table'][0]['calculated'])) < 1e-12");

  // Quotes, backslashes, control bytes and broken Shift-JIS in the memo, and
  // a standard deviation that five pairs leave undefined.
  DataSet odd;
  ASSERT_TRUE(ReadDataFileAt(odd, kSamples / "MEDICAL.TNK").ok());
  odd.pointCount = 5;
  odd.memo[0].Assign("a\"b\\c\td");
  odd.memo[1].Assign("\x81");
  Write("ODD.TNK", odd);
  testing::ProgramRun report = Tonark({"report", "ODD.TNK", "--json"});
  ASSERT_EQ(report.status, 0) << report.err;
  ExpectJson(report.out,
             "d['memo'][0] == 'a\"b\\\\c\\td' and d['memo'][1] == '\\ufffd' and "
             "d['derived']['standardDeviation'] is None and 'fit' not in d and "
             "d['standardErrors']['sigma'] is None and "
             "all(v is None for v in d['standardErrors']['parameters'].values()) and "
             "all(v is None for v in d['standardErrors']['derived'].values())");
}

TEST_F(Batch, StandardErrorsInTheJsonAndAfterTheReport) {
  testing::ProgramRun json = Tonark({"fit", kMeasured.string(), "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  ExpectJson(json.out,
             "d['standardErrors']['degreesOfFreedom'] == 13 and "
             "abs(d['standardErrors']['sigma'] - d['derived']['standardDeviation']) < 1e-12 and "
             "all(v > 0 for v in d['standardErrors']['parameters'].values()) and "
             "0 < d['standardErrors']['derived']['maximumGradient'] < 0.1 and "
             "0 < d['standardErrors']['derived']['speedLogExposure'] < 0.1 and "
             "d['standardErrors']['derived']['dmin'] == d['standardErrors']['parameters']['dmin'] and "
             "abs(d['derived']['speedLogExposure'] + __import__('math').log10(d['derived']['sensitivity'])) < 1e-12");

  testing::ProgramRun plain = Tonark({"fit", kMeasured.string()});
  testing::ProgramRun with = Tonark({"fit", kMeasured.string(), "--uncertainty"});
  ASSERT_EQ(with.status, 0) << with.err;
  // The report stands as it is; the block follows it.
  ASSERT_TRUE(with.out.starts_with(plain.out));
  const std::vector<std::string> block = Lines(with.out.substr(plain.out.size()));
  ASSERT_EQ(block.size(), 17u) << with.out;
  EXPECT_TRUE(Contains(block[1], "標準誤差  σ =")) << block[1];
  EXPECT_TRUE(Contains(block[1], "自由度 = 13")) << block[1];
  EXPECT_TRUE(block[3].starts_with("               振幅 A :  4.")) << block[3];
  EXPECT_TRUE(Contains(block[15], "最大階調度(ガンマ) :")) << block[15];
  EXPECT_TRUE(Contains(block[15], "±")) << block[15];
  EXPECT_FALSE(Contains(block[15], "*")) << block[15];
  // This negative never reaches 2.0 above the fog: no average gradient, and
  // so no error of it.
  EXPECT_TRUE(Contains(block[14], "平均階調度 : ************ ± **********")) << block[14];
}

TEST_F(Batch, AFailedFitSaysWhyAndWritesNothing) {
  DataSet falling;
  for (int i = 0; i < 12; ++i) {
    falling.exposures[static_cast<std::size_t>(i)] = 1.0 + i;
    falling.densities[static_cast<std::size_t>(i)] = 3.0 - 0.2 * i;
  }
  falling.pointCount = 12;
  Write("FALLING.TNK", falling);
  DataSet eight = falling;
  eight.pointCount = 8;
  Write("EIGHT.TNK", eight);
  DataSet zero = falling;
  for (int i = 0; i < 12; ++i) zero.densities[static_cast<std::size_t>(i)] = 0.2 * i;
  Write("ZERO.TNK", zero);
  DataSet repeated = zero;
  for (int i = 0; i < 12; ++i) repeated.exposures[static_cast<std::size_t>(i)] = 1.0 + i / 2;
  repeated.densities[0] = 0.05;
  Write("REPEATED.TNK", repeated);
  DataSet line = zero;  // a straight line in log exposure: no toe, no shoulder
  for (int i = 0; i < 12; ++i) {
    line.exposures[static_cast<std::size_t>(i)] = std::pow(2.0, i);
    line.densities[static_cast<std::size_t>(i)] = 0.1 + 0.125 * i;
  }
  Write("LINE.TNK", line);
  std::ofstream(folder_ / "OLD.TNK") << "keep";

  // The outcome and its reason, in English as every batch message.
  struct Case {
    const char* file;
    const char* message;
  } cases[] = {
      {"FALLING.TNK",
       "FALLING.TNK: the fit failed: no start values: the density does not rise with the "
       "exposure\n"},
      {"ZERO.TNK", "the fit failed: no start values: a density is 0 or below"},
      {"REPEATED.TNK", "the fit failed: no start values: fewer than nine different exposures"},
      {"LINE.TNK", "the fit failed: a gradation factor C fell to 0 or below"},
      {"EIGHT.TNK", "EIGHT.TNK: too few pairs to fit: 9 or more are needed\n"}};
  for (const Case& c : cases) {
    testing::ProgramRun run = Tonark({"fit", c.file, "-o", "OLD.TNK"});
    EXPECT_EQ(run.status, 2) << c.file;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
    EXPECT_TRUE(IsAscii(run.err)) << run.err;
    EXPECT_EQ(testing::SlurpFile(folder_ / "OLD.TNK"), "keep");
  }
}

TEST_F(Batch, BadInputGetsAMessageAndAFailingStatus) {
  std::ofstream(folder_ / "TEXT.TNK") << "just some text\n";
  std::filesystem::copy_file(kMeasured, folder_ / "PLAIN.TNK");  // no parameters yet
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"fit", "MISSING.TNK"}, "MISSING.TNK: cannot be read"},
      {{"report", "home"}, "home: cannot be read"},  // a folder
      {{"fit", "TEXT.TNK"}, "TEXT.TNK: is not a TONARK data file ("},
      {{"report", "PLAIN.TNK"},
       "PLAIN.TNK: holds no computed parameters, so there is nothing to report"},
      {{"report", (kSamples / "PARAMS.TNK").string(), "--json"},
       "PARAMS.TNK: holds parameters only, no measured pairs, so there is nothing to report"},
      {{"fit", "PLAIN.TNK", "-o", "NO/SUCH/OUT.TNK"}, "cannot be written"},
  };
  for (const Case& c : cases) {
    testing::ProgramRun run = Tonark(c.arguments);
    EXPECT_EQ(run.status, 1) << c.arguments[1];
    EXPECT_EQ(run.out, "") << c.arguments[1];
    EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
    // Batch messages are English; only a report body is Japanese.
    EXPECT_TRUE(IsAscii(run.err)) << run.err;
  }
}

// A pair that the table would refuse is refused by every command that reads
// the file, naming its record; nothing is printed or written.
TEST_F(Batch, UnusablePairsAreRefusedNamingTheRecord) {
  DataSet fitted;
  ASSERT_TRUE(ReadDataFileAt(fitted, kSamples / "MEDICAL.TNK").ok());
  struct Case {
    int pair;  // 1-based
    double exposure;
    double density;
    const char* message;
  } cases[] = {
      {3, -1.0, 0.5, "record 4 (pair 3): the exposure -1 cannot be used"},
      {1, 0.0, 0.5, "record 2 (pair 1): the exposure 0 cannot be used"},  // a blank pair
      {24, 2.0e9, 0.5, "record 25 (pair 24): the exposure 2e+09 cannot be used"},
      {10, 1.0, 6.5, "record 11 (pair 10): the density 6.5 cannot be used"},
      {5, 1.0, -0.1, "record 6 (pair 5): the density -0.1 cannot be used"},
  };
  for (const Case& c : cases) {
    DataSet bad = fitted;
    bad.exposures[static_cast<std::size_t>(c.pair - 1)] = c.exposure;
    bad.densities[static_cast<std::size_t>(c.pair - 1)] = c.density;
    Write("BAD.TNK", bad);
    for (const char* command : {"fit", "report", "export"}) {
      std::vector<std::string> arguments = {command, "BAD.TNK"};
      if (std::string(command) == "export") arguments.push_back("--csv");
      testing::ProgramRun run = Tonark(arguments);
      EXPECT_EQ(run.status, 1) << command << " " << c.message;
      EXPECT_EQ(run.out, "") << command;
      EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
    }
  }
  // Beyond the pair count a slot may hold anything.
  DataSet shorter = fitted;
  shorter.pointCount = 20;
  shorter.exposures[22] = -5.0;
  Write("SHORT.TNK", shorter);
  EXPECT_EQ(Tonark({"report", "SHORT.TNK"}).status, 0);
}

// A memo can hold any byte; the report on a terminal shows control bytes as
// \xHH and never sends them.
TEST_F(Batch, ControlBytesOfTheMemoAreShownNotSent) {
  DataSet crafted;
  ASSERT_TRUE(ReadDataFileAt(crafted, kSamples / "MEDICAL.TNK").ok());
  crafted.memo[0].Assign("\x1b[2J\x1b[H\x07" "clear");
  Write("CRAFTED.TNK", crafted);
  testing::ProgramRun run = Tonark({"report", "CRAFTED.TNK"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "\\x1B[2J\\x1B[H\\x07clear")) << run.out;
  for (char c : run.out) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(byte >= 0x20 || c == '\n') << "byte " << int(byte);
    if (byte < 0x20 && c != '\n') break;
  }
}

TEST_F(Batch, ReferenceDensitiesComeFromTheSettingsFileInTheHome) {
  const std::string sample = (kSamples / "REPEAT.TNK").string();
  testing::ProgramRun defaults = Tonark({"report", sample, "--json"});
  ExpectJson(defaults.out, "d['referenceDensities']['sensitivityDensity'] == 1.0");

  SettingsRecord settings;
  settings.sensitivityDensity = 0.5;
  settings.averageGradientDensity1 = 1.5;
  std::ofstream(folder_ / "home" / "TONARK.DEF", std::ios::binary) << FormatSettingsFile(settings);
  testing::ProgramRun changed = Tonark({"report", sample, "--json"});
  ExpectJson(changed.out,
             "d['referenceDensities']['sensitivityDensity'] == 0.5 and "
             "d['referenceDensities']['averageGradientDensity1'] == 1.5");
}

}  // namespace
}  // namespace tonark

namespace tonark {
namespace {

// Batch commands and headless runs never load the window's libraries: SDL
// is not among the program's linked libraries at all, it is loaded when a
// window opens.
TEST_F(Batch, TheProgramIsNotLinkedWithSdl) {
  const testing::ProgramRun run =
      testing::RunShell("ldd " + testing::ShellQuote(TONARK_BINARY), folder_);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("libc.so"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("libSDL"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace tonark

namespace tonark {
namespace {

// Several files in one command: JSON Lines in the order given, one file's
// failure said for that file while the others go on, and an exit status
// that says whether any failed (bad input before a failed fit).
TEST_F(Batch, SeveralFilesGoOnPastAFailureAndSayWhetherAnyFailed) {
  DataSet shortSet;
  ASSERT_TRUE(ReadDataFileAt(shortSet, kSamples / "MEDICAL.TNK").ok());
  shortSet.pointCount = 5;  // too few pairs: the fit fails
  shortSet.parameters = ModelParameters{};
  Write("SHORT.TNK", shortSet);
  const std::string medical = (kSamples / "MEDICAL.TNK").string();
  const std::string wedge = (kSamples / "WEDGE21.TNK").string();

  testing::ProgramRun fits = Tonark({"fit", medical, "SHORT.TNK", wedge, "--json"});
  EXPECT_EQ(fits.status, 2);
  const std::vector<std::string> lines = Lines(fits.out);
  ASSERT_EQ(lines.size(), 2u) << fits.out;
  ExpectJson(lines[0], "d['file'].endswith('MEDICAL.TNK') and d['pointCount'] == 24");
  ExpectJson(lines[1], "d['file'].endswith('WEDGE21.TNK') and d['fit']['iterations'] > 0");
  EXPECT_TRUE(Contains(fits.err, "SHORT.TNK: ")) << fits.err;
  EXPECT_FALSE(Contains(fits.err, "MEDICAL")) << fits.err;

  testing::ProgramRun mixed = Tonark({"fit", "SHORT.TNK", "MISSING.TNK", medical, "--json"});
  EXPECT_EQ(mixed.status, 1);  // bad input wins over a failed fit
  EXPECT_EQ(Lines(mixed.out).size(), 1u);
  EXPECT_TRUE(Contains(mixed.err, "MISSING.TNK: cannot be read")) << mixed.err;

  // Text reports one after the other, a blank line apart; the same report
  // as each file alone.
  testing::ProgramRun both = Tonark({"fit", medical, wedge});
  EXPECT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(both.out, Tonark({"fit", medical}).out + "\n" + Tonark({"fit", wedge}).out);

  // -o with several files names a folder; each fitted file goes there.
  std::filesystem::create_directory(folder_ / "fitted");
  testing::ProgramRun saved = Tonark({"fit", medical, wedge, "-o", "fitted"});
  EXPECT_EQ(saved.status, 0) << saved.err;
  DataSet reread;
  EXPECT_TRUE(ReadDataFileAt(reread, folder_ / "fitted" / "WEDGE21.TNK").ok());
  EXPECT_TRUE(reread.parameters.Computed());
  testing::ProgramRun notFolder = Tonark({"fit", medical, wedge, "-o", "OUT.TNK"});
  EXPECT_EQ(notFolder.status, 1);
  EXPECT_TRUE(Contains(notFolder.err, "OUT.TNK: is not a folder")) << notFolder.err;
  EXPECT_EQ(notFolder.out, "");

  testing::ProgramRun tables = Tonark({"export", "fitted/MEDICAL.TNK", "fitted/WEDGE21.TNK", "--csv"});
  EXPECT_EQ(tables.status, 0) << tables.err;
  EXPECT_TRUE(tables.out.starts_with("# fitted/MEDICAL.TNK\nexposure,")) << tables.out;
  EXPECT_TRUE(Contains(tables.out, "\n\n# fitted/WEDGE21.TNK\nexposure,")) << tables.out;
  testing::ProgramRun files = Tonark({"export", "fitted/MEDICAL.TNK", "fitted/WEDGE21.TNK", "--csv", "-o", "fitted"});
  EXPECT_EQ(files.status, 0) << files.err;
  EXPECT_TRUE(std::filesystem::exists(folder_ / "fitted" / "WEDGE21.csv"));

  testing::ProgramRun reports = Tonark({"report", "fitted/MEDICAL.TNK", "SHORT.TNK", "--json"});
  EXPECT_EQ(reports.status, 1);  // SHORT.TNK carries no parameters
  EXPECT_EQ(Lines(reports.out).size(), 1u);
}

}  // namespace
}  // namespace tonark
