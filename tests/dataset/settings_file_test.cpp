#include "settings/settings_file_io.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "format/sjis.h"

#include "support/dos_tree.h"
#include "platform/ports/hard_copy.h"

namespace tonark {
namespace {

const std::string kDefaultFile =
    " 2.00\r\n 0.25\r\n 1.00\r\n" + std::string(40, ' ') +
    "\r\n    1\r\n 2.50\r\n    1\r\n    0\r\n 0.60\r\n"
    "    1\r\n 2400\r\n    8\r\n    1\r\n    0\r\n"
    "    2\r\n  300\r\n    8\r\n    1\r\n    0\r\n";

SettingsRecord Changed() {
  SettingsRecord s;
  s.averageGradientDensity1 = 1.5;
  s.averageGradientDensity2 = 0.1;
  s.sensitivityDensity = 0.75;
  s.dataDirectory.Assign("A:\\DATA\\");
  s.paperSize = 3;
  s.characterSize = 3.25f;
  s.lineTypeLabel = 0;
  s.printerModel = 1;
  s.markerSize = 1.5f;
  s.plotterPort = {3, 9600, 7, 2, 1};
  s.densitometerPort = {1, 1200, 7, 2, 2};
  return s;
}

// The file text of `settings` with line `line` (1-based) replaced by `text`,
// and cut after `keep` lines.
std::string WithLine(const SettingsRecord& settings, int line, const std::string& text,
                     int keep = kSettingsLines) {
  std::string bytes = FormatSettingsFile(settings);
  std::string out;
  std::size_t start = 0;
  for (int n = 1; n <= keep; ++n) {
    std::size_t end = bytes.find('\n', start) + 1;
    out += n == line ? text + "\r\n" : bytes.substr(start, end - start);
    start = end;
  }
  return out;
}

TEST(SettingsFileFormat, WritesTheDefaultsByteForByte) {
  EXPECT_EQ(FormatSettingsFile(SettingsRecord{}), kDefaultFile);
  SettingsRead read = ParseSettingsFile(kDefaultFile);
  EXPECT_EQ(read.settings, SettingsRecord{});
  EXPECT_EQ(read.linesRead, 19);
}

// A save may make the data directory longer than the file's 40 columns; it
// is written blank (the current directory), never cut into another folder.
TEST(SettingsFileFormat, ADirectoryLongerThanItsFieldIsWrittenBlank) {
  SettingsRecord settings;
  settings.dataDirectory.Assign("C:\\" + std::string(42, 'D') + "\\");
  EXPECT_EQ(FormatSettingsFile(settings), kDefaultFile);
}

TEST(SettingsFileFormat, RoundTripsEveryField) {
  std::string bytes = FormatSettingsFile(Changed());
  EXPECT_EQ(bytes.substr(0, 21), " 1.50\r\n 0.10\r\n 0.75\r\n");
  SettingsRead read = ParseSettingsFile(bytes);
  EXPECT_EQ(read.settings, Changed());
  EXPECT_EQ(read.linesRead, 19);
}

TEST(SettingsFileParse, TheFirstBadLineAndAllLaterOnesTakeTheirDefaults) {
  const SettingsRecord changed = Changed();
  SettingsRead third = ParseSettingsFile(WithLine(changed, 3, "abc"));
  EXPECT_EQ(third.linesRead, 2);
  EXPECT_EQ(third.settings.averageGradientDensity1, 1.5);
  EXPECT_EQ(third.settings.averageGradientDensity2, 0.1);
  SettingsRecord expected;
  expected.averageGradientDensity1 = 1.5;
  expected.averageGradientDensity2 = 0.1;
  EXPECT_EQ(third.settings, expected);

  // Only the first eight lines: marker size and both ports are defaults.
  SettingsRead eight = ParseSettingsFile(WithLine(changed, 0, "", 8));
  EXPECT_EQ(eight.linesRead, 8);
  EXPECT_EQ(eight.settings.printerModel, 1);
  EXPECT_EQ(eight.settings.markerSize, 0.6f);
  EXPECT_EQ(eight.settings.plotterPort, SerialPortSettings({1, 2400, 8, 1, 0}));
  EXPECT_EQ(eight.settings.densitometerPort, SerialPortSettings({2, 300, 8, 1, 0}));

  struct Case {
    const char* what;
    std::string bytes;
    int linesRead;
  } cases[] = {
      {"empty file", "", 0},
      {"letter in an integer", WithLine(changed, 11, " 24OO"), 10},
      {"asterisks of a value too wide", WithLine(changed, 6, "*****"), 5},
      {"NaN", WithLine(changed, 1, "  NaN"), 0},
      {"last line missing", WithLine(changed, 0, "", 18), 18},
  };
  for (const Case& c : cases) {
    SettingsRead read = ParseSettingsFile(c.bytes);
    EXPECT_EQ(read.linesRead, c.linesRead) << c.what;
    // Everything from the bad line on is a default.
    std::string got = FormatSettingsFile(read.settings);
    std::string want = WithLine(changed, 0, "", c.linesRead) +
                       kDefaultFile.substr(WithLine(SettingsRecord{}, 0, "", c.linesRead).size());
    EXPECT_EQ(got, want) << c.what;
  }
}

TEST(SettingsFileParse, ReadsTheFieldsAsTheirEditDescriptorsDo) {
  struct Case {
    std::string line1;
    double value;
  } reals[] = {
      {"  250", 2.5},           // no point: the last two digits are decimals
      {"  .25", 0.25},          // no zero before the point
      {" 0.25", 0.25},
      {"2.5E0", 2.5},
      {"     ", 0.0},           // all blank: 0, which is out of range
      {"", 0.0},                // an empty line reads as blanks
      {" 1.75 and more", 1.75}, // columns after the field are ignored
  };
  for (const Case& c : reals) {
    SettingsRead read = ParseSettingsFile(WithLine(SettingsRecord{}, 1, c.line1));
    EXPECT_EQ(read.linesRead, 19) << c.line1;
    const bool usable = c.value > 0.0;
    EXPECT_DOUBLE_EQ(read.settings.averageGradientDensity1, usable ? c.value : 2.0) << c.line1;
    EXPECT_EQ(read.outOfRangeLines, usable ? std::vector<int>{} : std::vector<int>{1}) << c.line1;
  }

  std::string longDirectory = "C:\\" + std::string(37, 'X') + "TAIL";
  SettingsRead directory = ParseSettingsFile(WithLine(SettingsRecord{}, 4, longDirectory));
  EXPECT_EQ(directory.settings.dataDirectory.trimmed(), longDirectory.substr(0, 40));
  SettingsRead shortDirectory = ParseSettingsFile(WithLine(SettingsRecord{}, 4, "A:\\D\\"));
  EXPECT_EQ(shortDirectory.settings.dataDirectory.trimmed(), "A:\\D\\");

  std::string lf = kDefaultFile;
  std::erase(lf, '\r');
  EXPECT_EQ(ParseSettingsFile(lf).linesRead, 19);
}

TEST(SettingsFileParse, DamagedFilesNeverGiveUnusableValues) {
  const std::string good = FormatSettingsFile(Changed());
  std::mt19937 random(19);
  const std::string bytes = "0123456789+-.E \r\n*X\x81";
  for (int trial = 0; trial < 2000; ++trial) {
    std::string damaged = good;
    for (int e = 0; e < 3; ++e) {
      std::size_t at = random() % damaged.size();
      if (random() % 2) {
        damaged[at] = bytes[random() % bytes.size()];
      } else {
        damaged.erase(at, 1 + random() % 8);
      }
      if (damaged.empty()) damaged = "\n";
    }
    SettingsRead read = ParseSettingsFile(damaged);
    EXPECT_GE(read.linesRead, 0);
    EXPECT_LE(read.linesRead, 19);
    EXPECT_TRUE(std::isfinite(read.settings.averageGradientDensity1));
    EXPECT_TRUE(std::isfinite(read.settings.sensitivityDensity));
    EXPECT_TRUE(std::isfinite(read.settings.markerSize));
    if (read.linesRead < 19) {  // the last line is always a default after a bad one
      EXPECT_EQ(read.settings.densitometerPort.parity, 0);
    }
  }
}

class SettingsFileOnDisk : public testing::DosTree {};

TEST_F(SettingsFileOnDisk, AMissingFileGivesDefaultsAndIsNotCreated) {
  SettingsRecord settings = Changed();
  ReadSettingsFile("A:", settings);
  EXPECT_EQ(settings, SettingsRecord{});
  EXPECT_FALSE(std::filesystem::exists(Home("TONARK.DEF")));
}

TEST_F(SettingsFileOnDisk, WritesAndReadsTheProgramsFile) {
  EXPECT_EQ(SettingsPath("A:  "), "A:\\TONARK.DEF");
  ASSERT_EQ(WriteSettingsFile("A:", Changed()), 0);
  EXPECT_EQ(Read(Home("TONARK.DEF")), FormatSettingsFile(Changed()));
  SettingsRecord settings;
  ResetHardCopyState();
  ReadSettingsFile("A:", settings);
  EXPECT_EQ(settings, Changed());
  // The hard copy is told the printer family as the settings are read.
  EXPECT_EQ(HardCopyStore().printerModel, Changed().printerModel);

  // A value too wide for F5.2 is never written as asterisks, which the next
  // start could not read: its default goes in its place, and every other
  // line keeps its value.
  SettingsRecord wide = Changed();
  wide.characterSize = 100.0f;
  ASSERT_EQ(WriteSettingsFile("A:", wide), 0);
  EXPECT_EQ(Read(Home("TONARK.DEF")).find("*****"), std::string::npos);
  EXPECT_FALSE(ReadSettingsFile("A:", settings).Damaged());
  EXPECT_EQ(settings.paperSize, 3);
  EXPECT_EQ(settings.characterSize, 2.5f);
  EXPECT_EQ(settings.densitometerPort, Changed().densitometerPort);

  // A folder in the file's place cannot be read: defaults.
  std::filesystem::remove(Home("TONARK.DEF"));
  std::filesystem::create_directory(Home("TONARK.DEF"));
  settings = Changed();
  ReadSettingsFile("A:", settings);
  EXPECT_EQ(settings, SettingsRecord{});
  EXPECT_NE(WriteSettingsFile("A:", Changed()), 0);
}

// Every value is checked as it is read: one out of its range takes its
// default and is named, and the lines after it are read as usual. Nothing
// out of range is ever written: the file the program writes always reads
// back whole.
TEST_F(SettingsFileOnDisk, ValuesOutOfRangeTakeTheirDefaultsAndAreNamed) {
  struct Case {
    int line;
    std::string text;                       // the line in a hand-edited file
    std::function<void(SettingsRecord&)> set;  // the same value in memory
  };
  const std::vector<Case> cases = {
      {1, "99999", [](SettingsRecord& s) { s.averageGradientDensity1 = 999.99; }},
      {2, "-0.25", [](SettingsRecord& s) { s.averageGradientDensity2 = -0.25; }},
      {3, " 6.01", [](SettingsRecord& s) { s.sensitivityDensity = 6.01; }},
      {5, "    9", [](SettingsRecord& s) { s.paperSize = 9; }},
      {6, " 0.00", [](SettingsRecord& s) { s.characterSize = 0.0f; }},
      {6, "1e300", [](SettingsRecord& s) { s.characterSize = 1e30f; }},
      {6, "99.99", [](SettingsRecord& s) { s.characterSize = 99.99f; }},
      {7, "    2", [](SettingsRecord& s) { s.lineTypeLabel = 2; }},
      {8, "    5", [](SettingsRecord& s) { s.printerModel = 5; }},
      {9, "-1.00", [](SettingsRecord& s) { s.markerSize = -1.0f; }},
      {10, "    0", [](SettingsRecord& s) { s.plotterPort.channel = 0; }},
      {11, "19200", [](SettingsRecord& s) { s.plotterPort.speed = 19200; }},
      {12, "    9", [](SettingsRecord& s) { s.plotterPort.dataBits = 9; }},
      {13, "    3", [](SettingsRecord& s) { s.plotterPort.stopBits = 3; }},
      {14, "    7", [](SettingsRecord& s) { s.plotterPort.parity = 7; }},
      {16, "  301", [](SettingsRecord& s) { s.densitometerPort.speed = 301; }},
      {19, "   -1", [](SettingsRecord& s) { s.densitometerPort.parity = -1; }},
  };
  for (const Case& c : cases) {
    // Changed() with the line's default in place of its value.
    SettingsRecord expected = Changed();
    c.set(expected);
    expected = UsableSettings(expected);

    std::ofstream(Home("TONARK.DEF"), std::ios::binary) << WithLine(Changed(), c.line, c.text);
    SettingsRecord settings;
    const SettingsRead read = ReadSettingsFile("A:", settings);
    EXPECT_EQ(read.linesRead, 19) << c.text;
    EXPECT_EQ(read.unreadableLine, 0) << c.text;
    EXPECT_EQ(read.outOfRangeLines, std::vector<int>{c.line}) << c.text;
    EXPECT_EQ(settings, expected) << c.text;
    EXPECT_NE(SettingsFileNote(read).find("line " + std::to_string(c.line) + ":"),
              std::string::npos)
        << SettingsFileNote(read);

    SettingsRecord bad = Changed();
    c.set(bad);
    ASSERT_EQ(WriteSettingsFile("A:", bad), 0);
    const std::string written = Read(Home("TONARK.DEF"));
    EXPECT_EQ(written, FormatSettingsFile(expected)) << c.text;
    EXPECT_EQ(written.find('*'), std::string::npos) << c.text;
    const SettingsRead again = ReadSettingsFile("A:", settings);
    EXPECT_FALSE(again.Damaged()) << c.text;
    EXPECT_EQ(settings, expected) << c.text;
  }
}

// A line that cannot be read is named too, and so are several bad values.
TEST(SettingsFileParse, NotesNameTheBadLines) {
  struct Case {
    std::vector<std::pair<int, std::string>> lines;
    int unreadable;
    std::vector<int> outOfRange;
    const char* note;
    const char* message;
  };
  const Case cases[] = {
      {{{3, "  abc"}, {5, "    9"}}, 3, {},
       "TONARK.DEF line 3 cannot be read: it and the lines after it take their defaults",
       "TONARK.DEF 3行目が読めません. 以降の行は既定値です."},
      {{{5, "    9"}, {14, "    7"}}, 0, {5, 14},
       "TONARK.DEF lines 5,14: value out of range, the default is used",
       "TONARK.DEF 5,14行目の値は使えません. 既定値にしました."},
      {{{1, " 0.00"}, {2, " 0.00"}, {3, " 0.00"}, {5, "    0"}, {7, "    7"}}, 0,
       {1, 2, 3, 5, 7}, "TONARK.DEF lines 1,2,3,5 and more: value out of range, the default is used",
       "TONARK.DEF 1,2,3,5他行目の値は使えません. 既定値にしました."},
      {{{5, "    9"}, {12, "  x  "}}, 12, {5},
       "TONARK.DEF line 5: value out of range, the default is used; TONARK.DEF line 12 cannot be "
       "read: it and the lines after it take their defaults",
       "TONARK.DEF 12行目が読めません. 以降の行は既定値です."},
  };
  for (const Case& c : cases) {
    std::string bytes = FormatSettingsFile(Changed());
    for (const auto& [line, text] : c.lines) {
      std::size_t start = 0;
      for (int n = 1; n < line; ++n) start = bytes.find('\n', start) + 1;
      bytes.replace(start, bytes.find('\r', start) - start, text);
    }
    const SettingsRead read = ParseSettingsFile(bytes);
    EXPECT_EQ(read.unreadableLine, c.unreadable) << c.note;
    EXPECT_EQ(read.outOfRangeLines, c.outOfRange) << c.note;
    EXPECT_EQ(SettingsFileNote(read), c.note);
    EXPECT_EQ(ToUtf8(SettingsFileMessage(read)), c.message);
  }
}

}  // namespace
}  // namespace tonark
