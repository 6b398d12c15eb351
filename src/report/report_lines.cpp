// Composes the N + 28 lines of the results report (one more naming the
// method when the fit's second chance gave the parameters).
#include "report/report_lines.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "format/number_text.h"
#include "dataset/fit_messages.h"
#include "format/sjis.h"
#include "model/characteristic_model.h"

namespace tonark {
namespace {

// All columns in this file are 1-based byte columns of the 60-byte line.
constexpr int kLabelColumn = 5;   // header labels, 14 bytes
constexpr int kHeaderValueColumn = 19;
constexpr int kResultValueColumn = 25;  // after the 24-byte result labels

// Places `text` at column `column` (1-based) of `line`, cut at the line's end.
void Put(ReportLine& line, int column, std::string_view text) {
  // The column must lie within the line. A column past its end would make line.size() - start wrap
  // around.
  std::size_t start = static_cast<std::size_t>(column - 1);
  // Text longer than the room left is cut. For example, 10 bytes at column 55 keep only 6.
  std::size_t n = std::min(text.size(), line.size() - start);
  std::copy_n(text.data(), n, line.data() + start);
}

void PutNumber(ReportLine& line, double value, int first, int last, std::string_view format) {
  // The field runs from first to last inclusive and should be as wide as the format asks. The fog
  // density, for example, uses (F5.3) in columns 19 to 23.
  FormatNumberInto(value, line.span(), first, last, format);
}

ReportLine Header(const std::string& label, std::string_view value) {
  ReportLine line;
  Put(line, kLabelColumn, label);
  // A 14-byte label at column 5 fills columns 5 to 18, so the value starts right after it at 19.
  Put(line, kHeaderValueColumn, value);
  return line;
}

// Line 5: development temperature and time, each from the first four bytes
// of its memo line, only when that line is not blank.
ReportLine DevelopmentLine(const Memo& memo) {
  ReportLine line;
  Put(line, kLabelColumn, TONARK_SJIS("   現像温度 :     [ﾟC]     [SEC]"));
  // Only the first four bytes of each memo line are used: the temperature at column 19 and the
  // time at 28, inside the blanks of the label template.
  if (!memo[3].trimmed().empty()) Put(line, 19, memo[3].view().substr(0, 4));
  if (!memo[4].trimmed().empty()) Put(line, 28, memo[4].view().substr(0, 4));
  return line;
}

std::string FileNameText(const FileName& name) {
  std::string text(name.view());
  // NUL bytes become blanks, keeping the line blank-padded like every other line.
  std::replace(text.begin(), text.end(), '\0', ' ');  // never saved or loaded yet
  return text;
}

// Adds exactly eight header lines: the file name, five memo lines, the development line and the
// fog density.
void AddHeader(std::vector<ReportLine>& lines, const DataSet& data) {
  lines.push_back(Header(TONARK_SJIS(" ファイル名 : "), FileNameText(data.fileName)));
  lines.push_back(Header(TONARK_SJIS("     増感紙 : "), data.memo[0].view()));
  lines.push_back(Header(TONARK_SJIS("   フィルム : "), data.memo[1].view()));
  lines.push_back(Header(TONARK_SJIS(" 現像機型名 : "), data.memo[2].view()));
  lines.push_back(DevelopmentLine(data.memo));
  lines.push_back(Header(TONARK_SJIS("     現像液 : "), data.memo[5].view()));
  ReportLine fog = Header(TONARK_SJIS(" カブリ濃度 : "), "");
  PutNumber(fog, data.fogDensity, 19, 23, "(F5.3)");
  lines.push_back(fog);
  lines.push_back(Header(TONARK_SJIS("   実験メモ : "), data.memo[6].view()));
}

// Adds pairs + 5 lines: a rule, two heading lines, a rule, one row per pair and a closing rule.
void AddTable(std::vector<ReportLine>& lines, const DataSet& data, int pairs) {
  const ReportLine rule(" ---------------------------------------------------------");
  lines.push_back(rule);
  lines.push_back(ReportLine(TONARK_SJIS("  番号    比露光量  露光量対数     写真濃度               ")));
  lines.push_back(ReportLine(TONARK_SJIS("           [J/㎡]              測定値    計算値      残差 ")));
  lines.push_back(rule);
  for (int i = 0; i < pairs; ++i) {
    double exposure = data.exposures[static_cast<std::size_t>(i)];
    double density = data.densities[static_cast<std::size_t>(i)];
    // The calculated density comes from the fitted parameters at the measured exposure.
    double model = ModelDensity(exposure, data.parameters);
    ReportLine row;
    // The row number is 1-based and takes two columns, 4 and 5.
    PutNumber(row, i + 1, 4, 5, "(I2)");
    PutNumber(row, exposure, 9, 18, "(1PE10.3)");
    // The log of the exposure is printed beside the exposure itself.
    PutNumber(row, std::log10(exposure), 21, 27, "(F7.3)");
    PutNumber(row, density, 32, 38, "(F6.3)");
    PutNumber(row, model, 42, 47, "(F6.3)");
    // The residual is the measured density minus the calculated one, so a point above the curve
    // shows a positive residual.
    PutNumber(row, density - model, 52, 57, "(F6.3)");
    lines.push_back(row);
  }
  lines.push_back(rule);
}

ReportLine Result(const std::string& label) {
  ReportLine line;
  // Result labels are 24 bytes from column 1, so the value starts at kResultValueColumn.
  Put(line, 1, label);
  return line;
}

ReportLine Result(const std::string& label, double value, int width, std::string_view format) {
  ReportLine line = Result(label);
  // The width gives the last column. A width of 12 fills columns 25 to 36.
  PutNumber(line, value, kResultValueColumn, kResultValueColumn + width - 1, format);
  return line;
}

// A figure that cannot be computed fills its field with asterisks, as a
// field that cannot hold its value does.
ReportLine Result(const std::string& label, bool defined, double value, int width,
                  std::string_view format) {
  if (defined) return Result(label, value, width, format);
  ReportLine line = Result(label);
  // The asterisks cover the same columns the number would have filled.
  Put(line, kResultValueColumn, std::string(static_cast<std::size_t>(width), '*'));
  return line;
}

// Adds 15 lines. With the header's 8 and the table's 5 fixed lines, this gives the 28 lines of
// kReportFixedLines.
void AddResults(std::vector<ReportLine>& lines, const ModelParameters& p,
                const DerivedQuantities& q) {
  lines.push_back(Result(TONARK_SJIS("           残差平方和 : "), q.sumOfSquares, 10, "(1PE10.3)"));
  // The standard deviation, average gradient, sensitivity and exposure at density 1.0 go through
  // the overload with a defined flag. An undefined one shows asterisks instead of a number.
  lines.push_back(Result(TONARK_SJIS("             標準偏差 : "), q.standardDeviationDefined,
                         q.standardDeviation, 6, "(F6.3)"));
  lines.push_back(ReportLine());
  lines.push_back(Result(TONARK_SJIS("    最小写真濃度 DMIN : "), q.dmin, 6, "(F6.3)"));
  lines.push_back(Result(TONARK_SJIS("    最大写真濃度 DMAX : "), q.dmax, 6, "(F6.3)"));
  lines.push_back(Result(TONARK_SJIS("          感度因子 S1 : "), p.s1, 12, "(1PE12.5)"));
  lines.push_back(Result(TONARK_SJIS("          感度因子 S2 : "), p.s2, 12, "(1PE12.5)"));
  lines.push_back(Result(TONARK_SJIS("          感度因子 S3 : "), p.s3, 12, "(1PE12.5)"));
  lines.push_back(Result(TONARK_SJIS("          階調因子 C1 : "), p.c1, 12, "(1PE12.5)"));
  lines.push_back(Result(TONARK_SJIS("          階調因子 C2 : "), p.c2, 12, "(1PE12.5)"));
  lines.push_back(Result(TONARK_SJIS("          階調因子 C3 : "), p.c3, 12, "(1PE12.5)"));
  lines.push_back(Result(TONARK_SJIS("           平均階調度 : "), q.averageGradientDefined,
                         q.averageGradient, 6, "(F6.3)"));
  lines.push_back(Result(TONARK_SJIS("   最大階調度(ガンマ) : "), q.maximumGradient, 6, "(F6.3)"));
  lines.push_back(Result(TONARK_SJIS("                 感度 : "), q.sensitivityDefined, q.sensitivity,
                         10, "(1PE10.3)"));
  lines.push_back(Result(TONARK_SJIS("    写真濃度1.0露光量 : "), q.exposureAtDensityOneDefined,
                         q.exposureAtDensityOne, 10, "(1PE10.3)"));
}

// A negative point count gives an empty table, and a count above kMaxPairs is cut to kMaxPairs, so
// the table never reads beyond that many pairs.
int PairCount(const DataSet& data) { return std::clamp(data.pointCount, 0, kMaxPairs); }

}  // namespace

ReportRefusal CheckReportable(const DataSet& data) {
  // The parameter check comes first. A data set with neither parameters nor measurements is
  // therefore refused as not computed.
  if (!data.ParametersComputed()) return ReportRefusal::kParametersNotComputed;
  if (data.ParametersOnly()) return ReportRefusal::kParametersOnly;
  return ReportRefusal::kNone;
}

const std::string& ReportRefusalMessage(ReportRefusal refusal) {
  // A static empty string lets the function return a reference for kNone too.
  static const std::string none;
  switch (refusal) {
    case ReportRefusal::kParametersNotComputed: return TONARK_SJIS("パラメータ未計算．計算不可");
    case ReportRefusal::kParametersOnly: return TONARK_SJIS("パラメータのみのデータ．計算不可");
    case ReportRefusal::kNone: break;
  }
  // This is reached for kNone and for any value outside the listed enumerators.
  return none;
}

const char* ReportRefusalEnglish(ReportRefusal refusal) {
  switch (refusal) {
    case ReportRefusal::kParametersNotComputed:
      return "holds no computed parameters, so there is nothing to report (tonark fit computes "
             "them)";
    case ReportRefusal::kParametersOnly:
      return "holds parameters only, no measured pairs, so there is nothing to report";
    case ReportRefusal::kNone: break;
  }
  return "";
}

std::vector<ReportLine> BuildReportLines(const DataSet& data, const ReferenceDensities& references) {
  const int pairs = PairCount(data);
  // The figures are computed from the clamped pair count, so they use the same pairs the table
  // shows.
  return BuildReportLines(data, ComputeReportQuantities(data.exposures, data.densities, pairs,
                                                        data.parameters, data.fogDensity,
                                                        references));
}

std::vector<ReportLine> BuildReportLines(const DataSet& data, const DerivedQuantities& figures) {
  const int pairs = PairCount(data);
  std::vector<ReportLine> lines;
  // The reserve covers the 28 fixed lines and the table rows. The second-chance line adds one line
  // beyond it.
  lines.reserve(static_cast<std::size_t>(pairs + kReportFixedLines));
  AddHeader(lines, data);
  AddTable(lines, data, pairs);
  AddResults(lines, data.parameters, figures);
  // A result of the second chance names its method below the figures; the
  // iteration's reports keep their N + 28 lines.
  if (data.fitMethod == FitMethod::kSecondChance) {
    ReportLine method = Result(TONARK_SJIS("             計算方法 : "));
    // The method name is placed in the value column, like the figures above it.
    Put(method, kResultValueColumn, FitMethodName(data.fitMethod));
    lines.push_back(method);
  }
  return lines;
}

}  // namespace tonark
