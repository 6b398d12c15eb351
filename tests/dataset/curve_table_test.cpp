/*
 * Exercises the reader that turns a delimited table, one exposure column followed by density
 * columns, into one data set per density column, along with the helpers it uses for file names and
 * development times and the writer that turns a data set back into a table. Each ReadCurveTable
 * call returns a CurveTable whose ok(), error, line, warnings and curves the tests inspect, and a
 * refused table never carries curves. An optional merge offset joins neighbouring columns of the
 * same time into one curve. CurveTableOfDataSet is checked on the way back, from a data set and
 * its derived figures to text.
 */
#include "dataset/curve_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <fstream>
#include <sstream>

#include "format/edit_descriptor.h"
#include "format/text.h"

namespace tonark {
namespace {

// Reads the file as raw bytes, so its line endings and any leading bytes reach the reader exactly
// as stored.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ReadCurveTable, TheMeasuredFilmTableGivesTwelveDataSets) {
  const std::string text = Slurp(TONARK_TEST_DATA "/delta100-ddx-2017.csv");
  const CurveTable table = ReadCurveTable(text, "delta100-ddx-2017.csv");
  ASSERT_TRUE(table.ok()) << table.error;
  ASSERT_EQ(table.curves.size(), 12U);
  const char* names[] = {"4MIN.TNK",    "4MIN3E.TNK",   "5_5MIN.TNK",   "5_5MIN3E.TNK",
                         "7_5MIN.TNK",  "7_5MIN3E.TNK", "11MIN.TNK",    "11MIN3E.TNK",
                         "17MIN.TNK",   "17MIN3E.TNK",  "22MIN.TNK",    "22MIN3E.TNK"};
  // Each 3E column shares the time of the column before it: 4 min is 240 s, and 5.5 min is 5.5 ×
  // 60 = 330 s.
  const int seconds[] = {240, 240, 330, 330, 450, 450, 660, 660, 1020, 1020, 1320, 1320};
  for (std::size_t k = 0; k < 12; ++k) {
    const ImportedCurve& curve = table.curves[k];
    EXPECT_EQ(curve.fileName, names[k]);
    EXPECT_EQ(curve.data.fileName.view(), PadText(names[k], 12));
    EXPECT_EQ(curve.data.pointCount, 21);
    EXPECT_FALSE(curve.data.ParametersComputed());
    EXPECT_EQ(curve.data.fogDensity, curve.data.densities[0]);
    EXPECT_EQ(curve.data.memo[4].view(), PadText(WriteInteger(seconds[k], 4), 40));
    EXPECT_EQ(curve.data.memo[6].trimmed(), curve.header + " (delta100-ddx-2017.csv)");
  }
  // "11 min": step 10 is He 1.35, density 0.59.
  const DataSet& eleven = table.curves[6].data;
  EXPECT_EQ(table.curves[6].header, "11 min");
  EXPECT_EQ(eleven.exposures[0], 1.0);
  // The table gives log exposures, and they are stored as relative exposures 10^logE: step 1 at
  // log 0 becomes 1.0, and He 1.35 becomes 10^1.35.
  EXPECT_EQ(eleven.exposures[9], std::pow(10.0, 1.35));
  EXPECT_EQ(eleven.densities[9], 0.59);
  EXPECT_EQ(eleven.fogDensity, 0.11);
}

TEST(ReadCurveTable, RelativeExposuresSeparatorsQuotesAndGaps) {
  // A header of "Relative exposure" makes the reader take the first column as plain exposures, not
  // logs. The text also has three leading bytes, a comment line, semicolon separators, a quoted
  // header holding a semicolon, a quoted number and a blank line.
  const CurveTable table = ReadCurveTable(
      "\xEF\xBB\xBF# step tablet\r\n\"Relative exposure\";\"A; first\";B\r\n"
      "4;0.5;0.6\r\n\r\n1;0.1;\r\n2;\"0.3\";0.4\r\n",
      "x.csv");
  ASSERT_TRUE(table.ok()) << table.error;
  ASSERT_EQ(table.curves.size(), 2U);
  const DataSet& a = table.curves[0].data;
  EXPECT_EQ(table.curves[0].header, "A; first");
  // The header "A; first" gives AFIRST: the semicolon and the blank are dropped and the letters
  // are upper-cased.
  EXPECT_EQ(table.curves[0].fileName, "AFIRST.TNK");
  ASSERT_EQ(a.pointCount, 3);
  // Sorted by exposure; fog is the first density after sorting.
  EXPECT_EQ(a.exposures[0], 1.0);
  EXPECT_EQ(a.exposures[2], 4.0);
  EXPECT_EQ(a.densities[0], 0.1);
  // Fog is the density at the smallest exposure (0.1 at 1), not the first row of the file (0.5 at
  // 4).
  EXPECT_EQ(a.fogDensity, 0.1);
  // No reading of B at exposure 1.
  const DataSet& b = table.curves[1].data;
  ASSERT_EQ(b.pointCount, 2);
  EXPECT_EQ(b.exposures[0], 2.0);
  // B's empty cell in the exposure-1 row leaves B with two points, so its fog is 0.4, the reading
  // at exposure 2.
  EXPECT_EQ(b.fogDensity, 0.4);
  EXPECT_EQ(b.memo[4].trimmed(), "");  // no time in the header
}

TEST(ReadCurveTable, BadTablesAreRefusedNamingTheLine) {
  std::string fiftyOne = "logE,D\n";
  for (int i = 0; i < 51; ++i) fiftyOne += std::to_string(0.1 * i) + ",0.5\n";
  struct Case {
    const char* name;
    std::string text;
    int line;
    const char* says;
  } cases[] = {
      {"empty", "", 0, "empty"},
      {"one column", "logE\n0\n1\n", 1, "no density column"},
      {"header only", "logE,D\n", 1, "no rows"},
      {"ragged row", "logE,D,E\n0,0.1,0.2\n0.15,0.2\n", 3, "2 cells where the header has 3"},
      {"text exposure", "logE,D\n0,0.1\nabc,0.2\n", 3, "\"abc\" is not a number"},
      {"text density", "logE,D\n0,0.1\n0.15,0.2x\n", 3, "\"0.2x\" of \"D\" is not a number"},
      {"density above 6", "logE,D\n0,0.1\n0.15,6.5\n", 3, "out of range (0 to 6)"},
      {"negative density", "logE,D\n0,-0.1\n", 2, "out of range (0 to 6)"},
      {"log exposure beyond 9", "logE,D\n9.5,0.1\n", 2, "out of range (-9 to 9)"},
      {"relative exposure 0", "E,D\n0,0.1\n", 2, "out of range (1E-9 to 1E9"},
      {"relative exposure below a data file's", "E,D\n1e-20,0.1\n", 2, "out of range (1E-9"},
      {"relative exposure subnormal", "E,D\n5e-324,0.1\n", 2, "out of range (1E-9"},
      {"more than 50 rows", fiftyOne, 52, "more than 50 rows"},
      {"a column without readings", "logE,D,F\n0,0.1,\n1,0.2,\n", 1, "\"F\" has no reading"},
  };
  for (const Case& c : cases) {
    const CurveTable table = ReadCurveTable(c.text, "t.csv");
    EXPECT_FALSE(table.ok()) << c.name;
    EXPECT_TRUE(table.curves.empty()) << c.name;
    EXPECT_EQ(table.line, c.line) << c.name << ": " << table.error;
    EXPECT_NE(table.error.find(c.says), std::string::npos) << c.name << ": " << table.error;
  }
}

// Names keep at most eight characters before .TNK. A clash, compared after upper-casing, takes ~1,
// ~2 on the first six characters. A header with nothing usable becomes CURVE plus its 1-based
// position, so the kanji header (fourth) is CURVE4 and the empty one (fifth) is CURVE5. "con" gets
// an underscore, and a hyphen or dot becomes an underscore: "11-min-3e" is cut to 11_MIN_3.
TEST(CurveFileNames, EightThreeUniqueAndNeverReserved) {
  const std::vector<std::string> names = CurveFileNames(
      {"11 min 3e", "11 min 3e", "11-min-3e", "現像", "", "con", "Very long header name",
       "very long header name", "very long header name", "a.b"});
  const std::vector<std::string> expected = {
      "11MIN3E.TNK", "11MIN3~1.TNK", "11_MIN_3.TNK", "CURVE4.TNK",  "CURVE5.TNK",
      "CON_.TNK",    "VERYLONG.TNK", "VERYLO~1.TNK", "VERYLO~2.TNK", "A_B.TNK"};
  EXPECT_EQ(names, expected);
}

// Returns seconds, or -1 when no time is read. "2.25 minutes" is 2.25 × 60 = 135, "7,5 min" with a
// decimal comma is 450, and "D76 1+1 9 min" passes over the dilution to read 540. "3e", "HC110 dil
// B" and "200 min" all give -1.
TEST(DevelopmentSecondsFromHeader, ReadsTheFirstTimeInTheHeader) {
  struct Case {
    const char* header;
    int seconds;
  } cases[] = {{"5.5 min", 330},   {"5.5 min 3e", 330}, {"11min", 660},    {"90 s", 90},
               {"45 sec", 45},     {"1 h", 3600},       {"2.25 minutes", 135},
               {"3e", -1},         {"D76 1+1 9 min", 540}, {"200 min", -1}, {"HC110 dil B", -1},
               {"7,5 min", 450}};
  for (const Case& c : cases) {
    EXPECT_EQ(DevelopmentSecondsFromHeader(c.header), c.seconds) << c.header;
  }
}

// Mixed units add up: 6 min plus 30 s is 390, "1:30 h" is one hour thirty minutes (5400), and "1 h
// 5 min" is 3600 + 300 = 3900. A clock followed by s is refused, and so is a count of hours too
// large to hold.
TEST(DevelopmentSecondsFromHeader, EveryFormOfSixAndAHalfMinutesAndNeverAGuess) {
  struct Case {
    const char* header;
    int seconds;
  } cases[] = {
      {"6 min 30 s", 390}, {"6m30s", 390},       {"6:30", 390},        {"6\xC2\xBD min", 390},
      {"6.5 min", 390},    {"390 s", 390},       {"6'30\"", 390},      {"6\xE2\x80\xB2" "30\xE2\x80\xB3", 390},
      {"6:30 3e", 390},    {"6 min 30 s 3e", 390}, {"6:30 min", 390},  {"1:30 h", 5400},
      {"1 h 5 min", 3900}, {"Delta 100, 6:30", 390},
      // Read for sure or not at all: no unit for the 30, units out of order,
      // a clock without two digits, a fraction without its number.
      {"6 min 30", -1},    {"30 s 6 min", -1},   {"6 min 2 min", -1},  {"6:3", -1},
      {"\xC2\xBD min", -1}, {"6:30 s", -1},     {"99999999999999999999999:30", -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(DevelopmentSecondsFromHeader(c.header), c.seconds) << c.header;
  }
}

// The same table is built with LF, CRLF and CR endings, plus a CR copy that lacks its last
// terminator. Each must read as two curves of two points.
TEST(ReadCurveTable, LinesEndInLfCrLfOrCrAlone) {
  const std::string lf = "logE,6 min,7 min\n0,0.1,0.2\n0.15,0.3,0.4\n";
  std::string crlf;
  std::string cr;
  for (char c : lf) {
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    cr += c == '\n' ? '\r' : c;
  }
  for (const std::string& text : {lf, crlf, cr, cr.substr(0, cr.size() - 1)}) {
    const CurveTable table = ReadCurveTable(text, "t.csv");
    ASSERT_TRUE(table.ok()) << table.error;
    ASSERT_EQ(table.curves.size(), 2U);
    EXPECT_EQ(table.curves[1].header, "7 min");
    EXPECT_EQ(table.curves[1].data.pointCount, 2);
    EXPECT_EQ(table.curves[1].data.densities[1], 0.4);
  }
  // A blank line of CRs and a comment in the middle are passed over.
  const CurveTable table = ReadCurveTable("logE,D\r0,0.1\r\r# note\r0.15,0.3\r", "t.csv");
  ASSERT_TRUE(table.ok()) << table.error;
  EXPECT_EQ(table.curves[0].data.pointCount, 2);
}

TEST(ReadCurveTable, AHeaderWithoutAReadableTimeGivesAWarningAndNoTime) {
  const CurveTable table = ReadCurveTable("logE,6 min 30,Strip B,6:30\n0,0.1,0.2,0.3\n", "t.csv");
  ASSERT_TRUE(table.ok()) << table.error;
  EXPECT_EQ(table.curves[0].data.memo[4].trimmed(), "");
  EXPECT_EQ(table.curves[1].data.memo[4].trimmed(), "");
  EXPECT_EQ(table.curves[2].data.memo[4].trimmed(), " 390");
  ASSERT_EQ(table.warnings.size(), 2U);
  EXPECT_NE(table.warnings[0].find("\"6 min 30\""), std::string::npos) << table.warnings[0];
  EXPECT_NE(table.warnings[1].find("\"Strip B\""), std::string::npos) << table.warnings[1];
}

// With offset 0.40, each strip is joined with its 3E neighbour of the same time. Twelve columns
// become six curves of 21 + 21 = 42 points, kept in ascending exposure and named after the first
// column of each pair. The partner's log exposures move up by 0.40, so its last point lands at log
// 3.40.
TEST(ReadCurveTable, AMergeOffsetJoinsEachStripWithItsSecondExposure) {
  const std::string text = Slurp(TONARK_TEST_DATA "/delta100-ddx-2017.csv");
  const CurveTable table = ReadCurveTable(text, "delta100-ddx-2017.csv", {0.40});
  ASSERT_TRUE(table.ok()) << table.error;
  ASSERT_EQ(table.curves.size(), 6U);
  const char* names[] = {"4MIN.TNK", "5_5MIN.TNK", "7_5MIN.TNK", "11MIN.TNK", "17MIN.TNK",
                         "22MIN.TNK"};
  const int seconds[] = {240, 330, 450, 660, 1020, 1320};
  for (std::size_t k = 0; k < 6; ++k) {
    const DataSet& data = table.curves[k].data;
    EXPECT_EQ(table.curves[k].fileName, names[k]);
    EXPECT_EQ(data.pointCount, 42);
    EXPECT_EQ(data.memo[4].view(), PadText(WriteInteger(seconds[k], 4), 40));
    for (int i = 1; i < data.pointCount; ++i) EXPECT_LE(data.exposures[i - 1], data.exposures[i]);
  }
  // "11 min 3e" at He 0 is now the pair at log E 0.40, after "11 min" at 0.30.
  const ImportedCurve& eleven = table.curves[3];
  EXPECT_EQ(eleven.header, "11 min + 11 min 3e");
  EXPECT_EQ(eleven.data.fogDensity, 0.11);
  EXPECT_DOUBLE_EQ(eleven.data.exposures[3], std::pow(10.0, 0.40));
  EXPECT_EQ(eleven.data.densities[3], 0.12);
  EXPECT_DOUBLE_EQ(eleven.data.exposures[41], std::pow(10.0, 3.40));
}

// The limit is kMaxCurveColumns density columns, and the message shows that one more is 101. A
// merge needs every column to sit beside a column of the same time. 26 rows in each of two strips
// make 52 readings, more than 50. A log exposure of 8.9 moved by 0.4 gives 9.3, beyond 9.
TEST(ReadCurveTable, RefusalsOfWideTablesAndOfMerges) {
  std::string wide = "logE";
  std::string row = "0";
  // The loop runs from 0 to kMaxCurveColumns inclusive, so the table gets one density column more
  // than allowed.
  for (int c = 0; c <= kMaxCurveColumns; ++c) {
    wide += ",D";
    row += ",0.1";
  }
  struct Case {
    const char* name;
    std::string text;
    std::optional<double> offset;
    const char* says;
  } cases[] = {
      {"too many columns", wide + "\n" + row + "\n", std::nullopt, "101 density columns"},
      {"a column without a partner", "logE,4 min,4 min 3e,5 min\n0,0.1,0.2,0.3\n", 0.4,
       "\"5 min\" has no partner"},
      {"neighbours of different times", "logE,4 min,5 min\n0,0.1,0.2\n", 0.4,
       "\"4 min\" has no partner"},
      {"a column without a time", "logE,A,B\n0,0.1,0.2\n", 0.4, "\"A\" has no development time"},
      {"more than 50 pairs merged", [] {
         std::string t = "logE,4 min,4 min 3e\n";
         for (int i = 0; i < 26; ++i) t += std::to_string(0.1 * i) + ",0.5,0.6\n";
         return t;
       }(), 0.4, "more than 50 readings"},
      {"an exposure moved beyond a data file's", "logE,4 min,4 min 3e\n8.9,0.1,0.2\n", 0.4,
       "moved by the merge offset is out of range"},
  };
  for (const Case& c : cases) {
    const CurveTable table = ReadCurveTable(c.text, "t.csv", {c.offset});
    EXPECT_FALSE(table.ok()) << c.name;
    EXPECT_TRUE(table.curves.empty()) << c.name;
    EXPECT_NE(table.error.find(c.says), std::string::npos) << c.name << ": " << table.error;
  }
}

// Without a fit, the model density and residual cells stay empty. With parameters and a converged
// fit, the residual is measured minus model: 0.2 − 1.5 = −1.3. A blank line then starts the
// name,value section, and an undefined standard deviation is written as an empty value.
TEST(CurveTableOfDataSet, PairsModelResidualsAndFigures) {
  DataSet data;
  data.pointCount = 2;
  data.exposures[0] = 1.0;
  data.exposures[1] = 100.0;
  data.densities[0] = 0.2;
  data.densities[1] = 1.5;
  EXPECT_EQ(CurveTableOfDataSet(data, {}),
            "exposure,log exposure,density,model density,residual\n1,0,0.2,,\n100,2,1.5,,\n");

  data.parameters = {1.0, 1.0, 2.0, 1.0, 2.0, 1.0, 2.0, 0.0};  // D(1) = 1.5
  data.fogDensity = 0.1;
  data.fitStatus = kFitConverged;
  DerivedQuantities figures;
  figures.dmax = 3.0;
  figures.standardDeviationDefined = false;
  const std::string text = CurveTableOfDataSet(data, figures);
  EXPECT_NE(text.find("\n1,0,0.2,1.5,-1.3\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n\nname,value\namplitude,1\ns1,1\nc1,2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nfog density,0.1\nfit status,0\nDMIN,0\nDMAX,3\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("\nstandard deviation,\n")) << text;

  data.pointCount = 0;  // parameters only
  data.exposures.fill(0.0);
  const std::string parametersOnly = CurveTableOfDataSet(data, figures);
  EXPECT_TRUE(parametersOnly.ends_with("\ndmin,0\nfog density,0.1\nfit status,0\n")) << parametersOnly;
}

}  // namespace
}  // namespace tonark
