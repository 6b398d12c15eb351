#include "shell/batch_command.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "data/data_file_io.h"
#include "dataset/curve_table.h"
#include "platform/dos/whole_file.h"
#include "format/sjis.h"
#include "model/derived_quantities.h"
#include "shell/batch_data.h"
#include "shell/batch_json.h"
#include "shell/batch_plot.h"
#include "shell/develop_command.h"
#include "report/report_lines.h"
#include "report/uncertainty_lines.h"
#include "settings/settings_file_io.h"

namespace tonark {
namespace {

// A report line for a terminal: control bytes (a memo can hold any byte) are
// shown as \xHH, so that a data file cannot move the cursor or clear the
// screen. UTF-8 never puts such bytes inside a character.
std::string VisibleControlBytes(const std::string& text) {
  std::string shown;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      shown += escape;
    } else {
      shown += c;
    }
  }
  return shown;
}

void PrintReport(std::ostream& out, const BatchReport& report, const BatchRequest& request) {
  if (request.json) {
    out << BatchReportJson(report);
    return;
  }
  for (const ReportLine& line : BuildReportLines(*report.data, report.figures)) {
    out << VisibleControlBytes(ToUtf8(line.trimmed())) << "\n";
  }
  if (request.uncertainty) {
    for (const ReportLine& line :
         BuildUncertaintyLines(*report.data, report.figures, report.uncertainty)) {
      out << ToUtf8(line.trimmed()) << "\n";
    }
  }
}

// A table of at most this many bytes is read (50 rows of 50 columns of
// wide numbers stay far below it).
constexpr std::uintmax_t kMaxTableBytes = 1 << 20;

bool ReadTable(const std::string& file, std::string& text) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return false;
  if (std::filesystem::file_size(file, error) > kMaxTableBytes || error) return false;
  std::ifstream in(file, std::ios::binary);
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The file of the folder that the DOS view would take for `name` (names are
// matched without regard to case), or "" when there is none.
std::filesystem::path ExistingEntry(const std::filesystem::path& folder, const std::string& name) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (Upper(entry.path().filename().string()) == name) return entry.path();
  }
  return {};
}

int RunImport(const BatchRequest& request, std::ostream& out, std::ostream& err) {
  std::string text;
  if (!ReadTable(request.file, text)) {
    return BatchFail(err, request.file,
                     "cannot be read (no such file, not a regular file, or over 1 MB)",
                     kBatchBadInput);
  }
  const CurveTable table =
      ReadCurveTable(text, std::filesystem::path(request.file).filename().string());
  if (!table.ok()) {
    const std::string where = table.line > 0 ? "line " + std::to_string(table.line) + ": " : "";
    return BatchFail(err, request.file, where + table.error + "; nothing was written",
                     kBatchBadInput);
  }
  const std::filesystem::path folder = request.outputFile.empty() ? "." : request.outputFile;
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    return BatchFail(err, folder.string(), "is not a folder; nothing was written",
                     kBatchBadInput);
  }
  // Every name is checked before the first file is written.
  std::vector<std::filesystem::path> targets;
  std::vector<bool> existed;
  for (const ImportedCurve& curve : table.curves) {
    const std::filesystem::path existing = ExistingEntry(folder, curve.fileName);
    if (!existing.empty() && !request.force) {
      return BatchFail(err, existing.string(),
                       "exists; nothing was written (--force replaces it)", kBatchBadInput);
    }
    // Replacing would write to wherever the link leads, outside the folder.
    if (!existing.empty() && std::filesystem::is_symlink(existing, error)) {
      return BatchFail(err, existing.string(),
                       "is a symbolic link, which import does not replace; nothing was written",
                       kBatchBadInput);
    }
    targets.push_back(existing.empty() ? folder / curve.fileName : existing);
    existed.push_back(!existing.empty());
  }
  for (std::size_t k = 0; k < targets.size(); ++k) {
    if (!WriteDataFileAt(table.curves[k].data, targets[k]).ok()) {
      // The files this run made go again; replaced ones cannot come back.
      for (std::size_t j = 0; j < k; ++j) {
        if (!existed[j]) std::filesystem::remove(targets[j], error);
      }
      return BatchFail(err, targets[k].string(), "cannot be written", kBatchBadInput);
    }
  }
  for (std::size_t k = 0; k < targets.size(); ++k) {
    const ImportedCurve& curve = table.curves[k];
    out << targets[k].string() << ": " << curve.header << " (" << curve.data.pointCount
        << " pairs)\n";
  }
  return kBatchOk;
}

}  // namespace

int RunBatchCommand(const BatchRequest& request, std::ostream& out, std::ostream& err) {
  if (request.kind == BatchRequest::Kind::kNone) return kBatchOk;
  if (request.kind == BatchRequest::Kind::kImport) return RunImport(request, out, err);
  if (request.kind == BatchRequest::Kind::kPlot) return RunPlotCommand(request, out, err);
  if (request.kind == BatchRequest::Kind::kDevelop) return RunDevelopCommand(request, out, err);
  DataSet data;
  if (int status = LoadBatchDataSet(request.file, data, err); status != kBatchOk) return status;

  if (request.kind == BatchRequest::Kind::kExport) {
    DerivedQuantities figures;
    if (CheckReportable(data) == ReportRefusal::kNone) {
      figures = ComputeReportQuantities(data.exposures, data.densities,
                                        std::clamp(data.pointCount, 0, kMaxPairs), data.parameters,
                                        data.fogDensity, ReferencesFromSettings());
    }
    const std::string table = CurveTableOfDataSet(data, figures);
    if (request.outputFile.empty()) {
      out << table;
    } else if (ReplaceHostFile(request.outputFile, table) != 0) {
      return BatchFail(err, request.outputFile, "cannot be written; nothing was saved",
                       kBatchBadInput);
    }
    return kBatchOk;
  }

  BatchReport report{request.file, &data, {}, ReferencesFromSettings(), std::nullopt, {}};
  if (request.kind == BatchRequest::Kind::kFit) {
    BatchFitSummary summary;
    if (int status = FitBatchDataSet(request.file, data, err, summary); status != kBatchOk) {
      return status;
    }
    report.fit = summary;
    if (!request.outputFile.empty()) {
      DataFileResult written = WriteDataFileAt(data, request.outputFile);
      if (!written.ok()) {
        return BatchFail(err, request.outputFile, "cannot be written; nothing was saved",
                         kBatchBadInput);
      }
    }
  } else if (ReportRefusal refusal = CheckReportable(data); refusal != ReportRefusal::kNone) {
    return BatchFail(err, request.file, ReportRefusalEnglish(refusal), kBatchBadInput);
  }

  const int pairs = std::clamp(data.pointCount, 0, kMaxPairs);
  report.figures = ComputeReportQuantities(data.exposures, data.densities, pairs, data.parameters,
                                           data.fogDensity, report.references);
  report.uncertainty = ComputeFitUncertainty(data.exposures, data.densities, pairs, data.parameters,
                                             data.fogDensity, report.references, report.figures);
  PrintReport(out, report, request);
  return kBatchOk;
}

}  // namespace tonark
