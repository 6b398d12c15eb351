// What every batch command does with a data file: read it from a host path,
// fit it as `tonark fit` does, take the reference densities of the settings,
// and say what went wrong as "tonark: FILE: message" on stderr.
#pragma once

#include <ostream>
#include <string>

#include "dataset/data_set.h"
#include "dataset/settings_record.h"
#include "model/derived_quantities.h"
#include "shell/batch_json.h"

namespace tonark {

// Writes "tonark: FILE: MESSAGE" and returns `status`.
int BatchFail(std::ostream& err, const std::string& file, const std::string& message,
              int status);

// Reads the data set of a host file and names it by the file's own name.
// Refused (kBatchBadInput, the reason on `err`): a file that cannot be read,
// one that is not a data file, a pair that the table would refuse.
int LoadBatchDataSet(const std::string& file, DataSet& data, std::ostream& err);

// Fits the data set as the menu does. kBatchFitFailed (the program's message
// with its reason on `err`) when it gives no parameters; a fit that stops at
// the iteration limit keeps its parameters and says so on `err`.
int FitBatchDataSet(const std::string& file, DataSet& data, std::ostream& err,
                    BatchFitSummary& summary);

// The reference densities of TONARK.DEF on drive A: (the program's home),
// the defaults when there is none.
ReferenceDensities ReferencesFromSettings();

// TONARK.DEF of the program's home, as a batch command reads it: a damaged
// file is named on standard error, once a run.
void ReadBatchSettings(SettingsRecord& settings);

}  // namespace tonark
