// The batch forms of the program, on the same data file, fit and report code
// as the menus:
//   tonark fit FILE.TNK [-o OUT.TNK] [--json]   fit, print the report, save
//   tonark report FILE.TNK [--json]             print the report of a fitted file
//   tonark import FILE.csv [-o FOLDER] [--force] one data file per curve of a table
//   tonark export FILE.TNK --csv [-o OUT.csv]    the data set as a table
//   tonark plot FILE.TNK... --kind KIND [-o OUT.svg|OUT.png|OUT.hpgl]  a plot sheet
// Output is UTF-8. The reference densities come from TONARK.DEF on drive A:
// (the program's home) when the drives are configured and it exists, else
// from the defaults.
#pragma once

#include <ostream>

#include "shell/options.h"

namespace tonark {

// Exit statuses of the batch command.
enum BatchStatus : int {
  kBatchOk = 0,
  kBatchBadInput = 1,  // a file that cannot be read or written, not a data
                       // file or table, a report of a file without parameters,
                       // or an import that would replace a file without --force
  kBatchFitFailed = 2,  // the fit gave no parameters; nothing is written
};

// Runs one batch request: the report (or JSON) goes to `out`, messages to
// `err`. Returns a BatchStatus.
int RunBatchCommand(const BatchRequest& request, std::ostream& out, std::ostream& err);

}  // namespace tonark
