/*
 * Builds the block of standard errors that can follow the report. It starts with a header line
 * holding sigma and the degrees of freedom between two rules. One row follows for each model
 * parameter, pairing ModelParameters::ToArray with the slots of u.parameters, then a blank line
 * and five rows of derived figures. Row right-aligns a label converted by ScreenText, puts the
 * value at column 25, "±" at 38 and the error at 41. PutField fills a missing or non-finite value
 * with asterisks.
 */
#include "report/uncertainty_lines.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "format/number_text.h"
#include "format/screen_language.h"
#include "format/sjis.h"

namespace tonark {
namespace {

constexpr int kLabelEnd = 21;        // labels end here, then " : "
constexpr int kValueColumn = 25;     // as the report's figures
constexpr int kSignColumn = 38;      // "±"
constexpr int kErrorColumn = 41;

// The column must lie within the line, as in the report's own Put; text beyond the line's end is
// cut.
void Put(ReportLine& line, int column, std::string_view text) {
  const std::size_t start = static_cast<std::size_t>(column - 1);
  const std::size_t n = std::min(text.size(), line.size() - start);
  std::copy_n(text.data(), n, line.data() + start);
}

// A number in its field, or asterisks over the field when it is undefined.
void PutField(ReportLine& line, const std::optional<double>& value, int first, int width,
              std::string_view format) {
  // An absent value and a non-finite one, such as NaN or infinity, are both shown as asterisks.
  if (value && std::isfinite(*value)) {
    FormatNumberInto(*value, line.span(), first, first + width - 1, format);
  } else {
    Put(line, first, std::string(static_cast<std::size_t>(width), '*'));
  }
}

// label (UTF-8) right-aligned to column 21, " : ", the value, "±" and the
// standard error.
ReportLine Row(std::string_view label, const std::optional<double>& value,
               const std::optional<double>& error, int width, std::string_view format,
               std::string_view errorFormat) {
  ReportLine line;
  const std::string text = ScreenText(label);
  // The label ends at column 21. A 10-byte label starts at 12. A label longer than 21 bytes starts
  // at column 1, and whatever follows overwrites its tail.
  Put(line, std::max(1, kLabelEnd - static_cast<int>(text.size()) + 1), text);
  Put(line, kLabelEnd + 1, " : ");
  PutField(line, value, kValueColumn, width, format);
  // The double-byte sign takes columns 38 and 39, leaving 40 blank before the error field.
  Put(line, kSignColumn, TONARK_SJIS("±"));
  // The error field is always 10 columns wide, 41 to 50.
  PutField(line, error, kErrorColumn, 10, errorFormat);
  return line;
}

}  // namespace

std::vector<ReportLine> BuildUncertaintyLines(const DataSet& data, const DerivedQuantities& figures,
                                              const FitUncertainty& u) {
  const ReportLine rule(" ---------------------------------------------------------");
  std::vector<ReportLine> lines;
  lines.push_back(rule);
  ReportLine head;
  Put(head, 1, TONARK_SJIS("  標準誤差  σ ="));
  // Sigma is shown only when the uncertainty is available; otherwise columns 17 to 23 hold
  // asterisks.
  PutField(head, u.Available() ? std::optional<double>(u.sigma) : std::nullopt, 17, 7, "(F7.4)");
  Put(head, 26, TONARK_SJIS("  自由度 ="));
  // Zero or negative degrees of freedom show "**" in columns 37 and 38.
  PutField(head, u.degreesOfFreedom > 0 ? std::optional<double>(u.degreesOfFreedom) : std::nullopt,
           37, 2, "(I2)");
  lines.push_back(head);
  lines.push_back(rule);

  const ModelParameters& p = data.parameters;
  // names[j] labels slot j of both ToArray and u.parameters, so this order has to follow theirs.
  const char* const names[ModelParameters::kCount] = {"振幅 A",      "感度因子 S1", "階調因子 C1",
                                                      "感度因子 S2", "階調因子 C2", "感度因子 S3",
                                                      "階調因子 C3", "DMIN"};
  const auto values = p.ToArray();
  for (int j = 0; j < ModelParameters::kCount; ++j) {
    const auto slot = static_cast<std::size_t>(j);
    lines.push_back(Row(names[j], values[slot], u.parameters[slot], 12, "(1PE12.5)", "(1PE10.3)"));
  }
  lines.push_back(ReportLine());
  // Turns a defined flag and its value into an optional, so an undefined figure prints asterisks.
  const auto defined = [](bool is, double value) {
    return is ? std::optional<double>(value) : std::nullopt;
  };
  // DMIN, DMAX and gamma are passed as plain values, so only a non-finite value of theirs shows
  // asterisks.
  lines.push_back(Row("最小写真濃度 DMIN", figures.dmin, u.dmin, 12, "(F12.3)", "(F10.4)"));
  lines.push_back(Row("最大写真濃度 DMAX", figures.dmax, u.dmax, 12, "(F12.3)", "(F10.4)"));
  lines.push_back(Row("平均階調度", defined(figures.averageGradientDefined, figures.averageGradient),
                      u.averageGradient, 12, "(F12.3)", "(F10.4)"));
  lines.push_back(Row("最大階調度(ガンマ)", figures.maximumGradient, u.maximumGradient, 12, "(F12.3)",
                      "(F10.4)"));
  // The speed is shown as minus the log of the sensitivity, and only when it is defined. A
  // sensitivity of 1e-2, for example, shows 2.000.
  lines.push_back(Row("感度 (露光量対数)",
                      defined(figures.sensitivityDefined, -std::log10(figures.sensitivity)),
                      u.speedLogExposureError, 12, "(F12.3)", "(F10.4)"));
  return lines;
}

}  // namespace tonark
