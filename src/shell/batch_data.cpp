/*
 * Turns a host data file into a checked DataSet, fits it, and reads the settings for the batch
 * commands. Each failure is reported through BatchFail as one "tonark: FILE: message" line with a
 * status from BatchStatus. LoadBatchDataSet comes first, and FitBatchDataSet then works on the set
 * it filled. ReferencesFromSettings and ReadBatchSettings share a per-run flag, so a damaged
 * TONARK.DEF is named only once however often it is read.
 */
#include "shell/batch_data.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "datadialog/data_file_io.h"
#include "dataset/fit_messages.h"
#include "dataset/usable_pairs.h"
#include "format/sjis.h"
#include "model/parameter_calculation.h"
#include "settings/settings_file_io.h"
#include "shell/batch_command.h"

namespace tonark {

int BatchFail(std::ostream& err, const std::string& file, const std::string& message,
              int status) {
  err << "tonark: " << file << ": " << message << "\n";
  return status;
}

int LoadBatchDataSet(const std::string& file, DataSet& data, std::ostream& err) {
  DataFileResult read = ReadDataFileAt(data, file);
  // A file that cannot be opened is told apart from any other read error; the others get the
  // reader's own description in parentheses.
  if (read.error == DataFileError::kCannotOpen) {
    return BatchFail(err, file, "cannot be read (no such file, or not a regular file)",
                     kBatchBadInput);
  }
  if (!read.ok()) {
    return BatchFail(err, file,
                     "is not a TONARK data file (" + DescribeDataFileResult(read) + ")",
                     kBatchBadInput);
  }
  // A pair that the table would refuse gives no logarithm or figures that
  // mean nothing: the file is refused, naming the record that holds it.
  if (UnusablePair bad = FindUnusablePair(data)) {
    // The pair number is 1-based, so pair 3 is element 2 of the array.
    const double value = bad.exposure ? data.exposures[static_cast<std::size_t>(bad.pair - 1)]
                                      : data.densities[static_cast<std::size_t>(bad.pair - 1)];
    char text[160];
    std::snprintf(text, sizeof text,
                  "record %d (pair %d): the %s %g cannot be used (%s); nothing was done",
                  bad.Record(), bad.pair, bad.exposure ? "exposure" : "density", value,
                  bad.exposure ? "an exposure lies from 1E-9 to 1E9" : "a density lies from 0 to 6");
    return BatchFail(err, file, text, kBatchBadInput);
  }
  // The set is marked unmodified and named by the last component of the path, passed through
  // ToSjis, so "runs/HP5.TNK" gives HP5.TNK.
  data.modified = 0;
  data.fileName.Assign(ToSjis(std::filesystem::path(file).filename().string()));
  return kBatchOk;
}

int FitBatchDataSet(const std::string& file, DataSet& data, std::ostream& err,
                    BatchFitSummary& summary) {
  ParameterCalculation fit = CalculateParameterFit(data.exposures, data.densities, data.pointCount,
                                                   data.fogDensity, data.parameters,
                                                   data.fitStatus);
  // Any outcome but these two returns kBatchFitFailed before data.fitMethod or summary is touched.
  if (fit.outcome != FitOutcome::kConverged && fit.outcome != FitOutcome::kNotConverged) {
    return BatchFail(err, file, FitOutcomeEnglish(fit.outcome, fit.failure), kBatchFitFailed);
  }
  // Not converged: the parameters are kept and used, as in the menu.
  if (fit.outcome == FitOutcome::kNotConverged) {
    err << "tonark: " << file << ": " << FitOutcomeEnglish(fit.outcome, fit.failure) << "\n";
  }
  data.fitMethod = fit.method;
  summary = BatchFitSummary{fit.iterations, fit.sumOfSquares, fit.method, fit.secondChanceStarts,
                            fit.secondChanceEvaluations};
  return kBatchOk;
}

void ReadBatchSettings(SettingsRecord& settings) {
  // Defaults when there is no TONARK.DEF; a damaged one is named once a run.
  static bool noted = false;
  const std::string note = SettingsFileNote(ReadSettingsFile("A:", settings));
  if (!note.empty() && !noted) std::cerr << "tonark: " << note << "\n";
  noted = noted || !note.empty();
}

ReferenceDensities ReferencesFromSettings() {
  SettingsRecord settings;
  ReadBatchSettings(settings);
  return {settings.sensitivityDensity, settings.averageGradientDensity1,
          settings.averageGradientDensity2};
}

}  // namespace tonark
