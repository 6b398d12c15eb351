/*
 * Turns the program's arguments into ParsedOptions. A Parser walks the list once and hands each
 * "--" option to Option, which stores interactive settings straight into ProgramOptions and keeps
 * batch-only flags in its own fields; every other word is collected as a positional. Finish then
 * decides by the first positional whether a batch command was asked for. For a batch command it
 * checks which flags that command takes and copies the kept values into the batch request;
 * otherwise it rejects batch-only flags and joins the positionals into the argument text. The
 * first failure is kept and stops the walk.
 */
#include "shell/options.h"

#include <cctype>
#include <charconv>


namespace tonark {
namespace {

// Upper bounds checked by Scale, PrinterTimeout and Com (channel number, then bits per second);
// each of these values must also be at least 1.
constexpr int kMaxScale = 8;
constexpr int kMaxPrinterTimeout_s = 3600;
constexpr int kComChannels = 3;
constexpr long kMaxSpeed = 1000000;

// Accepts only a whole decimal number that fills the whole text: "12" gives 12, while "", "12a", "
// 12", "+3" and values beyond the range of long return false. A leading minus is read, so callers
// check the lower bound themselves.
bool ParseNumber(std::string_view text, long& value) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// Options that take a value, as "--name VALUE" or "--name=VALUE".
bool TakesValue(std::string_view name) {
  // Names must match exactly. An option missing from this list takes no value, and "--name=x" for
  // it fails in Option.
  for (std::string_view known :
       {"--keys", "--dump", "--png", "--trace", "--scale", "--home", "--drive", "--com",
        "--printer", "--printer-timeout", "--printer-form", "--language", "--help-language", "--kind", "--contrast", "--target", "--targets", "--title",
        "--merge-offset", "--look", "--x-range", "--y-range", "--grid", "--aspect",
        "--legend-figure", "--dpi", "--paper"}) {
    if (name == known) return true;
  }
  return false;
}

// Holds the state of one parse: the position in the argument list, the result being built and the
// batch flags seen so far, which Finish checks against the command and copies out. One Parser
// serves one Run.
class Parser {
 public:
  explicit Parser(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  // A "--" ends option parsing, so later words, even ones that begin with "--" or are "-o", become
  // positionals. "-o" is the output option only once a batch command name is the first positional;
  // before that, or in the interactive form, it is kept as a positional. The loop stops at the
  // first failure, and Finish runs only if every argument was accepted.
  ParsedOptions Run() {
    std::vector<std::string> positionals;
    bool optionsEnded = false;
    for (index_ = 0; index_ < arguments_.size() && result_.ok; ++index_) {
      const std::string& argument = arguments_[index_];
      if (!optionsEnded && argument == "--") {
        optionsEnded = true;
      } else if (!optionsEnded && argument.starts_with("--")) {
        Option(argument);
      } else if (!optionsEnded && argument == "-o" && IsBatch(positionals)) {
        // "-o" as the last argument has no file name, so Run returns the failure at once. A later
        // -o replaces an earlier one.
        if (index_ + 1 >= arguments_.size()) return Fail("-o needs a file name");
        output_ = arguments_[++index_];
        outputGiven_ = true;
      } else {
        positionals.push_back(argument);
      }
    }
    if (result_.ok) Finish(positionals);
    return result_;
  }

 private:
  // Compares the last four characters without regard to case, so "R.PDF" and ".pdf" pass and "pdf"
  // does not.
  static bool IsPdfName(const std::string& name) {
    if (name.size() < 4) return false;
    std::string extension = name.substr(name.size() - 4);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".pdf";
  }

  // A command is recognised only as the first positional; "fit" later in the list is just a word.
  static bool IsBatch(const std::vector<std::string>& positionals) {
    if (positionals.empty()) return false;
    const std::string& command = positionals[0];
    return command == "fit" || command == "report" || command == "import" || command == "export" ||
           command == "plot" || command == "develop";
  }

  // Only the first failure's message is kept; later calls leave it and just return the result.
  // Run's loop condition reads result_.ok, so clearing it ends the walk.
  ParsedOptions Fail(const std::string& message) {
    if (result_.ok) {
      result_.ok = false;
      result_.error = message;
    }
    return result_;
  }

  // Splits at the first '=', so "--title=a=b" has the value "a=b". An option in TakesValue takes
  // the text after '=' or else the next argument, even one that begins with "--"; either way an
  // empty value fails. Any other option given with '=' fails. Interactive settings go straight
  // into ProgramOptions, while batch flags wait in the parser's fields until Finish knows the
  // command.
  void Option(const std::string& argument) {
    std::size_t equals = argument.find('=');
    std::string name = argument.substr(0, equals);
    std::string value;
    if (TakesValue(name)) {
      if (equals != std::string::npos) {
        value = argument.substr(equals + 1);
      } else if (index_ + 1 < arguments_.size()) {
        value = arguments_[++index_];
      } else {
        Fail(name + " needs a value");
        return;
      }
      if (value.empty()) {
        Fail(name + " needs a value");
        return;
      }
    } else if (equals != std::string::npos) {
      Fail(name + " takes no value");
      return;
    }
    ProgramOptions& o = result_.options;
    if (name == "--help") {
      o.help = true;
    } else if (name == "--version") {
      o.version = true;
    } else if (name == "--headless") {
      o.headless = true;
    } else if (name == "--json") {
      json_ = true;
    } else if (name == "--force") {
      force_ = true;
    } else if (name == "--csv") {
      csv_ = true;
    } else if (name == "--uncertainty") {
      uncertainty_ = true;
    } else if (name == "--kind") {
      kind_ = value;
    } else if (name == "--contrast") {
      contrast_ = value;
    } else if (name == "--target") {
      target_ = value;
    } else if (name == "--targets") {
      targets_ = value;
    } else if (name == "--title") {
      title_ = value;
      titleGiven_ = true;
    } else if (name == "--merge-offset") {
      mergeOffset_ = value;
    } else if (name == "--above-fog") {
      publication_.aboveFog = true;
    } else if (name == "--look" || name == "--x-range" || name == "--y-range" ||
               name == "--grid" || name == "--aspect" || name == "--legend-figure" ||
               name == "--dpi" || name == "--paper") {
      PublicationOption(name, value);
    } else if (name == "--keys") {
      o.keysFile = value;
    } else if (name == "--dump") {
      o.dumpFile = value;
    } else if (name == "--png") {
      o.pngFile = value;
    } else if (name == "--trace") {
      o.traceFile = value;
    } else if (name == "--home") {
      o.home = value;
    } else if (name == "--printer") {
      o.printer = value;
    } else if (name == "--printer-form") {
      // When --printer-form is given more than once, the last one wins.
      if (value == "pdf" || value == "printer") {
        o.printerPdf = value == "pdf";
      } else {
        Fail("--printer-form " + value + ": give printer (the printer's own bytes) or pdf");
      }
    } else if (name == "--printer-timeout") {
      PrinterTimeout(value);
    } else if (name == "--language" || name == "--help-language") {
      // Both spellings set the same field; the error message names the spelling that was typed.
      if (value == "ja" || value == "en") {
        o.helpLanguage = value;
      } else {
        Fail(std::string(name) + " " + value + ": give ja or en");
      }
    } else if (name == "--scale") {
      Scale(value);
    } else if (name == "--drive") {
      Drive(value);
    } else if (name == "--com") {
      Com(value);
    } else {
      Fail("unknown option " + name);
    }
  }

  // The publication pictures' options: kept as typed, checked by the command.
  void PublicationOption(const std::string& name, const std::string& value) {
    // Called only for the eight names listed in Option, so any name that is not one of the first
    // seven is --paper. Values are stored as typed, with no checks.
    BatchRequest& p = publication_;
    std::string* field = name == "--look"            ? &p.look
                         : name == "--x-range"       ? &p.xRange
                         : name == "--y-range"       ? &p.yRange
                         : name == "--grid"          ? &p.grid
                         : name == "--aspect"        ? &p.aspect
                         : name == "--legend-figure" ? &p.legendFigure
                         : name == "--dpi"           ? &p.dpi
                                                     : &p.paper;
    *field = value;
  }

  // Accepts 1 to 3600 whole seconds. "0", "30s" or "-5" fail and leave the default in place.
  void PrinterTimeout(const std::string& value) {
    long seconds = 0;
    if (!ParseNumber(value, seconds) || seconds < 1 || seconds > kMaxPrinterTimeout_s) {
      Fail("--printer-timeout " + value + ": give a whole number of seconds from 1 to " +
           std::to_string(kMaxPrinterTimeout_s));
      return;
    }
    result_.options.printerTimeout_s = static_cast<int>(seconds);
  }

  // Accepts 1 to 8. Anything else fails and leaves scale at 0, which stands for the largest window
  // that fits.
  void Scale(const std::string& value) {
    long scale = 0;
    if (!ParseNumber(value, scale) || scale < 1 || scale > kMaxScale) {
      Fail("--scale " + value + ": give a whole number from 1 to " + std::to_string(kMaxScale));
      return;
    }
    result_.options.scale = static_cast<int>(scale);
  }

  // Drives must come in order from D:. The n-th --drive (n from 0) must name the letter 'D' + n,
  // in either case, then '=', then a folder of at least one character. Example: a first "--drive
  // d=/mnt" stores "/mnt" as D:, and a following "--drive f=/x" fails because E: comes next.
  void Drive(const std::string& value) {
    std::vector<std::string>& drives = result_.options.drives;
    char next = static_cast<char>('D' + drives.size());
    if (value.size() < 3 || value[1] != '=') {
      Fail("--drive " + value + ": write it as " + next + "=FOLDER");
      return;
    }
    // Lower-case ASCII letters are raised by 32 to upper case; any other character is compared as
    // it is.
    char letter = static_cast<char>(value[0] >= 'a' && value[0] <= 'z' ? value[0] - 32 : value[0]);
    if (letter != next) {
      Fail("--drive " + value + ": drives follow in order without gaps; the next one is " +
           std::string(1, next) + ":");
      return;
    }
    if (next > 'Z') {
      Fail("--drive " + value + ": there is no drive after Z:");
      return;
    }
    // Only the folder is stored; its letter follows from its position in drives.
    drives.push_back(value.substr(2));
  }

  // N=DEVICE[:SPEED][:nocts]. Channel 1 runs at the speed the program sets
  // (its settings), so a speed is given for channels 2 and 3 only.
  void Com(const std::string& value) {
    std::size_t equals = value.find('=');
    long channel = 0;
    if (equals == std::string::npos || !ParseNumber(value.substr(0, equals), channel) ||
        channel < 1 || channel > kComChannels || equals + 1 >= value.size()) {
      Fail("--com " + value + ": write it as N=DEVICE[:SPEED][:nocts] with N from 1 to 3");
      return;
    }
    ComMapping mapping;
    mapping.channel = static_cast<int>(channel);
    mapping.device = value.substr(equals + 1);
    constexpr std::string_view kNoCts = ":nocts";
    // The suffix is removed only when something comes before it, so "2=:nocts" keeps ":nocts" as
    // the device and then fails as a bad speed.
    if (mapping.device.size() > kNoCts.size() && mapping.device.ends_with(kNoCts)) {
      mapping.noCts = true;
      mapping.device.resize(mapping.device.size() - kNoCts.size());
    }
    // Any colon left after the suffix is taken as the speed separator. A device name that itself
    // holds a colon therefore fails unless a number follows its last colon.
    std::size_t colon = mapping.device.rfind(':');
    if (colon != std::string::npos) {
      long speed = 0;
      if (!ParseNumber(mapping.device.substr(colon + 1), speed) || speed < 1 ||
          speed > kMaxSpeed || colon == 0) {
        Fail("--com " + value + ": the speed after ':' must be a number of bits per second");
        return;
      }
      // This check comes after the speed is parsed, so "1=DEV:x" reports the bad speed rather than
      // the channel rule.
      if (channel == 1) {
        Fail("--com " + value +
             ": channel 1 runs at the speed set in the program; give a speed for channels 2 and 3 only");
        return;
      }
      mapping.speed = static_cast<int>(speed);
      mapping.device.resize(colon);
    }
    // Each channel may be mapped only once; a second mapping for the same channel fails.
    for (const auto& known : result_.options.comPorts) {
      if (known.channel == mapping.channel) {
        Fail("--com " + value + ": channel " + std::to_string(channel) + " is given twice");
        return;
      }
    }
    result_.options.comPorts.push_back(mapping);
  }

  // For a batch command, checks the number of files, the flags and the output name, then copies
  // the parsed values into o.batch: file is the first file, and files holds all of them in order.
  // For the interactive form, any batch-only flag fails, and the positionals become argumentText,
  // each with a blank before it: "3" "1" gives " 3 1".
  void Finish(const std::vector<std::string>& positionals) {
    ProgramOptions& o = result_.options;
    if (IsBatch(positionals)) {
      const std::string& command = positionals[0];
      using Kind = BatchRequest::Kind;
      o.batch.kind = command == "fit"       ? Kind::kFit
                     : command == "report"  ? Kind::kReport
                     : command == "import"  ? Kind::kImport
                     : command == "export"  ? Kind::kExport
                     : command == "plot"    ? Kind::kPlot
                                            : Kind::kDevelop;
      const bool import = o.batch.kind == Kind::kImport;
      // import reads one table; every other command takes several data files.
      const bool several = !import;
      // The command word on its own fails; the message asks for a table for import and for data
      // files otherwise.
      if (positionals.size() < 2) {
        Fail("tonark " + command + " needs a " + (import ? "table" : "data file") + ": tonark " +
             command + (import ? " FILE.csv" : several ? " FILE.TNK..." : " FILE.TNK"));
        return;
      }
      // Flags are checked before the extra-file check, so a wrong flag is reported first.
      if (!CheckBatchFlags(command, o.batch.kind)) return;
      // Only import is limited to one table, since several is false just for import.
      if (positionals.size() > 2 && !several) {
        Fail("tonark " + command + " takes one table; unexpected " + positionals[2]);
        return;
      }
      // The .pdf test runs only when -o was given; without it report prints as usual.
      if (outputGiven_ && o.batch.kind == Kind::kReport && !IsPdfName(output_)) {
        Fail("tonark report writes a PDF only: -o REPORT.pdf");
        return;
      }
      o.batch.file = positionals[1];
      o.batch.files.assign(positionals.begin() + 1, positionals.end());
      o.batch.outputFile = output_;
      o.batch.json = json_;
      o.batch.force = force_;
      o.batch.csv = csv_;
      o.batch.uncertainty = uncertainty_;
      o.batch.plotKind = kind_;
      o.batch.contrast = contrast_;
      o.batch.target = target_;
      o.batch.targets = targets_;
      o.batch.title = title_;
      o.batch.mergeOffset = mergeOffset_;
      o.batch.look = publication_.look;
      o.batch.xRange = publication_.xRange;
      o.batch.yRange = publication_.yRange;
      o.batch.grid = publication_.grid;
      o.batch.aspect = publication_.aspect;
      o.batch.legendFigure = publication_.legendFigure;
      o.batch.dpi = publication_.dpi;
      o.batch.paper = publication_.paper;
      o.batch.aboveFog = publication_.aboveFog;
      return;
    }
    // Outside a batch command, --json and the batch flags are refused, and the message names the
    // command that takes them.
    if (json_) {
      Fail("--json belongs to tonark fit, tonark report and tonark develop");
      return;
    }
    for (const auto& [given, name, owner] : BatchFlags()) {
      if (given) {
        Fail(std::string(name) + " belongs to " + owner);
        return;
      }
    }
    // With no positionals, argumentText stays "".
    for (const auto& argument : positionals) o.argumentText += " " + argument;
  }

  // One batch-only flag: whether it was given, its name, and the commands named in the error
  // message.
  struct FlagUse {
    bool given;
    const char* name;
    const char* owner;
  };
  // CheckBatchFlags indexes its takes array by the order of this list: entry k here pairs with
  // takes[k], so both must gain, lose or move entries together. String flags count as given when
  // non-empty, which Option guarantees for typed values; --title uses titleGiven_.
  std::vector<FlagUse> BatchFlags() const {
    return {{force_, "--force", "tonark import"},
            {csv_, "--csv", "tonark export"},
            {uncertainty_, "--uncertainty", "tonark fit and tonark report"},
            {!kind_.empty(), "--kind", "tonark plot"},
            {!contrast_.empty(), "--contrast", "tonark develop"},
            {!target_.empty(), "--target", "tonark develop"},
            {!targets_.empty(), "--targets", "tonark develop"},
            {titleGiven_, "--title", "tonark plot and tonark develop"},
            {!mergeOffset_.empty(), "--merge-offset", "tonark import"},
            {!publication_.look.empty(), "--look", "tonark plot and tonark develop"},
            {!publication_.dpi.empty(), "--dpi", "tonark plot and tonark develop"},
            {!publication_.paper.empty(), "--paper", "tonark plot, tonark develop and tonark report"},
            {!publication_.xRange.empty(), "--x-range", "tonark plot"},
            {!publication_.yRange.empty(), "--y-range", "tonark plot"},
            {!publication_.grid.empty(), "--grid", "tonark plot"},
            {!publication_.aspect.empty(), "--aspect", "tonark plot"},
            {!publication_.legendFigure.empty(), "--legend-figure", "tonark plot"},
            {publication_.aboveFog, "--above-fog", "tonark plot"}};
  }

  // Which of the flags the command takes.
  bool CheckBatchFlags(const std::string& command, BatchRequest::Kind kind) {
    using Kind = BatchRequest::Kind;
    // --json is checked on its own, before the table, with its own message.
    if (json_ && kind != Kind::kFit && kind != Kind::kReport && kind != Kind::kDevelop) {
      Fail("--json belongs to tonark fit, tonark report and tonark develop, not to tonark " +
           command);
      return false;
    }
    // One entry for each BatchFlags entry, in the same order (18 in all), true when the command
    // takes that flag. For import, only index 0 (--force) and index 8 (--merge-offset) are true.
    const bool takes[] = {kind == Kind::kImport, kind == Kind::kExport,
                          kind == Kind::kFit || kind == Kind::kReport, kind == Kind::kPlot,
                          kind == Kind::kDevelop, kind == Kind::kDevelop,
                          kind == Kind::kDevelop, kind == Kind::kDevelop || kind == Kind::kPlot,
                          kind == Kind::kImport,
                          kind == Kind::kPlot || kind == Kind::kDevelop,
                          kind == Kind::kPlot || kind == Kind::kDevelop,
                          kind == Kind::kPlot || kind == Kind::kDevelop || kind == Kind::kReport,
                          kind == Kind::kPlot, kind == Kind::kPlot, kind == Kind::kPlot,
                          kind == Kind::kPlot, kind == Kind::kPlot, kind == Kind::kPlot};
    const std::vector<FlagUse> flags = BatchFlags();
    for (std::size_t k = 0; k < flags.size(); ++k) {
      if (flags[k].given && !takes[k]) {
        Fail(std::string(flags[k].name) + " belongs to " + flags[k].owner + ", not to tonark " +
             command);
        return false;
      }
    }
    // export fails without --csv, and this is checked only after its other flags have passed.
    if (kind == Kind::kExport && !csv_) {
      Fail("tonark export needs --csv: tonark export FILE.TNK --csv");
      return false;
    }
    return true;
  }

  // Holds a reference, so the vector must outlive the Parser; ParseCommandLine keeps it alive for
  // the whole Run.
  const std::vector<std::string>& arguments_;
  // Shared by Run and Option. Option moves it past a value taken from the next argument, and Run's
  // increment then steps beyond that value.
  std::size_t index_ = 0;
  // ok starts true and is cleared only by Fail.
  ParsedOptions result_;
  bool json_ = false;
  bool force_ = false;
  bool csv_ = false;
  bool uncertainty_ = false;
  std::string kind_;
  std::string contrast_;
  std::string target_;
  std::string targets_;
  std::string title_;
  // Records that --title was given; BatchFlags reads it.
  bool titleGiven_ = false;
  std::string mergeOffset_;
  // Copied field by field into o.batch in Finish.
  BatchRequest publication_;  // the publication pictures' options only
  // Set by -o, so report's .pdf check applies only when an output was named.
  bool outputGiven_ = false;
  std::string output_;
};

}  // namespace

// Each call parses with a new Parser, so nothing carries over from one call to the next.
ParsedOptions ParseCommandLine(const std::vector<std::string>& arguments) {
  return Parser(arguments).Run();
}

// argv[0], the program's name, is skipped; the remaining arguments are copied in order.
ParsedOptions ParseCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return ParseCommandLine(arguments);
}

// The text printed for --version, ending in a newline.
std::string VersionText() { return "tonark 0.1\n"; }

// The full usage text for --help, returned as one raw string literal.
std::string HelpText() {
  return R"(usage: tonark [COLOUR [STYLE]] [options]
       tonark fit FILE.TNK... [-o OUT.TNK|FOLDER] [--json] [--uncertainty]
       tonark report FILE.TNK... [--json] [--uncertainty] [-o REPORT.pdf] [--paper P]
       tonark import FILE.csv [-o FOLDER] [--force] [--merge-offset D]
       tonark export FILE.TNK... --csv [-o OUT.csv|FOLDER]
       tonark plot FILE.TNK... [--kind KIND] [-o OUT.pdf|OUT.png|OUT.svg|OUT.hpgl]
                      [--x-range A:B] [--y-range A:B] [--grid stops|tenths|none]
                      [--title TEXT] [--above-fog] [--aspect equal|free]
                      [--legend-figure gamma|average|ci] [--look publication|plotter|screen]
                      [--dpi N] [--paper a4|a3|b5|b4|b3]
       tonark develop FILE.TNK... [--contrast ci|gbar|gamma|average]
                      [--targets [NAME=]G,...] [--title TEXT] [--json]
                      [-o CHART.pdf|CHART.png|CHART.svg] [--look ...] [--dpi N] [--paper P]

Sensitometry of photographic and X-ray film: characteristic curves, the
eight-parameter model fit, reports, plots and .TNK data files.

Start-up numbers (also written /4/1):
  COLOUR              highlight colour of the menus, 1-7 (0 or none: 4, green)
  STYLE               1: plots on a dark screen; otherwise on white paper

Options:
  --headless          run without a window (with --keys, for tests and scripts)
  --keys FILE         type the keys of a key script, then end
  --dump FILE         write the screen as text (UTF-8) when the program ends
  --png FILE          write a picture of the screen when the program ends
  --trace FILE        write the text of every screen shown, in order (for tests)
  --scale N           window scale, 1-8 (default: the largest window that fits
                      the desktop); the window can be resized and maximised
  --home DIR          the program's home, drive A: (default $TONARK_HOME, else
                      $XDG_DATA_HOME/tonark or ~/.local/share/tonark); it holds
                      TONARK.DEF and the help files TONARK.HLP and TONARKE.HLP
  --drive X=DIR       one more drive: D: first, then E:, ... in order
  --com N=DEV[:SPEED][:nocts]
                      serial channel N (1-3) on a host device, e.g. 2=/dev/ttyUSB0:300;
                      channel 1 runs at the speed set in the program, channels 2 and 3
                      at SPEED (default: the device's own); nocts for a line without
                      clear-to-send (three-wire cable, many USB adapters)
  --printer TARGET    printer: a device, "|command" or a folder (default: spool/ in the home)
  --printer-form printer|pdf
                      what the report and the hard copy send to the printer:
                      the printer's own bytes (default) or PDF pages, e.g.
                      --printer "|lp" --printer-form pdf for any CUPS printer
  --printer-timeout SECONDS
                      give a print job up when the printer takes nothing for this
                      long, and end a print command that does not finish (default 30)
  --language ja|en    the screens, the printed report, the hard copy and the help
                      (TONARK.HLP or TONARKE.HLP) in Japanese or English; default:
                      Japanese in a ja locale (the first of LC_ALL, LC_MESSAGES,
                      LANG that is set), English otherwise. The reports of the
                      batch commands stay Japanese unless --language en is given.
  --help-language ja|en
                      the same as --language
  --help              this text
  --version           the program's version

Batch commands (host file names):
  fit FILE.TNK...     fit the model and print the report, file by file; one
                      file's failure does not stop the others (exit status 1
                      if any file was bad input, else 2 if any fit failed)
    -o OUT.TNK        also write the data set with its parameters (several
                      files: -o FOLDER, each written there under its name)
  report FILE.TNK...  print the report of files that carry parameters
    --json            print the results as JSON instead, one object a line
                      per file (with the standard errors of the parameters
                      and figures)
    --uncertainty     add the standard errors after the report
    -o REPORT.pdf     write the report as an A4 PDF instead (one file; --paper
                      for another paper), Japanese texts in IPAGothic
  import FILE.csv     one data file per density column of a table (first
                      column: log exposure, or relative exposure when its
                      header says E, exposure or rel...)
    -o FOLDER         where the data files go (default: the current folder)
    --force           replace data files of the same names (all of them or none)
    --merge-offset D  merge each column with the next one of the same time (a
                      strip and its second exposure, "5.5 min" and "5.5 min 3e")
                      into one data set, the second's log exposure moved by D
  export FILE.TNK... --csv
                      the pairs, model densities, residuals, parameters and
                      figures as a comma-separated table (several files: each
                      table after a line "# FILE")
    -o OUT.csv        write it to a file instead of standard output (several
                      files: -o FOLDER, NAME.csv for each)
  plot FILE.TNK...    draw a sheet of the data sets: by default in the
                      publication look (any number of data sets, a legend of
                      the memo's film and development time, else the file name)
    --kind KIND       characteristic (default), gradient, residual or combined
    -o OUT.pdf        the file and its form by its extension: .pdf (vector,
                      the paper of TONARK.DEF or --paper), .png (--dpi N,
                      default 150), .svg (vector, real text); without -o SVG
                      goes to standard output
    --x-range A:B     the log E axis (default: the data with a margin)
    --y-range A:B     the other axis (default: the data with a margin)
    --grid G          stops (default: every 0.3 log E and 0.1 density), tenths
                      or none
    --title TEXT      a title above the sheet
    --above-fog       densities above each curve's base plus fog
    --aspect A        equal (default: one log E unit as long as one density
                      unit) or free (the sheet fills the page)
    --legend-figure F gamma, average (gradient) or ci after each legend entry
    --look L          publication (default); plotter: the plotter's drawing as
                      .svg (stroke text) or .hpgl/.plt (HP-GL, always this
                      look); screen: the screen's picture as .png. These two
                      take up to five data sets, as the plot menu does
  develop FILE.TNK... the contrast over the development time of a series of
                      data sets (time and temperature from the memo)
    --contrast C      ci (default: the contrast index), gbar (G-bar), gamma
                      (the maximum gradient) or average (the average gradient);
                      CI and G-bar start from the base plus fog: the memo's fog
                      density, or the fitted curve's minimum when the fog is 0
                      or within 0.02 of it
    --targets LIST    the development time for each contrast, e.g. 0.58 or
                      N-1=0.50,N=0.58,N+1=0.70 (with ci and no targets:
                      N-2=0.40,N-1=0.50,N=0.58,N+1=0.70,N+2=0.88)
    --target G        the same for one contrast
    --title TEXT      the chart's title
    --json            the table, the law and the times as JSON
    -o CHART.pdf      the chart of contrast over time (.pdf, .png or .svg, in
                      the publication look; --look plotter for the plotter's
                      .svg, --look screen for the screen's .png)

Drives: A: the program's home, B: the host's root /, C: the folder tonark was
started in (the current drive), D: onwards from --drive.

Keys of the window:
  Esc ESC    Enter RET    Backspace BS    Tab TAB    Insert INS    Delete DEL
  PageDown ROLL UP    PageUp ROLL DOWN    arrows     Home CLR
  F1 or End HELP      F12 or Print COPY   Pause STOP
  Shift gives SHIFT, Ctrl gives CTRL.
  Closing the window asks first when the data hold unsaved changes; a second
  close while the question stands ends at once.
)";
}

}  // namespace tonark
