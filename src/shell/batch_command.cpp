#include "shell/batch_command.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "datadialog/data_file_io.h"
#include "dataset/data_file.h"
#include "dataset/curve_table.h"
#include "platform/dos/whole_file.h"
#include "format/sjis.h"
#include "model/derived_quantities.h"
#include "shell/batch_data.h"
#include "shell/batch_json.h"
#include "shell/batch_plot.h"
#include "shell/develop_command.h"
#include "report/report_lines.h"
#include "report/report_pdf.h"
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

// A JSON text on one line (JSON Lines: one object per data file). Strings
// never hold a raw line break (JsonString escapes it), so every line break
// and the indentation after it are layout.
std::string OneLine(const std::string& json) {
  std::string line;
  line.reserve(json.size());
  for (std::size_t i = 0; i < json.size(); ++i) {
    if (json[i] != '\n') {
      line += json[i];
      continue;
    }
    while (i + 1 < json.size() && json[i + 1] == ' ') ++i;
  }
  return line + "\n";
}

void PrintReport(std::ostream& out, const BatchReport& report, const BatchRequest& request) {
  if (request.json) {
    out << OneLine(BatchReportJson(report));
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

// The files of the folder by the name the DOS view takes for them (names are
// matched without regard to case), read once.
std::map<std::string, std::filesystem::path> EntriesByDosName(const std::filesystem::path& folder) {
  std::map<std::string, std::filesystem::path> entries;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    entries.emplace(Upper(entry.path().filename().string()), entry.path());
  }
  return entries;
}

// A folder this run made; removed again (when still empty) unless cleared.
struct FolderMadeHere {
  std::filesystem::path folder;
  FolderMadeHere() = default;
  FolderMadeHere(const FolderMadeHere&) = delete;
  FolderMadeHere& operator=(const FolderMadeHere&) = delete;
  ~FolderMadeHere() {
    std::error_code error;
    if (!folder.empty()) std::filesystem::remove(folder, error);
  }
};

// --merge-offset: a shift in log exposure, within the table's +-9.
bool ParseMergeOffset(const std::string& text, double& offset) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, offset);
  return error == std::errc() && stop == end && std::isfinite(offset) && std::fabs(offset) <= 9.0;
}

int RunImport(const BatchRequest& request, std::ostream& out, std::ostream& err) {
  // Everything the table holds is shown with its control bytes escaped: a
  // header may hold any byte.
  const auto fail = [&err](const std::string& what, const std::string& why) {
    return BatchFail(err, VisibleControlBytes(what), VisibleControlBytes(why), kBatchBadInput);
  };
  CurveTableOptions options;
  if (!request.mergeOffset.empty()) {
    double offset = 0.0;
    if (!ParseMergeOffset(request.mergeOffset, offset)) {
      return fail("--merge-offset " + request.mergeOffset,
                  "give the log-exposure shift of the second exposure of each strip, such as "
                  "0.40 (from -9 to 9)");
    }
    options.mergeOffset = offset;
  }
  std::string text;
  if (!ReadTable(request.file, text)) {
    return fail(request.file, "cannot be read (no such file, not a regular file, or over 1 MB)");
  }
  const CurveTable table =
      ReadCurveTable(text, std::filesystem::path(request.file).filename().string(), options);
  if (!table.ok()) {
    const std::string where = table.line > 0 ? "line " + std::to_string(table.line) + ": " : "";
    return fail(request.file, where + table.error + "; nothing was written");
  }
  const std::filesystem::path folder = request.outputFile.empty() ? "." : request.outputFile;
  std::error_code error;
  // A folder that does not exist yet is made (one level), and taken away
  // again when the import writes nothing.
  FolderMadeHere made;
  if (!std::filesystem::exists(std::filesystem::symlink_status(folder, error)) &&
      std::filesystem::create_directory(folder, error)) {
    made.folder = folder;
  }
  if (!std::filesystem::is_directory(folder, error)) {
    return fail(folder.string(), "is not a folder (nor can it be made); nothing was written");
  }
  // Every name is checked before the first file is written.
  const std::map<std::string, std::filesystem::path> entries = EntriesByDosName(folder);
  std::vector<std::filesystem::path> targets;
  for (const ImportedCurve& curve : table.curves) {
    const auto existing = entries.find(curve.fileName);
    if (existing != entries.end() && !request.force) {
      return fail(existing->second.string(), "exists; nothing was written (--force replaces it)");
    }
    // Replacing would write to wherever the link leads, outside the folder.
    if (existing != entries.end() && std::filesystem::is_symlink(existing->second, error)) {
      return fail(existing->second.string(),
                  "is a symbolic link, which import does not replace; nothing was written");
    }
    targets.push_back(existing != entries.end() ? existing->second : folder / curve.fileName);
  }
  // The new set is written in full beside the old files, then each is renamed
  // over its old file: a failure or a kill before the renames leaves the
  // folder as it was.
  std::vector<StagedFile> staged(targets.size());
  for (std::size_t k = 0; k < targets.size(); ++k) {
    if (StageHostFile(targets[k].string(), FormatDataFile(table.curves[k].data), staged[k]) != 0) {
      for (std::size_t j = 0; j < k; ++j) DiscardStagedFile(staged[j]);
      return fail(targets[k].string(), "cannot be written; nothing was written");
    }
  }
  for (std::size_t k = 0; k < targets.size(); ++k) {
    if (CommitStagedFile(staged[k]) != 0) {
      for (std::size_t j = k + 1; j < targets.size(); ++j) DiscardStagedFile(staged[j]);
      return fail(targets[k].string(),
                  "cannot be renamed into place; the " + std::to_string(k) +
                      " files before it were written, it and the rest were not");
    }
  }
  made.folder.clear();  // it holds the new files
  for (const std::string& warning : table.warnings) {
    err << "tonark: " << VisibleControlBytes(request.file)
        << ": warning: " << VisibleControlBytes(warning) << "\n";
  }
  for (std::size_t k = 0; k < targets.size(); ++k) {
    const ImportedCurve& curve = table.curves[k];
    out << VisibleControlBytes(targets[k].string() + ": " + curve.header + " (" +
                               std::to_string(curve.data.pointCount) + " pairs)")
        << "\n";
  }
  return kBatchOk;
}

// fit, report or export of the one data file request.file.
int RunOneFile(const BatchRequest& request, std::ostream& out, std::ostream& err) {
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

// The combined exit status of several files: bad input wins (the command
// line or a file needs mending), then a failed fit, else success.
int CombinedStatus(int sofar, int status) {
  if (sofar == kBatchBadInput || status == kBatchBadInput) return kBatchBadInput;
  return std::max(sofar, status);
}

// fit, report and export of every data file given, in order. One file's
// failure is reported for that file and the others go on. With several
// files, -o names an existing folder, and each file's result goes there
// under the file's own name (export: NAME.csv).
int RunFileCommand(const BatchRequest& request, std::ostream& out, std::ostream& err) {
  const bool several = request.files.size() > 1;
  const bool exporting = request.kind == BatchRequest::Kind::kExport;
  std::error_code error;
  if (several && !request.outputFile.empty() &&
      !std::filesystem::is_directory(request.outputFile, error)) {
    return BatchFail(err, request.outputFile,
                     "is not a folder (with several data files, -o names the folder their "
                     "results go to); nothing was done",
                     kBatchBadInput);
  }
  int combined = kBatchOk;
  bool printed = false;
  for (const std::string& file : request.files) {
    std::string output = request.outputFile;
    if (several && !output.empty()) {
      const std::filesystem::path name = std::filesystem::path(file).filename();
      output = (std::filesystem::path(output) /
                (exporting ? name.stem().string() + ".csv" : name.string()))
                   .string();
    }
    BatchRequest single = request;
    single.file = file;
    single.outputFile = output;
    std::ostringstream one;
    const int status = RunOneFile(single, one, err);
    combined = CombinedStatus(combined, status);
    if (one.str().empty()) continue;
    if (several && !request.json) {
      // Reports apart by a blank line; each table of an export on standard
      // output named by a comment line, which the table reader passes over.
      if (printed) out << "\n";
      if (exporting) out << "# " << file << "\n";
    }
    out << one.str();
    printed = true;
  }
  return combined;
}

// tonark report FILES -o REPORT.pdf: the reports of every file given, each
// from a page of its own, in one PDF. A file that cannot be reported is
// said so and left out; nothing is written when none can.
int RunReportPdf(const BatchRequest& request, std::ostream& out, std::ostream& err) {
  if (request.json) {
    return BatchFail(err, request.outputFile, "the report goes either to a PDF or out as --json",
                     kBatchBadInput);
  }
  SettingsRecord settings;
  ReadBatchSettings(settings);
  PageSize page;
  int dpi = 0;
  if (!ReadPublicationPage(request, settings.paperSize, page, dpi, err)) return kBatchBadInput;
  std::vector<ReportDocument> reports;
  int combined = kBatchOk;
  for (const std::string& file : request.files) {
    BatchRequest single = request;
    single.file = file;
    single.outputFile.clear();
    std::ostringstream text;
    combined = CombinedStatus(combined, RunOneFile(single, text, err));
    if (!text.str().empty()) {
      reports.push_back({std::filesystem::path(file).filename().string(), text.str()});
    }
  }
  if (reports.empty()) return combined;
  // The report stands on portrait paper.
  const std::string bytes = ReportPdf(reports, page.height, page.width);
  if (int status = WritePublication(request.outputFile, bytes, out, err); status != kBatchOk) {
    return status;
  }
  return combined;
}

}  // namespace

int RunBatchCommand(const BatchRequest& request, std::ostream& out, std::ostream& err) {
  if (request.kind == BatchRequest::Kind::kNone) return kBatchOk;
  if (request.kind == BatchRequest::Kind::kImport) return RunImport(request, out, err);
  if (request.kind == BatchRequest::Kind::kPlot) return RunPlotCommand(request, out, err);
  if (request.kind == BatchRequest::Kind::kDevelop) return RunDevelopCommand(request, out, err);
  if (request.kind == BatchRequest::Kind::kReport && !request.outputFile.empty()) {
    return RunReportPdf(request, out, err);
  }
  return RunFileCommand(request, out, err);
}

}  // namespace tonark
