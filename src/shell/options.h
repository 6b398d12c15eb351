// The program's command line:
//   tonark [COLOUR [STYLE]] [options]        the interactive program
//   tonark fit FILE.TNK [-o OUT.TNK] [--json] [--uncertainty]
//   tonark report FILE.TNK [--json] [--uncertainty]
//   tonark plot FILE.TNK... [--kind KIND] [-o OUT.pdf|OUT.png|OUT.svg|OUT.hpgl]
//   tonark develop FILE.TNK... [--contrast ci|gbar|gamma|average]
//                  [--targets [NAME=]G,...] [--title TEXT] [--json]
//                  [-o CHART.svg|CHART.png]
//   tonark import FILE.csv [-o FOLDER] [--force] [--merge-offset D]
//   tonark export FILE.TNK --csv [-o OUT.csv]
// Options beginning with "--" belong to the new platform and are taken out
// first; what is left becomes the argument text the old program read its two
// start-up numbers from (" /3/1" as well as " 3 1").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tonark {

// A serial channel mapped to a host device: --com N=DEV[:speed][:nocts].
struct ComMapping {
  int channel = 0;    // 1 to 3
  std::string device;
  int speed = 0;      // bits per second (channels 2 and 3); 0 when not given
  bool noCts = false; // ready without clear-to-send
};

// The batch forms, handed to RunBatchCommand (shell/batch_command.h) once
// the drives are set up (A:\TONARK.DEF holds the reference densities).
struct BatchRequest {
  enum class Kind { kNone, kFit, kReport, kImport, kExport, kPlot, kDevelop };
  Kind kind = Kind::kNone;
  std::string file;        // host path of the data file (of the table for import)
  std::vector<std::string> files;  // plot and develop: every data file, in order
  // -o: host path of the fitted data file, of the folder the imported data
  // files go to, or of the exported table; "" for none (import: the current
  // folder; export: standard output)
  std::string outputFile;
  bool json = false;
  bool force = false;      // import: replace existing data files
  bool csv = false;        // export: as a comma-separated table
  bool uncertainty = false;  // fit, report: the standard errors after the report
  std::string plotKind;    // plot: characteristic, gradient, residual or combined
  std::string contrast;    // develop: ci, gbar, gamma or average ("" = ci)
  std::string target;      // develop: the contrast wanted, as typed ("" = none)
  std::string targets;     // develop: several, "0.5,0.58" or "N-1=0.50,N=0.58" ("" = none)
  std::string title;       // develop: the chart's title ("" = the default)
  std::string mergeOffset; // import: the log-exposure shift of a second exposure ("" = none)
  // plot and develop: the publication pictures' options, as typed ("" = not
  // given); checked by the command.
  std::string look;          // --look publication|plotter|screen
  std::string xRange;        // --x-range A:B (plot)
  std::string yRange;        // --y-range A:B (plot)
  std::string grid;          // --grid stops|tenths|none (plot)
  std::string aspect;        // --aspect equal|free (plot)
  std::string legendFigure;  // --legend-figure gamma|average|ci (plot)
  std::string dpi;           // --dpi N (.png)
  std::string paper;         // --paper a4|a3|b5|b4|b3
  bool aboveFog = false;     // --above-fog (plot)
};

struct ProgramOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::string keysFile;   // --keys: key script
  std::string dumpFile;   // --dump: text dump of the screen at the end
  std::string pngFile;    // --png: picture of the screen at the end
  std::string traceFile;  // --trace: text dump of every screen shown, in order
  int scale = 0;          // --scale: window scale; 0 the largest that fits the desktop
  std::string home;       // --home: the program's home (drive A:); "" = default
  std::vector<std::string> drives;  // --drive D=DIR, E=DIR, ...: host folders from D: on
  std::vector<ComMapping> comPorts;
  std::string printer;    // --printer: device, "|command" or folder; "" = default
  int printerTimeout_s = 30;  // --printer-timeout
  bool printerPdf = false;    // --printer-form pdf: reports and hard copies as PDF
  std::string helpLanguage;   // --language (--help-language): "ja", "en", or "" (from the locale)
  // The argument text as the old system passed it: one blank and the
  // remaining arguments joined by blanks ("" when there are none).
  std::string argumentText;
  BatchRequest batch;
};

struct ParsedOptions {
  bool ok = true;
  std::string error;  // what was wrong, for stderr, when !ok
  ProgramOptions options;
};

ParsedOptions ParseCommandLine(const std::vector<std::string>& arguments);
ParsedOptions ParseCommandLine(int argc, const char* const* argv);

// The text of --help: every option and the keys of the window.
std::string HelpText();
std::string VersionText();

}  // namespace tonark
