#include "settings/settings_file_io.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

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
      {"     ", 0.0},           // all blank
      {"", 0.0},                // an empty line reads as blanks
      {" 1.75 and more", 1.75}, // columns after the field are ignored
  };
  for (const Case& c : reals) {
    SettingsRead read = ParseSettingsFile(WithLine(SettingsRecord{}, 1, c.line1));
    EXPECT_EQ(read.linesRead, 19) << c.line1;
    EXPECT_DOUBLE_EQ(read.settings.averageGradientDensity1, c.value) << c.line1;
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

  // A value too wide for F5.2 is written as asterisks, which the next start
  // reads as a bad line: the character size and everything after it default.
  SettingsRecord wide = Changed();
  wide.characterSize = 100.0f;
  ASSERT_EQ(WriteSettingsFile("A:", wide), 0);
  EXPECT_NE(Read(Home("TONARK.DEF")).find("*****"), std::string::npos);
  ReadSettingsFile("A:", settings);
  EXPECT_EQ(settings.paperSize, 3);
  EXPECT_EQ(settings.characterSize, 2.5f);
  EXPECT_EQ(settings.densitometerPort, SerialPortSettings({2, 300, 8, 1, 0}));

  // A folder in the file's place cannot be read: defaults.
  std::filesystem::remove(Home("TONARK.DEF"));
  std::filesystem::create_directory(Home("TONARK.DEF"));
  settings = Changed();
  ReadSettingsFile("A:", settings);
  EXPECT_EQ(settings, SettingsRecord{});
  EXPECT_NE(WriteSettingsFile("A:", Changed()), 0);
}

}  // namespace
}  // namespace tonark
