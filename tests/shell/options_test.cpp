// The command line: options taken out, the argument text left for the
// start-up numbers, the batch forms.
#include "shell/options.h"

#include <gtest/gtest.h>


namespace tonark {
namespace {

ParsedOptions Parse(std::vector<std::string> arguments) { return ParseCommandLine(arguments); }

// Takes the arguments by value, so each test can hand a braced list of strings straight to
// ParseCommandLine.
TEST(OptionsTest, PlatformOptionsAreTakenOutOfTheArgumentText) {
  // Values come either as the next argument ("--keys k.txt") or after "=" ("--dump=out.txt"). A
  // value that looks like a slash word ("/h" after --home) goes to the option and never to the
  // argument text.
  ParsedOptions parsed = Parse({"--headless", "/3", "--keys", "k.txt", "--dump=out.txt", "/1",
                                "--png", "o.png", "--trace", "t.txt", "--scale", "3", "--home",
                                "/h", "--printer", "|lp -o raw"});
  ASSERT_TRUE(parsed.ok) << parsed.error;
  const ProgramOptions& o = parsed.options;
  // Only the words that are not options are left, each joined with one leading space in the order
  // given, which is the form ReadStartNumbers reads.
  EXPECT_EQ(o.argumentText, " /3 /1");
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.keysFile, "k.txt");
  EXPECT_EQ(o.dumpFile, "out.txt");
  EXPECT_EQ(o.pngFile, "o.png");
  EXPECT_EQ(o.traceFile, "t.txt");
  EXPECT_EQ(o.scale, 3);
  EXPECT_EQ(o.home, "/h");
  // The printer value is one argument, so its spaces and the leading pipe are kept whole.
  EXPECT_EQ(o.printer, "|lp -o raw");
  EXPECT_EQ(o.batch.kind, BatchRequest::Kind::kNone);
  // With no arguments at all the argument text is empty, not a single space.
  EXPECT_EQ(Parse({}).options.argumentText, "");
  EXPECT_EQ(Parse({"/3/1"}).options.argumentText, " /3/1");
  // After "--" every word is argument text, even one spelled like an option.
  EXPECT_EQ(Parse({"--", "--keys"}).options.argumentText, " --keys");
}

TEST(OptionsTest, DrivesAndSerialChannels) {
  // A drive letter may be upper or lower case. A --com value is N=DEVICE with an optional ":SPEED"
  // or ":nocts" after it.
  ParsedOptions parsed = Parse({"--drive", "D=/media/usb", "--drive=e=/srv/data", "--com",
                                "2=/dev/ttyUSB0:9600", "--com", "3=/dev/ttyS1:nocts", "--com",
                                "1=/dev/pts/4"});
  ASSERT_TRUE(parsed.ok) << parsed.error;
  // Only the folders are stored, so a drive's letter follows from its place: the first is D:, the
  // next E:.
  EXPECT_EQ(parsed.options.drives, (std::vector<std::string>{"/media/usb", "/srv/data"}));
  ASSERT_EQ(parsed.options.comPorts.size(), 3u);
  // The channels keep the order they were given (2, 3, 1), not their numeric order.
  EXPECT_EQ(parsed.options.comPorts[0].channel, 2);
  EXPECT_EQ(parsed.options.comPorts[0].device, "/dev/ttyUSB0");
  EXPECT_EQ(parsed.options.comPorts[0].speed, 9600);
  EXPECT_FALSE(parsed.options.comPorts[0].noCts);
  EXPECT_EQ(parsed.options.comPorts[1].device, "/dev/ttyS1");
  // When ":nocts" stands where the speed would be, the speed stays 0.
  EXPECT_EQ(parsed.options.comPorts[1].speed, 0);
  EXPECT_TRUE(parsed.options.comPorts[1].noCts);
  EXPECT_EQ(parsed.options.comPorts[2].channel, 1);
  EXPECT_EQ(parsed.options.comPorts[2].device, "/dev/pts/4");
}

TEST(OptionsTest, BatchForms) {
  // The first word that is neither an option nor its value names the batch command, and the data
  // file follows it.
  ParsedOptions fit = Parse({"fit", "in.tnk", "-o", "out.tnk", "--json"});
  ASSERT_TRUE(fit.ok) << fit.error;
  EXPECT_EQ(fit.options.batch.kind, BatchRequest::Kind::kFit);
  EXPECT_EQ(fit.options.batch.file, "in.tnk");
  EXPECT_EQ(fit.options.batch.outputFile, "out.tnk");
  EXPECT_TRUE(fit.options.batch.json);
  // A platform option may come before the command word; --json and -o keep their defaults when not
  // given.
  ParsedOptions report = Parse({"--home", "/h", "report", "in.tnk"});
  ASSERT_TRUE(report.ok) << report.error;
  EXPECT_EQ(report.options.batch.kind, BatchRequest::Kind::kReport);
  EXPECT_FALSE(report.options.batch.json);
  EXPECT_EQ(report.options.batch.outputFile, "");
  ParsedOptions import = Parse({"import", "t.csv", "-o", "data", "--force"});
  ASSERT_TRUE(import.ok) << import.error;
  EXPECT_EQ(import.options.batch.kind, BatchRequest::Kind::kImport);
  EXPECT_EQ(import.options.batch.file, "t.csv");
  EXPECT_EQ(import.options.batch.outputFile, "data");
  EXPECT_TRUE(import.options.batch.force);
  ParsedOptions exported = Parse({"export", "in.tnk", "--csv"});
  ASSERT_TRUE(exported.ok) << exported.error;
  EXPECT_EQ(exported.options.batch.kind, BatchRequest::Kind::kExport);
  EXPECT_TRUE(exported.options.batch.csv);
  EXPECT_FALSE(exported.options.batch.force);
  ParsedOptions plot = Parse({"plot", "a.tnk", "b.tnk", "--kind=combined", "-o", "s.svg"});
  ASSERT_TRUE(plot.ok) << plot.error;
  EXPECT_EQ(plot.options.batch.kind, BatchRequest::Kind::kPlot);
  // Plot takes every following file name into `files`, not `file`.
  EXPECT_EQ(plot.options.batch.files, (std::vector<std::string>{"a.tnk", "b.tnk"}));
  EXPECT_EQ(plot.options.batch.plotKind, "combined");
  EXPECT_EQ(plot.options.batch.outputFile, "s.svg");
  ParsedOptions develop =
      Parse({"develop", "a.tnk", "b.tnk", "c.tnk", "--contrast", "average", "--target", "0.6"});
  ASSERT_TRUE(develop.ok) << develop.error;
  EXPECT_EQ(develop.options.batch.kind, BatchRequest::Kind::kDevelop);
  EXPECT_EQ(develop.options.batch.files.size(), 3u);
  EXPECT_EQ(develop.options.batch.contrast, "average");
  // Numbers such as the target and the merge offset are kept as the text typed and are not
  // converted here.
  EXPECT_EQ(develop.options.batch.target, "0.6");
  ParsedOptions targets = Parse({"develop", "a.tnk", "b.tnk", "--targets", "N=0.58,N+1=0.70",
                                 "--title=Delta 100 in DD-X"});
  ASSERT_TRUE(targets.ok) << targets.error;
  EXPECT_EQ(targets.options.batch.targets, "N=0.58,N+1=0.70");
  EXPECT_EQ(targets.options.batch.title, "Delta 100 in DD-X");
  ParsedOptions merge = Parse({"import", "t.csv", "--merge-offset", "0.40"});
  ASSERT_TRUE(merge.ok) << merge.error;
  EXPECT_EQ(merge.options.batch.mergeOffset, "0.40");
  EXPECT_TRUE(Parse({"report", "a.tnk", "--uncertainty"}).options.batch.uncertainty);
  // The publication pictures: plot without --kind, the report as a PDF.
  const ParsedOptions sheet = Parse({"plot", "a.tnk", "b.tnk", "--x-range", "0:1.5", "--above-fog",
                                     "--grid=tenths", "--look", "plotter", "-o", "s.pdf"});
  ASSERT_TRUE(sheet.ok) << sheet.error;
  EXPECT_EQ(sheet.options.batch.xRange, "0:1.5");
  EXPECT_EQ(sheet.options.batch.grid, "tenths");
  EXPECT_EQ(sheet.options.batch.look, "plotter");
  EXPECT_TRUE(sheet.options.batch.aboveFog);
  // Without --kind the plot kind stays empty.
  EXPECT_EQ(sheet.options.batch.plotKind, "");
  // An upper-case ".PDF" output is accepted for report, while an output ending ".tnk" is refused
  // in the cases below.
  EXPECT_TRUE(Parse({"report", "a.tnk", "-o", "R.PDF", "--paper", "a3"}).ok);
}

// Each bad line must fail, and its error must contain the expected words as a substring, so a
// message may say more. The cases cover a missing or unwanted value, --scale outside its range or
// with trailing letters, drives given out of order or twice, bad channel numbers and speeds, and
// options given to a command they do not belong to. That last check holds even when no command is
// named ("--force" alone).
TEST(OptionsTest, BadCommandLinesAreRefusedWithAReason) {
  struct Case {
    std::vector<std::string> arguments;
    std::string says;
  } cases[] = {
      {{"--hepl"}, "unknown option --hepl"},
      {{"--keys"}, "--keys needs a value"},
      {{"--keys="}, "--keys needs a value"},
      {{"--help=yes"}, "--help takes no value"},
      {{"--scale", "0"}, "--scale 0"},
      {{"--scale", "9"}, "--scale 9"},
      {{"--scale", "2x"}, "--scale 2x"},
      {{"--drive", "E=/x"}, "the next one is D:"},
      {{"--drive", "D=/x", "--drive", "D=/y"}, "the next one is E:"},
      {{"--drive", "/x"}, "D=FOLDER"},
      {{"--com", "4=/dev/ttyS0"}, "N from 1 to 3"},
      {{"--com", "1="}, "N from 1 to 3"},
      {{"--com", "1=/dev/ttyS0:fast"}, "speed"},
      {{"--com", "1=/dev/a", "--com", "1=/dev/b"}, "given twice"},
      {{"--com", "1=/dev/ttyS0:9600"}, "speed set in the program"},
      {{"--com", "2=:nocts"}, "speed"},
      {{"fit"}, "needs a data file"},
      {{"import", "a.csv", "b.csv"}, "takes one table; unexpected b.csv"},
      {{"fit", "a.tnk", "-o"}, "-o needs a file name"},
      {{"report", "a.tnk", "-o", "b.tnk"}, "tonark report writes a PDF only: -o REPORT.pdf"},
      {{"--json", "3"}, "--json belongs to"},
      {{"import"}, "needs a table: tonark import FILE.csv"},
      {{"import", "t.csv", "--json"}, "--json belongs to tonark fit, tonark report and tonark develop"},
      {{"fit", "a.tnk", "--x-range", "0:1"}, "--x-range belongs to tonark plot"},
      {{"develop", "a.tnk", "b.tnk", "--grid", "none"}, "--grid belongs to tonark plot"},
      {{"develop", "a.tnk", "b.tnk", "--above-fog"}, "--above-fog belongs to tonark plot"},
      {{"fit", "a.tnk", "--dpi", "300"}, "--dpi belongs to tonark plot and tonark develop"},
      {{"plot", "a.tnk", "--look"}, "--look needs a value"},
      {{"plot", "--kind", "gradient"}, "needs a data file: tonark plot FILE.TNK..."},
      {{"report", "a.tnk", "--kind", "gradient"}, "--kind belongs to tonark plot"},
      {{"plot", "a.tnk", "--kind", "gradient", "--uncertainty"}, "--uncertainty belongs to tonark fit and tonark report"},
      {{"fit", "a.tnk", "--target", "0.7"}, "--target belongs to tonark develop"},
      {{"--contrast", "gamma"}, "--contrast belongs to tonark develop"},
      {{"develop", "a.tnk", "--target"}, "--target needs a value"},
      {{"fit", "a.tnk", "--force"}, "--force belongs to tonark import"},
      {{"--force"}, "--force belongs to tonark import"},
      {{"export", "a.tnk"}, "tonark export needs --csv"},
      {{"import", "t.csv", "--csv"}, "--csv belongs to tonark export"},
      {{"fit", "a.tnk", "--targets", "0.5"}, "--targets belongs to tonark develop"},
      {{"import", "t.csv", "--title", "x"}, "--title belongs to tonark plot and tonark develop"},
      {{"develop", "a.tnk", "b.tnk", "--merge-offset", "0.4"},
       "--merge-offset belongs to tonark import"},
  };
  for (const auto& c : cases) {
    ParsedOptions parsed = Parse(c.arguments);
    // The first argument identifies the failing case; every case has at least one.
    EXPECT_FALSE(parsed.ok) << c.arguments[0];
    EXPECT_NE(parsed.error.find(c.says), std::string::npos) << parsed.error;
  }
}

TEST(OptionsTest, HelpNamesEveryOptionAndTheKeys) {
  // Each listed option, command word, key name and file name must appear somewhere in the help
  // text.
  std::string help = HelpText();
  for (const char* word : {"--headless", "--keys", "--dump", "--png", "--trace", "--scale", "--home",
                           "--drive", "--com", "--printer", "--help", "--version", "fit",
                           "report", "--json", "import", "export", "--force", "--csv", "--uncertainty", "plot", "--kind", "develop", "--contrast",
                           "--target", "--targets", "--title", "--merge-offset", "--look", "--x-range",
                           "--y-range", "--grid", "--aspect", "--legend-figure", "--above-fog",
                           "--dpi", "--paper", "ROLL UP", "ROLL DOWN", "HELP", "COPY", "STOP",
                           "CLR", "TONARK.DEF", "TONARK.HLP"}) {
    // A plain substring search, so a word found inside a longer one also counts as present.
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
}

}  // namespace
}  // namespace tonark
