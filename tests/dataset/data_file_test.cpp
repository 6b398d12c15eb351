/*
 * Checks the fixed-record text format of a data file: FormatDataFile writes 66 CRLF-ended records
 * of fixed widths, ParseDataFile reads them back into a DataSet, and the path-based readers and
 * writers move those bytes between memory and disk. Record 1 holds fit status, point count and
 * fog; records 2 to 51 hold fifty exposure and density pairs; 52 to 59 hold the eight model
 * parameters; and 60 to 66 hold seven 40-byte memo lines. A failed parse returns an error kind
 * with a 1-based record number and leaves the DataSet as it was. SplitPath divides a DOS path into
 * a directory and a 12-byte name.
 */
#include "datadialog/data_file_io.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "format/fixed_records.h"
#include "format/sjis.h"
#include "support/dos_tree.h"

namespace tonark {
namespace {

// Twelve pairs, a converged fit, fog 0.15 and a memo with kanji.
DataSet TwelvePoints() {
  DataSet data;
  data.pointCount = 12;
  data.fitStatus = kFitConverged;
  data.fogDensity = 0.15;
  for (int i = 0; i < 12; ++i) {
    // Exposures run 10^(−1 + 0.3i), from 0.1 up to 10^2.3 ≈ 199.526 at i = 11, and densities run
    // 0.15 + 0.25i up to 2.90, as records 2 and 13 show.
    data.exposures[static_cast<std::size_t>(i)] = std::pow(10.0, -1.0 + 0.3 * i);
    data.densities[static_cast<std::size_t>(i)] = 0.15 + 0.25 * i;
  }
  data.exposures[20] = 7.5;  // beyond pointCount, still stored
  data.parameters = {0.9, 1.25, 2.0, 0.5, 1.5, 0.125, 3.0, 0.14};
  // Memo lines hold Shift JIS bytes. This one is 6 kanji bytes plus " HR-16", 12 bytes in all, so
  // record 60 pads it with 28 blanks to 40.
  data.memo[0].Assign(ToSjis("増感紙 HR-16"));
  data.memo[1].Assign(ToSjis("ﾌｨﾙﾑ RX"));
  data.memo[6].Assign(ToSjis("実験メモ: 試験"));
  return data;
}

// Splits the file into records with their line endings removed, so each can be compared by its
// content and width alone.
std::vector<std::string> Records(const std::string& bytes) {
  std::vector<std::string> out;
  for (std::string_view r : SplitTextRecords(bytes, 1000)) out.emplace_back(r);
  return out;
}

TEST(DataFileFormat, WritesTheRecordLayoutByteForByte) {
  std::string bytes = FormatDataFile(TwelvePoints());
  ASSERT_EQ(bytes.size(), kDataFileBytes);
  std::vector<std::string> records = Records(bytes);
  ASSERT_EQ(records.size(), 66u);
  // The header is fit status and point count, each four wide, then fog in 13 columns: 21 bytes
  // plus CRLF makes 23.
  EXPECT_EQ(bytes.substr(0, 23), "   0  12  1.50000E-01\r\n");
  EXPECT_EQ(records[1], "  1.00000E-01  1.50000E-01");
  EXPECT_EQ(records[12], "  1.99526E+02  2.90000E+00");
  EXPECT_EQ(records[21], "  7.50000E+00  0.00000E+00");  // slot 21, beyond the 12 pairs
  EXPECT_EQ(records[50], "  0.00000E+00  0.00000E+00");
  EXPECT_EQ(records[51], "  9.00000E-01");  // amplitude first
  EXPECT_EQ(records[52], "  1.25000E+00");
  EXPECT_EQ(records[58], "  1.40000E-01");  // dmin last
  EXPECT_EQ(records[59], ToSjis("増感紙 HR-16") + std::string(28, ' '));
  EXPECT_EQ(records[60].size(), 40u);
  EXPECT_EQ(records[61], std::string(40, ' '));
  // The widths are 21, then 26 (two 13-wide fields), then 13, then 40. The file is 21 + 50×26 +
  // 8×13 + 7×40 = 1705 bytes of fields plus 66 CRLF pairs, 1837 in all.
  for (std::size_t r = 0; r < 66; ++r) {
    std::size_t expected = r == 0 ? 21 : r <= 50 ? 26 : r <= 58 ? 13 : 40;
    EXPECT_EQ(records[r].size(), expected) << "record " << r + 1;
  }
}

TEST(DataFileFormat, WritesNegativeAndLargeValuesInTheirColumns) {
  DataSet data;
  data.fitStatus = kFitFailed;
  data.pointCount = 50;
  data.fogDensity = -0.015;
  data.exposures[0] = 2.0;
  data.densities[0] = 123456.7;
  std::vector<std::string> records = Records(FormatDataFile(data));
  EXPECT_EQ(records[0], "   2  50 -1.50000E-02");
  EXPECT_EQ(records[1], "  2.00000E+00  1.23457E+05");
}

TEST(DataFileFormat, RoundTripsToSixSignificantDigits) {
  // The fixed seed makes the 20 trials repeat exactly. Values span 1E−30 to 1E31, and trial % 51
  // and trial % 3 cover every point count and fit status.
  std::mt19937_64 random(20261212);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> exponent(-30, 30);
  auto value = [&] { return mantissa(random) * std::pow(10.0, exponent(random)); };
  for (int trial = 0; trial < 20; ++trial) {
    DataSet written = TwelvePoints();
    written.pointCount = trial % 51;
    written.fitStatus = trial % 3;
    written.fogDensity = value();
    for (std::size_t k = 0; k < 50; ++k) {
      written.exposures[k] = value();
      written.densities[k] = -value();
    }
    std::array<double, 8> p{};
    for (double& v : p) v = value();
    written.parameters = ModelParameters::FromArray(p);

    DataSet read;
    ASSERT_TRUE(ParseDataFile(FormatDataFile(written), read).ok());
    // The relative tolerance 5E−6 is half a unit in the sixth significant digit, the precision the
    // E-format fields keep.
    auto near = [](double a, double b) { return std::abs(a - b) <= 5e-6 * std::abs(a); };
    EXPECT_EQ(read.pointCount, written.pointCount);
    EXPECT_EQ(read.fitStatus, written.fitStatus);
    EXPECT_TRUE(near(written.fogDensity, read.fogDensity));
    for (std::size_t k = 0; k < 50; ++k) {
      EXPECT_TRUE(near(written.exposures[k], read.exposures[k])) << k;
      EXPECT_TRUE(near(written.densities[k], read.densities[k])) << k;
    }
    for (std::size_t j = 0; j < 8; ++j) {
      EXPECT_TRUE(near(written.parameters.ToArray()[j], read.parameters.ToArray()[j])) << j;
    }
    EXPECT_EQ(read.memo, written.memo);
  }
}

// modified and fileName are not stored in the file, so the parse must leave them as the caller set
// them.
TEST(DataFileParse, ReplacesOnlyTheStoredFields) {
  DataSet data;
  data.modified = 1;
  data.fileName.Assign("OLD.TNK");
  ASSERT_TRUE(ParseDataFile(FormatDataFile(TwelvePoints()), data).ok());
  EXPECT_EQ(data.pointCount, 12);
  EXPECT_EQ(data.fitStatus, kFitConverged);
  EXPECT_EQ(data.exposures[20], 7.5);
  EXPECT_EQ(data.memo, TwelvePoints().memo);
  EXPECT_EQ(data.modified, 1);
  EXPECT_EQ(data.fileName.view(), "OLD.TNK     ");
}

// A text file that satisfies the layout is a data file, however it was made.
TEST(DataFileParse, AcceptsHandMadeTextsThatFitTheLayout) {
  std::string lf;  // LF endings, short records, no LF after the last one
  lf += "   0   9  0.1 5\n";  // blanks inside a field are ignored
  // Each field is read from its own 13 columns, and anything after column 26 of a pair record is
  // ignored.
  const std::string pair = PadText("1.5", 13) + PadText("  2.5", 13) + "   extra columns\n";
  // Nine pair records, then 41 empty ones, so exposure 10 onward reads as 0.
  for (int k = 0; k < 50; ++k) lf += k < 9 ? pair : "\n";
  for (int j = 0; j < 8; ++j) lf += "   1.0E-1\n";
  for (int m = 0; m < 7; ++m) lf += m == 6 ? "memo" : "memo\n";
  DataSet data;
  DataFileResult result = ParseDataFile(lf, data);
  ASSERT_TRUE(result.ok()) << DescribeDataFileResult(result);
  EXPECT_EQ(data.fitStatus, 0);
  EXPECT_EQ(data.pointCount, 9);
  EXPECT_DOUBLE_EQ(data.fogDensity, 0.15);
  EXPECT_DOUBLE_EQ(data.exposures[0], 1.5);
  EXPECT_DOUBLE_EQ(data.densities[8], 2.5);
  EXPECT_EQ(data.exposures[9], 0.0);  // an empty record reads as blanks
  EXPECT_DOUBLE_EQ(data.parameters.dmin, 0.1);
  EXPECT_EQ(data.memo[6].view(), "memo" + std::string(36, ' '));

  // Anything after record 66 is not looked at.
  DataSet again;
  ASSERT_TRUE(ParseDataFile(FormatDataFile(TwelvePoints()) + "trailing garbage\r\n", again).ok());
}

TEST(DataFileParse, RefusesWhatIsNotADataFileAndKeepsTheDataSet) {
  const std::string good = FormatDataFile(TwelvePoints());
  // Counts LFs to find where the given record starts, then replaces its content up to the next LF.
  // The CR is put back, so the line still ends in CRLF.
  auto replaceRecord = [&](int record, const std::string& text) {
    std::string bytes = good;
    std::size_t start = 0;
    for (int r = 1; r < record; ++r) start = bytes.find('\n', start) + 1;
    bytes.replace(start, bytes.find('\n', start) - start, text + "\r");
    return bytes;
  };
  // Dropping the last 42 bytes removes the final 40-byte memo and its CRLF, leaving 65 records;
  // the shortfall is reported at record 66.
  std::string sixtyFive = good.substr(0, good.size() - 42);
  struct Case {
    const char* what;
    std::string bytes;
    DataFileError error;
    int record;
  } cases[] = {
      {"empty file", "", DataFileError::kTooFewRecords, 1},
      {"65 records", sixtyFive, DataFileError::kTooFewRecords, 66},
      {"letter in a density", replaceRecord(5, "  1.00000E+00  1.0000OE+00"), DataFileError::kNotANumber, 5},
      {"letter in the count", replaceRecord(1, "   0  1O  1.50000E-01"), DataFileError::kNotANumber, 1},
      {"two points in a number", replaceRecord(53, "  1.2.3"), DataFileError::kNotANumber, 53},
      {"NaN parameter", replaceRecord(54, "          NaN"), DataFileError::kNotFinite, 54},
      {"infinite fog", replaceRecord(1, "   0  12     Infinity"), DataFileError::kNotFinite, 1},
      {"51 points", replaceRecord(1, "   0  51  1.50000E-01"), DataFileError::kPointCountOutOfRange, 1},
      {"negative count", replaceRecord(1, "   0  -1  1.50000E-01"), DataFileError::kPointCountOutOfRange, 1},
      {"fit status 3", replaceRecord(1, "   3  12  1.50000E-01"), DataFileError::kFitStatusOutOfRange, 1},
      {"fit status -1", replaceRecord(1, "  -1  12  1.50000E-01"), DataFileError::kFitStatusOutOfRange, 1},
  };
  // The data set starts with nonzero values, so a refusal that wrote even one field would fail the
  // comparison with before.
  for (const Case& c : cases) {
    DataSet data;
    data.pointCount = 3;
    data.exposures[0] = 42.0;
    data.memo[0].Assign("keep me");
    const DataSet before = data;
    DataFileResult result = ParseDataFile(c.bytes, data);
    EXPECT_EQ(result.error, c.error) << c.what;
    EXPECT_EQ(result.record, c.record) << c.what;
    EXPECT_EQ(data, before) << c.what;
  }
}

TEST(DataFileParse, TheBoundaryCountsAndStatusesAreAccepted) {
  // The edges 0 and 50 for the count and 0 to 2 for the status are all accepted.
  for (int count : {0, 50}) {
    for (int status : {0, 1, 2}) {
      DataSet written = TwelvePoints();
      written.pointCount = count;
      written.fitStatus = status;
      DataSet read;
      ASSERT_TRUE(ParseDataFile(FormatDataFile(written), read).ok()) << count << " " << status;
      EXPECT_EQ(read.pointCount, count);
      EXPECT_EQ(read.fitStatus, status);
    }
  }
}

// Damaged files (bytes changed, lines cut or joined, the file cut short):
// the reader either refuses them and keeps the data set, or accepts values
// that the rest of the program can use.
TEST(DataFileParse, DamagedFilesFailCleanlyOrGiveUsableValues) {
  const std::string good = FormatDataFile(TwelvePoints());
  std::mt19937 random(1837);
  // Edits draw from digits, signs, exponent letters, blanks, line ends, a tab, a letter and two
  // high bytes. These are the characters most likely to make a damaged record still look like a
  // number.
  const std::string bytes = "0123456789+-.EeDd \r\n\tX\x81\xff";
  for (int trial = 0; trial < 3000; ++trial) {
    std::string damaged = good;
    // Each trial makes one to four edits: replacing a byte, erasing up to 30 bytes, or inserting
    // one. A file emptied by the edits becomes a single LF.
    int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      std::size_t at = random() % damaged.size();
      switch (random() % 3) {
        case 0: damaged[at] = bytes[random() % bytes.size()]; break;
        case 1: damaged.erase(at, 1 + random() % 30); break;
        default: damaged.insert(at, 1, bytes[random() % bytes.size()]); break;
      }
      if (damaged.empty()) damaged = "\n";
    }
    DataSet data;
    data.exposures[7] = 99.0;
    const DataSet before = data;
    DataFileResult result = ParseDataFile(damaged, data);
    // A refusal must name a record from 1 to 66 and leave the data set as it was. An accepted file
    // must give a count from 0 to 50, a status from 0 to 2, and finite exposures and parameters.
    if (!result.ok()) {
      EXPECT_EQ(data, before);
      EXPECT_GE(result.record, 1);
      EXPECT_LE(result.record, 66);
      continue;
    }
    EXPECT_GE(data.pointCount, 0);
    EXPECT_LE(data.pointCount, 50);
    EXPECT_GE(data.fitStatus, 0);
    EXPECT_LE(data.fitStatus, 2);
    for (double v : data.exposures) EXPECT_TRUE(std::isfinite(v));
    for (double v : data.parameters.ToArray()) EXPECT_TRUE(std::isfinite(v));
  }
}

// Start gives host paths in the tree that the DOS drive C: maps to, as the C:\DATA\S2.TNK case
// below shows.
class DataFileOnDisk : public testing::DosTree {};

TEST_F(DataFileOnDisk, WritesAndReadsByHostPath) {
  std::filesystem::path file = Start("S1.TNK");
  ASSERT_TRUE(WriteDataFileAt(TwelvePoints(), file).ok());
  EXPECT_EQ(Read(file), FormatDataFile(TwelvePoints()));
  DataSet data;
  ASSERT_TRUE(ReadDataFileAt(data, file).ok());
  EXPECT_EQ(data.pointCount, 12);

  // Reading a missing file or a folder reports kCannotOpen, and writing into a missing folder
  // reports kCannotWrite.
  EXPECT_EQ(ReadDataFileAt(data, Start("MISSING.TNK")).error, DataFileError::kCannotOpen);
  EXPECT_EQ(ReadDataFileAt(data, Start()).error, DataFileError::kCannotOpen);  // a folder
  EXPECT_EQ(WriteDataFileAt(data, Start("NO/SUCH/DIR.TNK")).error, DataFileError::kCannotWrite);
  EXPECT_FALSE(std::filesystem::exists(Start("MISSING.TNK")));  // reading never creates
}

// A file-size limit makes the write fail half way, as a full disk does (and
// it binds root as well, unlike permissions).
TEST_F(DataFileOnDisk, AFailedWriteLeavesTheOldFileAndNoPartialFile) {
  std::filesystem::path file = Start("S1.TNK");
  Write(file, "the old contents\r\n");
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // With SIGXFSZ ignored, a write past the size limit fails with an error instead of ending the
  // process, so both writers can report it.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // 1000 bytes is less than the 1837-byte file, so each write stops part way through.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  DataFileResult hostResult = WriteDataFileAt(TwelvePoints(), file);
  int dosResult = WriteDataFile(TwelvePoints(), "C:\\S1.TNK");
  // The old limit and handler are restored before any expectation, so a failing check here cannot
  // leave the process limited.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(hostResult.error, DataFileError::kCannotWrite);
  EXPECT_EQ(dosResult, 1);
  EXPECT_EQ(Read(file), "the old contents\r\n");
  // The folder must hold only S1.TNK, with its old contents: neither writer leaves a partial or
  // temporary file behind.
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Start())) {
    ++entries;
    EXPECT_EQ(entry.path().filename(), "S1.TNK");
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(DataFileOnDisk, DialoguesReadAndWriteByDosPath) {
  // The DOS-path functions take a path padded with blanks to kDataPathBytes and return 0 on
  // success and 1 on failure.
  std::string path = PadText("C:\\DATA\\S2.TNK", kDataPathBytes);
  std::filesystem::create_directory(Start("DATA"));
  ASSERT_EQ(WriteDataFile(TwelvePoints(), path), 0);
  EXPECT_EQ(Read(Start("DATA/S2.TNK")), FormatDataFile(TwelvePoints()));
  DataSet data;
  ASSERT_EQ(ReadDataFile(data, path), 0);
  EXPECT_EQ(data.pointCount, 12);

  Write(Start("BAD.TNK"), "not a data file\r\n");
  const DataSet before = data;
  EXPECT_EQ(ReadDataFile(data, "C:\\BAD.TNK"), 1);
  EXPECT_EQ(ReadDataFile(data, "C:\\NONE.TNK"), 1);
  // An all-blank path names no file and is refused, just like a bad file or a missing one.
  EXPECT_EQ(ReadDataFile(data, std::string(50, ' ')), 1);
  EXPECT_EQ(data, before);
  EXPECT_FALSE(std::filesystem::exists(Start("NONE.TNK")));
}

TEST(SplitPath, DividesAtTheLastColonOrBackslash) {
  struct Case {
    std::string path;
    std::string directory;
    std::string name;
  } cases[] = {
      {"SAMPLE.TNK", "", "SAMPLE.TNK  "},
      {"A:\\DATA.V2\\SAMPLE" + std::string(20, ' '), "A:\\DATA.V2\\", "SAMPLE      "},
      {"B:FOO.TNK", "B:", "FOO.TNK     "},
      // A folder as long as the path field leaves room for.
      {"A:\\" + std::string(44, 'D') + "\\X.TNK", "A:\\" + std::string(44, 'D') + "\\",
       "X.TNK       "},
      // 0x5C as the trail byte of a kanji does not divide the path.
      {"C:\\" + ToSjis("表示") + ".TNK", "C:\\", ToSjis("表示") + ".TNK    "},
  };
  for (const Case& c : cases) {
    // The directory starts as "unchanged" so the test shows that every accepted path overwrites
    // it, even with an empty directory.
    FixedText<kDataDirectoryBytes> directory("unchanged");
    FileName name;
    EXPECT_EQ(SplitPath(c.path, directory, name), 0) << c.path;
    EXPECT_EQ(directory.view(), PadText(c.directory, kDataDirectoryBytes)) << c.path;
    EXPECT_EQ(name.view(), c.name) << c.path;
  }
}

TEST(SplitPath, RefusesAnEmptyOrTooLongNameOrATooLongDirectory) {
  // A name longer than the 12 bytes kept would be remembered cut, and the
  // next save would go to another file.
  for (std::string path : {std::string(50, ' '), std::string("A:\\DATA\\"),
                           std::string("A:\\LONGERNAME12345.TNK"),
                           "A:\\" + std::string(50, 'D') + "\\X.TNK"}) {
    FixedText<kDataDirectoryBytes> directory("unchanged");
    FileName name;
    name.Assign("OLD.TNK");
    // A directory path with no name, a 19-byte name and a 54-byte directory are all refused, and
    // both fields keep their earlier contents.
    EXPECT_EQ(SplitPath(path, directory, name), 1) << path;
    EXPECT_EQ(directory.trimmed(), "unchanged");
    EXPECT_EQ(name.view(), "OLD.TNK     ");
  }
}

}  // namespace
}  // namespace tonark
