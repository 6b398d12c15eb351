// tonark import and tonark export --csv, end to end on the measured film
// table.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "datadialog/data_file_io.h"
#include "model/characteristic_model.h"
#include "model/film_curves.h"
#include "program/program_run.h"

namespace tonark {
namespace {

const std::filesystem::path kTable = std::filesystem::path(TONARK_TEST_DATA) / "delta100-ddx-2017.csv";
const char* const kNames[] = {"4MIN.TNK",   "4MIN3E.TNK",   "5_5MIN.TNK",  "5_5MIN3E.TNK",
                              "7_5MIN.TNK", "7_5MIN3E.TNK", "11MIN.TNK",   "11MIN3E.TNK",
                              "17MIN.TNK",  "17MIN3E.TNK",  "22MIN.TNK",   "22MIN3E.TNK"};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ImportExport : public testing::ProgramFolder {
 protected:
  // The report without its header, which names the file and the memo.
  std::vector<std::string> FittedReport(const std::string& file) {
    testing::ProgramRun run = Tonark({"fit", file});
    EXPECT_EQ(run.status, 0) << file << run.err;
    std::vector<std::string> lines = Lines(run.out);
    if (lines.size() > 8) lines.erase(lines.begin(), lines.begin() + 8);
    return lines;
  }
};

// Every curve of the table becomes a data file whose pairs are the table's
// (to the six digits a data file keeps) and whose fit is the fit of the same
// pairs typed into a data file by hand.
TEST_F(ImportExport, TheMeasuredTableGivesTwelveFilesThatFitAsTheirPairs) {
  std::filesystem::create_directory(folder_ / "out");
  testing::ProgramRun run = Tonark({"import", kTable.string(), "-o", "out"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Lines(run.out).size(), 12U) << run.out;

  const auto films = testing::ReadFilmCurves(kTable.string());
  ASSERT_EQ(films.size(), 12U);
  for (std::size_t k = 0; k < films.size(); ++k) {
    const std::filesystem::path file = folder_ / "out" / kNames[k];
    DataSet imported;
    ASSERT_TRUE(ReadDataFileAt(imported, file).ok()) << file;
    const testing::Curve& curve = films[k].curve;
    ASSERT_EQ(imported.pointCount, curve.pointCount) << file;
    for (int i = 0; i < curve.pointCount; ++i) {
      const auto j = static_cast<std::size_t>(i);
      EXPECT_NEAR(imported.exposures[j], curve.exposures[j], 5e-6 * curve.exposures[j]) << file;
      EXPECT_EQ(imported.densities[j], curve.densities[j]) << file;
    }
    EXPECT_EQ(imported.fogDensity, films[k].fogDensity);

    DataSet byHand;
    byHand.exposures = curve.exposures;
    byHand.densities = curve.densities;
    byHand.pointCount = curve.pointCount;
    byHand.fogDensity = films[k].fogDensity;
    ASSERT_TRUE(WriteDataFileAt(byHand, folder_ / "HAND.TNK").ok());
    const std::vector<std::string> fitted = FittedReport((folder_ / "out" / kNames[k]).string());
    EXPECT_GE(fitted.size(), 21U + 20U) << file;
    EXPECT_EQ(fitted, FittedReport("HAND.TNK")) << file;
  }
}

TEST_F(ImportExport, ExistingFilesAreKeptUnlessForced) {
  const std::string table = "He,4 min,5.5 min\n0,0.1,0.2\n0.15,0.3,0.4\n";
  std::ofstream(folder_ / "t.csv") << table;
  std::ofstream(folder_ / "5_5min.tnk") << "keep";
  testing::ProgramRun refused = Tonark({"import", "t.csv"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("5_5min.tnk: exists; nothing was written"), std::string::npos)
      << refused.err;
  EXPECT_FALSE(std::filesystem::exists(folder_ / "4MIN.TNK"));
  EXPECT_EQ(testing::SlurpFile(folder_ / "5_5min.tnk"), "keep");

  testing::ProgramRun forced = Tonark({"import", "t.csv", "--force"});
  ASSERT_EQ(forced.status, 0) << forced.err;
  DataSet replaced;
  ASSERT_TRUE(ReadDataFileAt(replaced, folder_ / "5_5min.tnk").ok());
  EXPECT_EQ(replaced.pointCount, 2);
  EXPECT_EQ(replaced.memo[4].trimmed(), " 330");
  EXPECT_FALSE(std::filesystem::exists(folder_ / "5_5MIN.TNK"));  // replaced under its own name
  EXPECT_TRUE(std::filesystem::exists(folder_ / "4MIN.TNK"));
}

// With --force the old set is replaced as a whole or not at all: a file that
// cannot be replaced (read-only) stops the import before any file changes,
// and no hidden file stays behind.
TEST_F(ImportExport, AForcedImportReplacesAllOrNothing) {
  std::ofstream(folder_ / "t.csv") << "He,4 min,5.5 min\n0,0.1,0.2\n0.15,0.3,0.4\n";
  std::ofstream(folder_ / "4MIN.TNK") << "old 4";
  std::ofstream(folder_ / "5_5MIN.TNK") << "old 5.5";
  std::filesystem::permissions(folder_ / "5_5MIN.TNK", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read);
  testing::ProgramRun run = Tonark({"import", "t.csv", "--force"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("5_5MIN.TNK: cannot be written; nothing was written"), std::string::npos)
      << run.err;
  EXPECT_EQ(testing::SlurpFile(folder_ / "4MIN.TNK"), "old 4");
  EXPECT_EQ(testing::SlurpFile(folder_ / "5_5MIN.TNK"), "old 5.5");
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".tonark-")) << entry.path();
  }
}

// A table's bytes never reach the terminal raw; a header without a readable
// time is named in a warning.
TEST_F(ImportExport, ControlBytesAreShownEscapedAndUnreadableTimesWarned) {
  std::ofstream(folder_ / "t.csv", std::ios::binary)
      << "He,\x1b]0;owned\x07 6 min 30,6:30\n0,0.1,0.2\n0.15,0.3,0.4\n";
  testing::ProgramRun run = Tonark({"import", "t.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("\\x1B]0;owned\\x07 6 min 30 (2 pairs)"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("warning"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("\"\\x1B]0;owned\\x07 6 min 30\" names no development time"),
            std::string::npos)
      << run.err;
  std::ofstream(folder_ / "bad.csv", std::ios::binary) << "He,A\n0,0.1\x1b[2J\n";
  testing::ProgramRun bad = Tonark({"import", "bad.csv"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err.find('\x1b'), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("\"0.1\\x1B[2J\""), std::string::npos) << bad.err;
}

// The measured table with its second exposures merged: six curves of 42
// pairs, and tonark develop counts six development times.
TEST_F(ImportExport, MergedStripsAreOneCurveEach) {
  // The output folder is made when it does not exist.
  testing::ProgramRun run =
      Tonark({"import", kTable.string(), "-o", "out", "--merge-offset", "0.40"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Lines(run.out).size(), 6U) << run.out;
  std::vector<std::string> files = {"develop"};
  for (const char* name : {"4MIN.TNK", "5_5MIN.TNK", "7_5MIN.TNK", "11MIN.TNK", "17MIN.TNK",
                           "22MIN.TNK"}) {
    DataSet merged;
    ASSERT_TRUE(ReadDataFileAt(merged, folder_ / "out" / name).ok()) << name;
    EXPECT_EQ(merged.pointCount, 42) << name;
    files.push_back("out/" + std::string(name));
  }
  testing::ProgramRun develop = Tonark(files);
  ASSERT_EQ(develop.status, 0) << develop.err;
  EXPECT_NE(develop.out.find("Development series: 6 data sets"), std::string::npos) << develop.out;
  EXPECT_NE(develop.out.find("(4 degrees of freedom)"), std::string::npos) << develop.out;

  EXPECT_EQ(Tonark({"import", kTable.string(), "--merge-offset", "x"}).status, 1);
  std::ofstream(folder_ / "odd.csv") << "He,4 min,4 min 3e,5 min\n0,0.1,0.2,0.3\n";
  testing::ProgramRun odd = Tonark({"import", "odd.csv", "--merge-offset", "0.4"});
  EXPECT_EQ(odd.status, 1);
  EXPECT_NE(odd.err.find("\"5 min\" has no partner"), std::string::npos) << odd.err;
  EXPECT_FALSE(std::filesystem::exists(folder_ / "4MIN.TNK"));
}

TEST_F(ImportExport, ABadTableNamesItsLineAndWritesNothing) {
  std::ofstream(folder_ / "bad.csv") << "He,A,B\n0,0.1,0.2\n0.15,0.3\n";
  testing::ProgramRun run = Tonark({"import", "bad.csv"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("bad.csv: line 3: 2 cells where the header has 3; nothing was written"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(folder_ / "A.TNK"));
  EXPECT_EQ(Tonark({"import", "missing.csv"}).status, 1);
  EXPECT_EQ(Tonark({"import", "bad.csv", "-o", "nofolder"}).status, 1);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "nofolder"));
  std::ofstream(folder_ / "good.csv") << "He,A\n0,0.1\n";
  testing::ProgramRun deep = Tonark({"import", "good.csv", "-o", "no/folder"});
  EXPECT_EQ(deep.status, 1);
  EXPECT_NE(deep.err.find("no/folder: is not a folder (nor can it be made)"), std::string::npos)
      << deep.err;
  EXPECT_FALSE(std::filesystem::exists(folder_ / "no"));
}

// The export of a fitted file: its pairs with the model's densities and
// residuals, then its parameters and figures. The curve "11 min" is fitted
// by the second chance, which the report and the JSON name.
TEST_F(ImportExport, ExportGivesPairsModelResidualsAndFigures) {
  std::ofstream(folder_ / "t.csv") << testing::SlurpFile(kTable);
  ASSERT_EQ(Tonark({"import", "t.csv"}).status, 0);
  testing::ProgramRun fit = Tonark({"fit", "11MIN.TNK", "-o", "FITTED.TNK"});
  ASSERT_EQ(fit.status, 0) << fit.err;
  EXPECT_NE(fit.out.find("計算方法 : 信頼領域LM法(再計算)"), std::string::npos) << fit.out;
  testing::ProgramRun json = Tonark({"fit", "11MIN.TNK", "--json"});
  EXPECT_NE(json.out.find("\"method\": \"trust-region-lm\""), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"fitStatus\": 0"), std::string::npos);

  testing::ProgramRun run = Tonark({"export", "FITTED.TNK", "--csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 1U + 21U + 1U + 1U + 18U) << run.out;
  EXPECT_EQ(lines[0], "exposure,log exposure,density,model density,residual");
  DataSet fitted;
  ASSERT_TRUE(ReadDataFileAt(fitted, folder_ / "FITTED.TNK").ok());
  for (std::size_t i = 0; i < 21; ++i) {
    double e = 0, logE = 0, d = 0, model = 0, residual = 0;
    char comma = 0;
    std::stringstream row(lines[i + 1]);
    row >> e >> comma >> logE >> comma >> d >> comma >> model >> comma >> residual;
    EXPECT_EQ(e, fitted.exposures[i]);
    EXPECT_EQ(d, fitted.densities[i]);
    // Computed values keep the six significant digits of the data file.
    const double exact = ModelDensity(e, fitted.parameters);
    EXPECT_NEAR(model, exact, 5e-6 * std::fabs(exact));
    EXPECT_NEAR(logE, std::log10(e), 5e-6 * std::fabs(std::log10(e)) + 1e-12);
    EXPECT_NEAR(residual, d - exact, 5e-6 * std::fabs(d - exact) + 1e-12);
  }
  EXPECT_EQ(lines[22], "");
  EXPECT_EQ(lines[23], "name,value");
  EXPECT_EQ(lines[24].rfind("amplitude,", 0), 0U);
  EXPECT_NE(run.out.find("\nfit status,0\n"), std::string::npos);

  ASSERT_EQ(Tonark({"export", "FITTED.TNK", "--csv", "-o", "fitted.csv"}).status, 0);
  EXPECT_EQ(testing::SlurpFile(folder_ / "fitted.csv"), run.out);
  EXPECT_EQ(Tonark({"export", "FITTED.TNK"}).status, 2);  // --csv is the only form
}

// Each number to the precision it carries, and an uncomputable figure as an
// empty cell. One row per data file: the lines the export must hold.
TEST_F(ImportExport, ExportWritesThePrecisionEachNumberCarries) {
  DataSet typedLog;  // log E 0.15 typed: the exposure 10^0.15 stored as 1.41254
  typedLog.pointCount = 2;
  typedLog.exposures[0] = std::pow(10.0, 0.15);
  typedLog.exposures[1] = 2.82843;
  typedLog.densities[0] = 0.09;
  typedLog.densities[1] = 0.13;
  ASSERT_TRUE(WriteDataFileAt(typedLog, folder_ / "TYPED.TNK").ok());
  const std::filesystem::path samples = std::filesystem::path(TONARK_SOURCE_DIR) / "samples";
  struct Case {
    std::string file;
    std::vector<std::string> lines;
  } cases[] = {
      {"TYPED.TNK", {"1.41254,0.150001,0.09,,", "2.82843,0.451545,0.13,,"}},
      // Densities up to 1.3: the average gradient between 0.25 and 2.0 above
      // the base cannot be computed (the report shows asterisks there).
      {(samples / "LOWCONT.TNK").string(),
       {"2,0.30103,0.11,", "fog density,0.08", "average gradient,", "fit status,0"}},
  };
  for (const Case& c : cases) {
    const testing::ProgramRun run = Tonark({"export", c.file, "--csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    for (const std::string& expected : c.lines) {
      bool found = false;
      for (const std::string& line : lines) found = found || line.rfind(expected, 0) == 0;
      EXPECT_TRUE(found) << c.file << ": no line begins with " << expected << "\n" << run.out;
    }
    for (const std::string& line : lines) {
      // No noise digits: at most six significant digits in any cell.
      std::stringstream cells(line);
      for (std::string cell; std::getline(cells, cell, ',');) {
        int digits = 0;
        bool leading = true;
        for (char ch : cell.substr(0, cell.find_first_of("eE"))) {
          if (ch < '0' || ch > '9') continue;
          if (ch == '0' && leading) continue;
          leading = false;
          ++digits;
        }
        EXPECT_LE(digits, 6) << c.file << ": " << line;
      }
    }
  }
  const testing::ProgramRun low = Tonark({"export", (samples / "LOWCONT.TNK").string(), "--csv"});
  EXPECT_NE(low.out.find("\naverage gradient,\n"), std::string::npos) << low.out;
}

}  // namespace
}  // namespace tonark
