// The report and the hard copy through the main menu, headless with key
// scripts, on the printer targets of --printer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "platform/png.h"
#include "program/program_run.h"

namespace tonark {
namespace {

namespace fs = std::filesystem;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

const std::string kPcprReset("\x1b\x63\x31\x1c\x42", 5);
// Loads WEDGE21.TNK (21 pairs, fitted) from the start folder, where the
// folder HOME is listed first.
constexpr const char* kLoad = "2{DOWN}{RET}";

class PrinterProgram : public testing::ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    fs::copy_file(fs::path(TONARK_SOURCE_DIR) / "samples" / "WEDGE21.TNK", folder_ / "WEDGE21.TNK");
  }
  testing::ProgramRun Run(const std::string& keys, std::vector<std::string> options = {}) {
    std::ofstream(folder_ / "keys.txt", std::ios::binary) << keys;
    std::vector<std::string> arguments = {"--headless", "--keys", (folder_ / "keys.txt").string(),
                                          "--dump", (folder_ / "dump.txt").string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return Tonark(arguments);
  }
  std::string DumpRow(int r) {
    std::stringstream in(testing::SlurpFile(folder_ / "dump.txt"));
    std::string row;
    for (int k = 1; k <= r && std::getline(in, row); ++k) {
    }
    return row;
  }
  std::vector<fs::path> Spooled() {
    std::vector<fs::path> files;
    if (!fs::exists(folder_ / "home" / "spool")) return files;
    for (const auto& entry : fs::directory_iterator(folder_ / "home" / "spool")) {
      files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
  }
};

// A printed report: the reset, 21 + 28 lines ended by CR LF, one form feed.
void ExpectPrintedReport(const std::string& bytes) {
  EXPECT_THAT(bytes, StartsWith(kPcprReset + "    "));
  EXPECT_THAT(bytes, EndsWith("\r\n\f\r"));
  std::size_t lineEnds = 0;
  for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) {
    ++lineEnds;
  }
  EXPECT_EQ(lineEnds, 49u);
  EXPECT_THAT(bytes, HasSubstr("WEDGE21.TNK"));
  EXPECT_THAT(bytes, HasSubstr("\x1c\x42\x1b\x4b"));  // kanji mode
}

TEST_F(PrinterProgram, ReportOnTheScreenPagesByEight) {
  ASSERT_EQ(Run(std::string(kLoad) + "7{RET}").status, 0);
  EXPECT_THAT(DumpRow(2), StartsWith("     ファイル名 : WEDGE21.TNK"));
  EXPECT_THAT(DumpRow(20), StartsWith("[ESC]戻る"));
  ASSERT_EQ(Run(std::string(kLoad) + "7{RET}{ROLLUP}").status, 0);
  EXPECT_THAT(DumpRow(2), StartsWith(" -----"));  // line 9, the rule
  EXPECT_THAT(DumpRow(6), StartsWith("    1    2.000E+00"));
  EXPECT_TRUE(Spooled().empty());
}

TEST_F(PrinterProgram, ReportAndHardCopyGoToTheSpoolFolder) {
  ASSERT_EQ(Run(std::string(kLoad) + "7{DOWN}{RET}{COPY}").status, 0);
  std::vector<fs::path> files = Spooled();
  ASSERT_EQ(files.size(), 5u);  // each job with its readable twins
  auto report = std::find_if(files.begin(), files.end(), [](const fs::path& f) {
    return f.filename().string().ends_with("-report.prn");
  });
  auto copy = std::find_if(files.begin(), files.end(), [](const fs::path& f) {
    return f.filename().string().ends_with("-hardcopy.prn");
  });
  ASSERT_NE(report, files.end());
  ASSERT_NE(copy, files.end());
  ExpectPrintedReport(testing::SlurpFile(*report));
  // 20 text rows of two main and two gap lines of 655 bytes, between the
  // reset and the eject with the second reset.
  const std::string copied = testing::SlurpFile(*copy);
  EXPECT_EQ(copied.size(), 5 + 80 * 655 + 5 + 5u);
  EXPECT_THAT(copied, EndsWith(std::string("\r\n\f \0", 5) + kPcprReset));

  // The twins: the report as UTF-8 text, line for line as the screen shows
  // it, and the copied screen as a picture.
  fs::path text = fs::path(*report).replace_extension("txt");
  std::vector<std::string> lines;
  std::stringstream in(testing::SlurpFile(text));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 49u);
  EXPECT_EQ(lines[0], "     ファイル名 : WEDGE21.TNK");
  EXPECT_THAT(lines[12], StartsWith("    1    2.000E+00"));
  PngPicture picture;
  ASSERT_EQ(ReadPng(fs::path(*copy).replace_extension("png").string(), picture), PngStatus::kOk);
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 400);
  // And the report as a PDF page.
  const std::string pdf = testing::SlurpFile(fs::path(*report).replace_extension("pdf"));
  EXPECT_TRUE(pdf.starts_with("%PDF-")) << pdf.substr(0, 20);
}

// --printer-form pdf: the report and the hard copy reach the target as PDF
// pages, so that a print command such as lp prints them on any printer.
TEST_F(PrinterProgram, PdfFormSendsPdfPages) {
  ASSERT_EQ(Run(std::string(kLoad) + "7{DOWN}{RET}",
                {"--printer", "|tee printed.pdf", "--printer-form", "pdf"})
                .status,
            0);
  const std::string report = testing::SlurpFile(folder_ / "printed.pdf");
  ASSERT_TRUE(report.starts_with("%PDF-")) << report.substr(0, 20);
  const testing::ProgramRun text = testing::RunShell(
      "pdftotext " + testing::ShellQuote((folder_ / "printed.pdf").string()) + " -", folder_);
  EXPECT_THAT(text.out, HasSubstr("WEDGE21.TNK"));
  EXPECT_THAT(text.out, HasSubstr("ファイル名"));

  ASSERT_EQ(Run("{COPY}", {"--printer", "|tee copy.pdf", "--printer-form", "pdf"}).status, 0);
  const testing::ProgramRun info = testing::RunShell(
      "pdfinfo " + testing::ShellQuote((folder_ / "copy.pdf").string()), folder_);
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_THAT(info.out, HasSubstr("Pages:"));

  EXPECT_EQ(Run("", {"--printer-form", "postscript"}).status, 2);
}

TEST_F(PrinterProgram, CommandAndDeviceTargets) {
  ASSERT_EQ(Run(std::string(kLoad) + "7{DOWN}{RET}", {"--printer", "|tee printed.prn"}).status, 0);
  ExpectPrintedReport(testing::SlurpFile(folder_ / "printed.prn"));

  // A device that is not there: not ready, and the menu stays.
  testing::ProgramRun run =
      Run(std::string(kLoad) + "7{DOWN}{RET}", {"--printer", (folder_ / "lp0").string()});
  ASSERT_EQ(run.status, 0);
  EXPECT_THAT(DumpRow(20), HasSubstr("プリンタ未準備"));
  EXPECT_FALSE(fs::exists(folder_ / "lp0"));
  EXPECT_TRUE(Spooled().empty());

  run = Run("", {"--printer", "|"});
  EXPECT_EQ(run.status, 2);
  EXPECT_THAT(run.err, HasSubstr("--printer"));
}

// The printed report and the hard copy follow the screens' language on both
// printer families: in English the report is ASCII but for what the user
// typed (here half-width katakana in the memo), and the hard copy is a
// picture of the English screen; the data file and TONARK.DEF are the same
// bytes in both languages.
TEST_F(PrinterProgram, ReportAndHardCopyFollowTheLanguageButTheFilesDoNot) {
  const std::string typed = "ﾃｽﾄ";  // the user's text in the memo
  const std::string typedSjis = "\xC3\xBD\xC4";
  const std::string kanjiIn("\x1c\x42\x1b\x4b", 4);
  struct Family {
    const char* name;
    const char* choice;  // in the list of settings item 7
    std::string reset;   // what the report starts with
  } families[] = {{"NEC PC-PR", "{RET}", kPcprReset}, {"ESC/P", "{DOWN}{RET}", "\x1b\x40"}};
  for (const Family& family : families) {
    SCOPED_TRACE(family.name);
    // The family written to TONARK.DEF (item 9, YES), a new data set typed
    // and fitted, saved, printed, and the screen copied.
    const std::string keys = std::string("0{DOWN*6}{RET}") + family.choice +
                             "{DOWN*2}{RET}Y{RET}"
                             "1{RET}NONE{RET}FP4 " + typed + "{RET}TRAY{RET}20{RET}480{RET}D-76{RET}"
                             "0.08{RET}WEDGE{RET}0.09{RET}0.1{RET}0.13{RET}0.19{RET}0.28{RET}"
                             "0.41{RET}0.57{RET}0.75{RET}0.93{RET}1.1{RET}1.26{RET}1.41{RET}{ESC}"
                             "6{RET}4FILM{RET}7{DOWN}{RET}{COPY}";
    struct Printed {
      std::string report, hardCopy, dataFile, settings;
      PngPicture copied, screen;
    } printed[2];
    const char* languages[] = {"ja", "en"};
    for (int k = 0; k < 2; ++k) {
      fs::remove_all(folder_ / "home");
      fs::create_directory(folder_ / "home");
      fs::remove(folder_ / "FILM.TNK");
      ASSERT_EQ(Run(keys, {"--language", languages[k], "--png", (folder_ / "screen.png").string()})
                    .status,
                0);
      for (const fs::path& file : Spooled()) {
        const std::string name = file.filename().string();
        if (name.ends_with("-report.prn")) printed[k].report = testing::SlurpFile(file);
        if (name.ends_with("-hardcopy.prn")) printed[k].hardCopy = testing::SlurpFile(file);
        if (name.ends_with("-hardcopy.png")) ReadPng(file.string(), printed[k].copied);
      }
      ReadPng((folder_ / "screen.png").string(), printed[k].screen);
      printed[k].dataFile = testing::SlurpFile(folder_ / "FILM.TNK");
      printed[k].settings = testing::SlurpFile(folder_ / "home" / "TONARK.DEF");
    }
    const Printed& ja = printed[0];
    const Printed& en = printed[1];
    ASSERT_FALSE(ja.report.empty());
    ASSERT_FALSE(en.report.empty());
    EXPECT_THAT(ja.report, StartsWith(family.reset));
    EXPECT_THAT(en.report, StartsWith(family.reset));
    EXPECT_THAT(ja.report, HasSubstr(kanjiIn));
    EXPECT_THAT(en.report, HasSubstr("Film : FP4 " + typedSjis));
    EXPECT_THAT(en.report, HasSubstr("Gradation factor C1 :"));
    std::string rest = en.report;
    for (std::size_t at; (at = rest.find(typedSjis)) != std::string::npos;) rest.erase(at, 3);
    EXPECT_EQ(std::count_if(rest.begin(), rest.end(),
                            [](char c) { return static_cast<unsigned char>(c) >= 0x80; }),
              0);
    EXPECT_THAT(rest, Not(HasSubstr(kanjiIn)));
    EXPECT_EQ(std::count(en.report.begin(), en.report.end(), '\n'),
              std::count(ja.report.begin(), ja.report.end(), '\n'));

    // The hard copy is the screen's picture: the English one in English.
    ASSERT_FALSE(en.hardCopy.empty());
    EXPECT_EQ(en.hardCopy.size(), ja.hardCopy.size());
    EXPECT_NE(en.hardCopy, ja.hardCopy);
    EXPECT_TRUE(en.copied.dots == en.screen.dots && !en.screen.dots.empty());

    EXPECT_FALSE(ja.dataFile.empty());
    EXPECT_EQ(en.dataFile, ja.dataFile);
    EXPECT_FALSE(ja.settings.empty());
    EXPECT_EQ(en.settings, ja.settings);
  }
}

}  // namespace
}  // namespace tonark
