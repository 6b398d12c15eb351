#include "shell/batch_command.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "data/data_file_io.h"
#include "format/sjis.h"
#include "model/derived_quantities.h"
#include "model/parameter_calculation.h"
#include "dataset/fit_messages.h"
#include "shell/batch_json.h"
#include "report/report_lines.h"
#include "settings/settings_file_io.h"

namespace tonark {
namespace {

int Fail(std::ostream& err, const std::string& file, const std::string& message, int status) {
  err << "tonark: " << file << ": " << message << "\n";
  return status;
}

// The data set of a host file, named in the report as the file's own name.
int Load(const std::string& file, DataSet& data, std::ostream& err) {
  DataFileResult read = ReadDataFileAt(data, file);
  if (read.error == DataFileError::kCannotOpen) {
    return Fail(err, file, "cannot be read (no such file, or not a regular file)", kBatchBadInput);
  }
  if (!read.ok()) {
    return Fail(err, file,
                ToUtf8(TONARK_SJIS("TONARKのデータではありません.")) + " (" +
                    DescribeDataFileResult(read) + ")",
                kBatchBadInput);
  }
  data.modified = 0;
  data.fileName.Assign(ToSjis(std::filesystem::path(file).filename().string()));
  return kBatchOk;
}

ReferenceDensities ReferencesFromSettings() {
  SettingsRecord settings;
  ReadSettingsFile("A:", settings);  // defaults when there is no TONARK.DEF
  return {settings.sensitivityDensity, settings.averageGradientDensity1,
          settings.averageGradientDensity2};
}

void PrintReport(std::ostream& out, const BatchReport& report, bool json) {
  if (json) {
    out << BatchReportJson(report);
    return;
  }
  for (const ReportLine& line : BuildReportLines(*report.data, report.figures)) {
    out << ToUtf8(line.trimmed()) << "\n";
  }
}

}  // namespace

int RunBatchCommand(const BatchRequest& request, std::ostream& out, std::ostream& err) {
  if (request.kind == BatchRequest::Kind::kNone) return kBatchOk;
  DataSet data;
  if (int status = Load(request.file, data, err); status != kBatchOk) return status;

  BatchReport report{request.file, &data, {}, ReferencesFromSettings(), std::nullopt};
  if (request.kind == BatchRequest::Kind::kFit) {
    ParameterCalculation fit = CalculateParameterFit(data.exposures, data.densities,
                                                     data.pointCount, data.fogDensity,
                                                     data.parameters, data.fitStatus);
    if (fit.outcome != FitOutcome::kConverged && fit.outcome != FitOutcome::kNotConverged) {
      return Fail(err, request.file, ToUtf8(FitOutcomeMessage(fit.outcome)), kBatchFitFailed);
    }
    // Not converged: the parameters are kept and used, as in the menu.
    if (fit.outcome == FitOutcome::kNotConverged) {
      err << "tonark: " << request.file << ": " << ToUtf8(FitOutcomeMessage(fit.outcome)) << "\n";
    }
    data.fitMethod = fit.method;
    report.fit = BatchFitSummary{fit.iterations, fit.sumOfSquares, fit.method,
                                 fit.secondChanceStarts, fit.secondChanceEvaluations};
    if (!request.outputFile.empty()) {
      DataFileResult written = WriteDataFileAt(data, request.outputFile);
      if (!written.ok()) {
        return Fail(err, request.outputFile, "cannot be written; nothing was saved", kBatchBadInput);
      }
    }
  } else if (ReportRefusal refusal = CheckReportable(data); refusal != ReportRefusal::kNone) {
    return Fail(err, request.file, ToUtf8(ReportRefusalMessage(refusal)), kBatchBadInput);
  }

  const int pairs = std::clamp(data.pointCount, 0, kMaxPairs);
  report.figures = ComputeReportQuantities(data.exposures, data.densities, pairs, data.parameters,
                                           data.fogDensity, report.references);
  PrintReport(out, report, request.json);
  return kBatchOk;
}

}  // namespace tonark
