/*
 * Builds the JSON report of a batch command as text, by hand. JsonString and JsonNumber make the
 * scalar values, and JsonObject and JsonArray join member texts that are already rendered,
 * indenting two spaces per level. Small helpers render the parameters, derived figures, standard
 * errors, memo and table. BatchReportJson puts them into one root object in a fixed member order,
 * nesting each sub-object one level deeper so its closing brace lines up with the member that
 * holds it. Values that cannot be computed, and numbers that are not finite, are written as null.
 */
#include "shell/batch_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "dataset/fit_messages.h"
#include "format/sjis.h"
#include "model/characteristic_model.h"
#include "model/contrast_measures.h"

namespace tonark {
namespace {

// Length of the valid UTF-8 sequence at the start of `text`, or 0 when it is
// not one (a stray continuation byte, a cut sequence, an overlong form, a
// surrogate, or beyond U+10FFFF).
std::size_t Utf8SequenceLength(std::string_view text) {
  // Precondition: text is not empty, since byte(0) is read before any size check.
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only start overlong two-byte forms, and a lead of 0xF5 or above would go
  // beyond U+10FFFF, so these all give 0.
  std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  if (length == 0 || text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  // The continuation bytes are checked first, so byte(1) is known to exist here. For the leads
  // 0xE0, 0xED, 0xF0 and 0xF4, the range of the second byte is narrowed; for example, E0 80 80
  // would be an overlong U+0000 and is refused.
  unsigned char second = byte(1);
  if (lead == 0xE0 && second < 0xA0) return 0;  // overlong
  if (lead == 0xED && second > 0x9F) return 0;  // surrogate
  if (lead == 0xF0 && second < 0x90) return 0;  // overlong
  if (lead == 0xF4 && second > 0x8F) return 0;  // beyond U+10FFFF
  return length;
}

std::string Indent(int level) { return std::string(static_cast<std::size_t>(2 * level), ' '); }

// Members of one object, written in order with commas between them.
class JsonObject {
 public:
  explicit JsonObject(int level) : level_(level) {}
  JsonObject& Add(std::string_view name, const std::string& jsonValue) {
    // Each member starts on its own line, one level deeper than the braces, and the first member
    // adds no comma. jsonValue is inserted as it is, so it must already be rendered JSON.
    text_ += (text_.empty() ? "" : ",\n") + Indent(level_ + 1) + JsonString(name) + ": " + jsonValue;
    return *this;
  }
  JsonObject& Add(std::string_view name, double value) { return Add(name, JsonNumber(value)); }
  JsonObject& AddInteger(std::string_view name, long long value) {
    return Add(name, std::to_string(value));
  }
  // At level 1 inside the root, the members sit at four spaces and the closing brace at two, under
  // the name of the member that holds it.
  std::string str() const { return "{\n" + text_ + "\n" + Indent(level_) + "}"; }

 private:
  int level_;
  std::string text_;
};

std::string JsonArray(const std::vector<std::string>& items, int level) {
  if (items.empty()) return "[]";
  std::string text = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    text += (i == 0 ? "\n" : ",\n") + Indent(level + 1) + items[i];
  }
  return text + "\n" + Indent(level) + "]";
}

std::string Parameters(const ModelParameters& p) {
  return JsonObject(1)
      .Add("amplitude", p.amplitude)
      .Add("s1", p.s1)
      .Add("c1", p.c1)
      .Add("s2", p.s2)
      .Add("c2", p.c2)
      .Add("s3", p.s3)
      .Add("c3", p.c3)
      .Add("dmin", p.dmin)
      .str();
}

std::string OrNull(const std::optional<double>& value) {
  return value ? JsonNumber(*value) : "null";
}

std::string Figures(const DerivedQuantities& q, const ContrastFigures& contrast) {
  // Built at level 1 as a member of the root. speedLogExposure is the negated base-10 log of the
  // sensitivity figure, so a sensitivity of 100 gives -2, and it is null whenever sensitivity is.
  // baseDensity and the two contrast figures come from the ComputeContrastFigures result that the
  // caller passes in.
  return JsonObject(1)
      .Add("dmin", q.dmin)
      .Add("dmax", q.dmax)
      // A figure that cannot be computed is null, never a number.
      .Add("averageGradient", q.averageGradientDefined ? JsonNumber(q.averageGradient) : "null")
      .Add("maximumGradient", q.maximumGradient)
      .Add("sensitivity", q.sensitivityDefined ? JsonNumber(q.sensitivity) : "null")
      .Add("exposureAtDensityOne",
           q.exposureAtDensityOneDefined ? JsonNumber(q.exposureAtDensityOne) : "null")
      .Add("sumOfSquares", q.sumOfSquares)
      // Undefined with eight pairs or fewer.
      .Add("standardDeviation", q.standardDeviationDefined ? JsonNumber(q.standardDeviation) : "null")
      // The speed as a log exposure: log10 of the exposure at the
      // sensitivity density, the form its standard error is given in.
      .Add("speedLogExposure",
           q.sensitivityDefined ? JsonNumber(-std::log10(q.sensitivity)) : "null")
      // The film tester's contrast figures on the model's curve, from the
      // base plus fog the speed is measured from.
      .Add("contrastIndex", OrNull(contrast.contrastIndex))
      .Add("gBar", OrNull(contrast.gBar))
      .Add("baseDensity", contrast.base)
      .str();
}

// Beside the parameters and the figures, each under the same name: null
// where undefined (eight pairs or fewer, a Jacobian without full rank, a
// figure that is not computable).
std::string StandardErrors(const FitUncertainty& u) {
  // The eight parameter errors are read by index in the order Parameters writes the parameters, so
  // p[0] is amplitude and p[7] is dmin. sigma is null unless Available(), while degreesOfFreedom
  // is always written as an integer.
  const auto& p = u.parameters;
  return JsonObject(1)
      .Add("sigma", u.Available() ? JsonNumber(u.sigma) : "null")
      .AddInteger("degreesOfFreedom", u.degreesOfFreedom)
      .Add("parameters", JsonObject(2)
                             .Add("amplitude", OrNull(p[0]))
                             .Add("s1", OrNull(p[1]))
                             .Add("c1", OrNull(p[2]))
                             .Add("s2", OrNull(p[3]))
                             .Add("c2", OrNull(p[4]))
                             .Add("s3", OrNull(p[5]))
                             .Add("c3", OrNull(p[6]))
                             .Add("dmin", OrNull(p[7]))
                             .str())
      .Add("derived", JsonObject(2)
                          .Add("dmin", OrNull(u.dmin))
                          .Add("dmax", OrNull(u.dmax))
                          .Add("averageGradient", OrNull(u.averageGradient))
                          .Add("maximumGradient", OrNull(u.maximumGradient))
                          // The speed's error is that of its log exposure.
                          .Add("speedLogExposure", OrNull(u.speedLogExposureError))
                          .str())
      .str();
}

std::string Table(const DataSet& data) {
  std::vector<std::string> rows;
  // Clamping pointCount to 0..kMaxPairs keeps the loop within kMaxPairs elements, and a negative
  // count gives an empty table.
  int pairs = std::clamp(data.pointCount, 0, kMaxPairs);
  for (int i = 0; i < pairs; ++i) {
    double exposure = data.exposures[static_cast<std::size_t>(i)];
    double density = data.densities[static_cast<std::size_t>(i)];
    // The calculated density is the model at the stored parameters, so the residual is measured
    // minus model. Each row is written on one line and numbered from 1.
    double model = ModelDensity(exposure, data.parameters);
    rows.push_back("{\"number\": " + std::to_string(i + 1) +
                   ", \"exposure\": " + JsonNumber(exposure) +
                   ", \"logExposure\": " + JsonNumber(std::log10(exposure)) +
                   ", \"measured\": " + JsonNumber(density) +
                   ", \"calculated\": " + JsonNumber(model) +
                   ", \"residual\": " + JsonNumber(density - model) + "}");
  }
  return JsonArray(rows, 1);
}

std::string MemoLines(const Memo& memo) {
  std::vector<std::string> lines;
  // Each memo line is trimmed and passed through ToUtf8 before it is escaped.
  for (const MemoLine& line : memo) lines.push_back(JsonString(ToUtf8(line.trimmed())));
  return JsonArray(lines, 1);
}

const char* FitStatusName(int fitStatus) {
  switch (fitStatus) {
    case kFitConverged: return "converged";
    case kFitNotConverged: return "not converged";
    case kFitFailed: return "failed";
    // Any other status value is written as unknown rather than refused.
    default: return "unknown";
  }
}

}  // namespace

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  while (!utf8.empty()) {
    std::size_t length = Utf8SequenceLength(utf8);
    unsigned char c = static_cast<unsigned char>(utf8[0]);
    // Invalid bytes are replaced one at a time. A cut sequence E3 81 at the end gives two U+FFFD:
    // one for the lead byte and one for the stray continuation byte.
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      length = 1;
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", c);
      out += escaped;
    } else {
      // A valid multibyte sequence is copied whole; length is 1 in the ASCII cases above.
      out.append(utf8.substr(0, length));
    }
    utf8.remove_prefix(length);
  }
  return out + "\"";
}

std::string JsonNumber(double value) {
  if (!std::isfinite(value)) return "null";
  char buffer[32];
  // std::to_chars with no format argument gives the shortest text that reads back as the same
  // value; 32 bytes hold any double.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) return "null";
  return std::string(buffer, end);
}

std::string BatchReportJson(const BatchReport& report) {
  // report.data must point at a data set, since it is dereferenced without a check.
  const DataSet& data = *report.data;
  JsonObject root(0);
  root.Add("file", JsonString(report.file))
      .Add("fileName", JsonString(ToUtf8(FixedText<kFileNameBytes>(data.fileName.view()).trimmed())))
      .AddInteger("fitStatus", data.fitStatus)
      .Add("fitStatusText", JsonString(FitStatusName(data.fitStatus)))
      .AddInteger("pointCount", data.pointCount)
      .Add("fogDensity", data.fogDensity)
      .Add("memo", MemoLines(data.memo))
      .Add("referenceDensities", JsonObject(1)
                                     .Add("sensitivityDensity", report.references.sensitivityDensity)
                                     .Add("averageGradientDensity1", report.references.averageGradientDensity1)
                                     .Add("averageGradientDensity2", report.references.averageGradientDensity2)
                                     .str())
      .Add("parameters", Parameters(data.parameters))
      .Add("derived", Figures(report.figures,
                              ComputeContrastFigures(data.exposures, data.pointCount,
                                                     data.parameters, data.fogDensity)))
      .Add("standardErrors", StandardErrors(report.uncertainty));
  // The fit member appears only when the command fitted, so a plain report has none and readers
  // must treat it as optional.
  if (report.fit) {
    root.Add("fit", JsonObject(1)
                        .Add("method", JsonString(FitMethodKey(report.fit->method)))
                        .Add("methodText", JsonString(ToUtf8(FitMethodName(report.fit->method))))
                        .AddInteger("iterations", report.fit->iterations)
                        .AddInteger("secondChanceStarts", report.fit->secondChanceStarts)
                        .AddInteger("secondChanceEvaluations", report.fit->secondChanceEvaluations)
                        .Add("sumOfSquares", report.fit->sumOfSquares)
                        .str());
  }
  root.Add("table", Table(data));
  return root.str() + "\n";
}

}  // namespace tonark
