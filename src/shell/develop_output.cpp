// The text and the JSON of tonark develop.
#include <cmath>
#include <cstdio>
#include <string>

#include "format/edit_descriptor.h"
#include "shell/batch_json.h"
#include "shell/develop_command.h"

namespace tonark {
namespace {

std::string Format(const char* format, double value) {
  char text[256];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A figure through the report's descriptor, or asterisks over the field's
// width when it is not computable.
std::string Field(std::optional<double> value, const char* descriptor, int width) {
  if (!value) return std::string(static_cast<std::size_t>(width), '*');
  return WriteWith(descriptor, *value).value_or(std::string(static_cast<std::size_t>(width), '*'));
}

std::optional<double> Defined(bool defined, double value) {
  return defined ? std::optional<double>(value) : std::nullopt;
}

std::optional<double> Gamma(const DevelopmentRow& row) {
  return RowContrast(row, ContrastMeasure::kGamma);
}
std::optional<double> AverageGradient(const DevelopmentRow& row) {
  return RowContrast(row, ContrastMeasure::kAverageGradient);
}

std::optional<double> ContrastIndexOf(const DevelopmentRow& row) {
  return RowContrast(row, ContrastMeasure::kContrastIndex);
}
std::optional<double> GBarOf(const DevelopmentRow& row) {
  return RowContrast(row, ContrastMeasure::kGBar);
}

const char* MeasureWord(ContrastMeasure contrast) { return ContrastLabel(contrast); }

// The array is indexed by the enum's underlying value, so its four entries must stay in the order
// of ContrastMeasure: contrast index, G-bar, gamma, average gradient.
const char* MeasureDescription(ContrastMeasure contrast) {
  const char* descriptions[] = {
      "CI (the contrast index, as the CI meter reads it on the fitted curve)",
      "G-bar (the slope over 1.5 log E from 0.1 above the base plus fog)",
      "gamma (the maximum gradient)", "the average gradient"};
  return descriptions[static_cast<int>(contrast)];
}

// Rounds to whole seconds, so 449.6 prints as "450 s"; WithMinutes adds one decimal of minutes,
// giving "450 s (7.5 min)".
std::string Seconds(double seconds) { return Format("%.0f s", seconds); }

std::string WithMinutes(double seconds) {
  return Seconds(seconds) + " (" + Format("%.1f min", seconds / 60.0) + ")";
}

// The "±" part appears only when the error is known, so a law fitted without errors prints a bare
// number.
std::string PlusMinus(double value, const std::optional<double>& error, const char* format) {
  std::string text = Format(format, value);
  if (error) text += " ± " + Format(format, *error);
  return text;
}

std::string LawFormula(const DevelopmentLaw& law) {
  if (law.kind == DevelopmentLawKind::kSaturating) return "G(t) = G∞ (1 - exp(-t/τ))";
  return "G(t) = a + b log10(t / 1 s)";
}

// The formula with the measure for G: "CI(t) = CI∞ (1 - exp(-t/τ))".
std::string LawFormulaOf(const DevelopmentLaw& law, ContrastMeasure contrast) {
  // The average gradient is written as plain G in the formula, while the other measures use their
  // label; with CI this gives "CI(t) = CI∞ (1 - exp(-t/τ))".
  const std::string g = contrast == ContrastMeasure::kAverageGradient ? "G" : ContrastLabel(contrast);
  if (law.kind == DevelopmentLawKind::kSaturating) {
    return g + "(t) = " + g + "∞ (1 - exp(-t/τ))";
  }
  return g + "(t) = a + b log10(t / 1 s)";
}

// τ is printed to whole seconds and everything else to three decimals; b is the gain in contrast
// per tenfold increase of the time.
std::string LawParameters(const DevelopmentLaw& law, ContrastMeasure contrast) {
  const std::string g = contrast == ContrastMeasure::kAverageGradient ? "G" : ContrastLabel(contrast);
  if (law.kind == DevelopmentLawKind::kSaturating) {
    return g + "∞ = " + PlusMinus(law.first, law.firstError, "%.3f") + ", τ = " +
           PlusMinus(law.second, law.secondError, "%.0f") + " s";
  }
  return "a = " + PlusMinus(law.first, law.firstError, "%.3f") + ", b = " +
         PlusMinus(law.second, law.secondError, "%.3f") + " per tenfold time";
}

const char* LawName(DevelopmentLawKind kind) {
  return kind == DevelopmentLawKind::kSaturating ? "the saturating law" : "the line in log t";
}

// The checks run in a fixed order: an unfitted other law first, then no degrees of freedom left,
// then the residual sums. Only when none of these applies is the choice explained by the smaller
// sum. This dereferences laws.chosen, so a law must already be chosen.
std::string WhyChosen(const DevelopmentLaws& laws) {
  const DevelopmentLaw& chosen = laws.Chosen();
  const DevelopmentLaw& other =
      *laws.chosen == DevelopmentLawKind::kSaturating ? laws.logTimeLine : laws.saturating;
  if (!other.fitted) {
    return "the saturating law does not describe the series: its best τ lies at the end of the "
           "search (no saturation within the times, or no growth)";
  }
  if (chosen.DegreesOfFreedom() <= 0) {
    return "both laws go through the two points; the saturating law is taken on the tie";
  }
  // When the chosen law's sum exceeds the other's, the text reports a tie decided for the
  // saturating law and quotes only the chosen sum.
  if (chosen.sumOfSquares > other.sumOfSquares) {
    return "the residual sums of squares of both laws are equal (" +
           Format("%.4g", chosen.sumOfSquares) + "); the saturating law is taken on the tie";
  }
  return "chosen by the smaller residual sum of squares: " + Format("%.4g", chosen.sumOfSquares) +
         " against " + Format("%.4g", other.sumOfSquares) + " for " + LawName(other.kind);
}

// Describes where a target time falls among the measured times. With times 300 and 600 s, a time
// of 450 gives "between the measured times 300 s and 600 s". A time of 300 finds below and above
// equal and reads "at the measured time 300 s".
std::string Where(const DevelopmentReport& report, double seconds) {
  const MeasuredBracket bracket = BracketOf(report, seconds);
  if (!bracket.below) return "before the shortest measured time, " + Seconds(bracket.shortest) + ": extrapolated";
  if (!bracket.above) return "beyond the longest measured time, " + Seconds(bracket.longest) + ": extrapolated";
  if (*bracket.below == *bracket.above) return "at the measured time " + Seconds(*bracket.below);
  return "between the measured times " + Seconds(*bracket.below) + " and " + Seconds(*bracket.above);
}

// Two blanks per nesting level, matching the JSON layout built by Members.
std::string Indent(int level) { return std::string(static_cast<std::size_t>(2 * level), ' '); }

// A missing figure becomes the JSON literal null rather than a number.
std::string Optional(const std::optional<double>& value) {
  return value ? JsonNumber(*value) : "null";
}

// "name": value pairs of one object at `level`.
class Members {
 public:
  // `level` is the indent of the object's braces; its members are written one level deeper.
  explicit Members(int level) : level_(level) {}
  Members& Add(const char* name, const std::string& json) {
    // Every member after the first is preceded by a comma and a newline, so no trailing comma is
    // produced.
    text_ += (text_.empty() ? "" : ",\n") + Indent(level_ + 1) + JsonString(name) + ": " + json;
    return *this;
  }
  std::string str() const { return "{\n" + text_ + "\n" + Indent(level_) + "}"; }

 private:
  int level_;
  std::string text_;
};

// The parameter keys follow the law's kind: gInfinity and tau for the saturating law, a and b for
// the line in log t.
std::string LawJson(const DevelopmentLaw& law, int level) {
  const bool saturating = law.kind == DevelopmentLawKind::kSaturating;
  Members m(level);
  m.Add("kind", JsonString(saturating ? "saturating" : "log-time-line"))
      .Add("formula", JsonString(LawFormula(law)))
      .Add("fitted", law.fitted ? "true" : "false");
  // An unfitted law carries only its kind, its formula and fitted=false, with no parameters or
  // sums.
  if (!law.fitted) return m.str();
  // The residual standard deviation is sqrt(sum of squares / degrees of freedom). For example,
  // 0.02 over 2 degrees of freedom gives sqrt(0.01) = 0.1. It is null when no degree of freedom is
  // left.
  const std::optional<double> sigma =
      law.DegreesOfFreedom() > 0
          ? std::optional<double>(std::sqrt(law.sumOfSquares / law.DegreesOfFreedom()))
          : std::nullopt;
  m.Add(saturating ? "gInfinity" : "a", JsonNumber(law.first))
      .Add(saturating ? "gInfinityError" : "aError", Optional(law.firstError))
      .Add(saturating ? "tau" : "b", JsonNumber(law.second))
      .Add(saturating ? "tauError" : "bError", Optional(law.secondError))
      .Add("sumOfSquares", JsonNumber(law.sumOfSquares))
      .Add("degreesOfFreedom", std::to_string(law.DegreesOfFreedom()))
      .Add("residualStandardDeviation", Optional(sigma));
  return m.str();
}

}  // namespace

std::string DevelopmentText(const DevelopmentReport& report) {
  const ReferenceDensities& r = report.references;
  const std::string g = MeasureWord(report.contrast);
  std::string text = "Development series: " + std::to_string(report.rows.size()) +
                     " data sets; contrast: " + MeasureDescription(report.contrast) + "\n";
  // The average-gradient densities are printed second one first, density 2 then density 1, as the
  // lower and upper ends of the span.
  text += "Reference densities above the base: speed " + Format("%.2f", r.sensitivityDensity) +
          ", average gradient " + Format("%.2f", r.averageGradientDensity2) + " to " +
          Format("%.2f", r.averageGradientDensity1) + "\n\n";
  // The column widths of these two header lines match the fields below: 6 for time, 4 for
  // temperature, 6 for each contrast, 10 for speed, 6 for Dmax.
  text += "  time  temp      CI   G-bar   gamma  average       speed    Dmax  file\n";
  text += "   [s]   [C]                          gradient\n";
  for (const DevelopmentRow& row : report.rows) {
    const DerivedQuantities& q = row.figures;
    // A missing temperature prints as "  --", four wide like the F4.1 field. Any figure that is
    // not computable, or that its descriptor cannot write, prints as asterisks over its width.
    text += WriteInteger(row.seconds, 6) + "  " +
            (row.temperature ? Field(row.temperature, "(F4.1)", 4) : std::string("  --")) + "  " +
            Field(ContrastIndexOf(row), "(F6.3)", 6) + "  " + Field(GBarOf(row), "(F6.3)", 6) +
            "  " + Field(Gamma(row), "(F6.3)", 6) + "    " +
            Field(AverageGradient(row), "(F6.3)", 6) + "  " +
            Field(Defined(q.sensitivityDefined, q.sensitivity), "(1PE10.3)", 10) + "  " +
            Field(q.dmax, "(F6.3)", 6) + "  " + row.file + "\n";
  }
  const DevelopmentLaw& law = report.laws.Chosen();
  text += "\nLaw of " + g + " over the time: " + LawFormulaOf(law, report.contrast) + ", " +
          LawParameters(law, report.contrast) + "\n";
  text += "  " + WhyChosen(report.laws) + "\n";
  // With only two points the law passes through both, leaving zero degrees of freedom, so no
  // standard deviation can be given.
  if (law.DegreesOfFreedom() > 0) {
    text += "  residual standard deviation of " + g + " " +
            Format("%.3f", std::sqrt(law.sumOfSquares / law.DegreesOfFreedom())) + " (" +
            std::to_string(law.DegreesOfFreedom()) + " degrees of freedom)\n";
  } else {
    text += "  the law goes through both points: no degree of freedom is left for its errors\n";
  }
  // Only the shortest and longest measured times of this bracket are read here, to show what the
  // law gives at the two ends of the series.
  const MeasuredBracket all = BracketOf(report, 0.0);
  text += "  over the measured times, " + Seconds(all.shortest) + " to " + Seconds(all.longest) +
          ", the law gives " + g + " " + Format("%.3f", LawContrast(law, all.shortest)) + " to " +
          Format("%.3f", LawContrast(law, all.longest)) + "\n";
  for (const DevelopmentTarget& target : report.targets) {
    text += "Time for " + (target.name.empty() ? "" : target.name + ", ") + g + " " +
            Format("%.3f", target.contrast) + ": ";
    // An unreached target prints "none" followed by the reason the law gives no time.
    if (!target.Reached()) {
      text += "none; " + target.unreached + "\n";
      continue;
    }
    const TargetTime& t = target.time;
    text += WithMinutes(t.seconds);
    // The 95 % range is printed only when both bounds are known; one bound alone is not shown.
    if (t.low && t.high) {
      text += ", 95 % range " + Format("%.0f", *t.low) + " to " + Format("%.0f", *t.high) + " s";
    }
    text += "\n  " + Where(report, t.seconds) + "\n";
  }
  return text;
}

namespace {

// Each target repeats the report's measure key, so a target object can be read on its own.
std::string TargetJson(const DevelopmentReport& report, const DevelopmentTarget& target,
                       int level) {
  Members m(level);
  m.Add("name", target.name.empty() ? "null" : JsonString(target.name))
      .Add("measure", JsonString(ContrastKey(report.contrast)))
      .Add("contrast", JsonNumber(target.contrast))
      .Add("reached", target.Reached() ? "true" : "false");
  // An unreached target carries its reason instead of seconds, error, bounds and bracket.
  if (!target.Reached()) {
    m.Add("reason", JsonString(target.unreached));
    return m.str();
  }
  const TargetTime& t = target.time;
  const MeasuredBracket bracket = BracketOf(report, t.seconds);
  // between is a two-number array only when measured times lie on both sides; an extrapolated time
  // gives null. measuredBelow and measuredAbove still show whichever side exists.
  const std::string between = !bracket.Extrapolated() ? "[" + JsonNumber(*bracket.below) + ", " +
                                                            JsonNumber(*bracket.above) + "]"
                                                      : "null";
  m.Add("seconds", JsonNumber(t.seconds))
      .Add("error", Optional(t.error))
      .Add("low", Optional(t.low))
      .Add("high", Optional(t.high))
      .Add("between", between)
      .Add("measuredBelow", Optional(bracket.below))
      .Add("measuredAbove", Optional(bracket.above))
      .Add("extrapolated", bracket.Extrapolated() ? "true" : "false");
  return m.str();
}

}  // namespace

std::string DevelopmentJson(const DevelopmentReport& report) {
  Members top(0);
  top.Add("contrast", JsonString(ContrastKey(report.contrast)));
  top.Add("contrastName", JsonString(MeasureDescription(report.contrast)));
  top.Add("title", report.title.empty() ? "null" : JsonString(report.title));
  const ReferenceDensities& r = report.references;
  // The nested object is built at level 1 so that its braces line up inside the top-level object.
  top.Add("referenceDensities", Members(1)
                                    .Add("sensitivity", JsonNumber(r.sensitivityDensity))
                                    .Add("averageGradient1", JsonNumber(r.averageGradientDensity1))
                                    .Add("averageGradient2", JsonNumber(r.averageGradientDensity2))
                                    .str());
  std::string series = "[";
  for (std::size_t k = 0; k < report.rows.size(); ++k) {
    const DevelopmentRow& row = report.rows[k];
    const DerivedQuantities& q = row.figures;
    // The gamma and average-gradient errors are written only when the figure itself is computable;
    // otherwise they are null even if an uncertainty is stored.
    const bool gamma = Gamma(row).has_value();
    const bool average = AverageGradient(row).has_value();
    // Each row object sits at level 2 inside the series array, which itself sits at level 1.
    series += (k == 0 ? "\n" : ",\n") + Indent(2) +
              Members(2)
                  .Add("file", JsonString(row.file))
                  .Add("seconds", std::to_string(row.seconds))
                  .Add("temperature", Optional(row.temperature))
                  .Add("contrast", Optional(RowContrast(row, report.contrast)))
                  .Add("ci", Optional(ContrastIndexOf(row)))
                  .Add("gbar", Optional(GBarOf(row)))
                  .Add("baseDensity", JsonNumber(row.contrastFigures.base))
                  .Add("gamma", Optional(Gamma(row)))
                  .Add("gammaError", gamma ? Optional(row.uncertainty.maximumGradient) : "null")
                  .Add("averageGradient", Optional(AverageGradient(row)))
                  .Add("averageGradientError",
                       average ? Optional(row.uncertainty.averageGradient) : "null")
                  .Add("sensitivity", Optional(Defined(q.sensitivityDefined, q.sensitivity)))
                  .Add("dmax", JsonNumber(q.dmax))
                  .Add("fittedNow", row.fittedNow ? "true" : "false")
                  .str();
  }
  // An empty series becomes "[]" on one line rather than brackets with an empty line between them.
  series += report.rows.empty() ? "]" : "\n" + Indent(1) + "]";
  top.Add("series", series);
  const DevelopmentLaws& laws = report.laws;
  // otherLaw is whichever of the two laws was not chosen, fitted or not, so both always appear in
  // the JSON.
  const bool saturatingChosen = *laws.chosen == DevelopmentLawKind::kSaturating;
  top.Add("law", LawJson(laws.Chosen(), 1));
  top.Add("otherLaw", LawJson(saturatingChosen ? laws.logTimeLine : laws.saturating, 1));
  std::string targets = "[";
  for (std::size_t k = 0; k < report.targets.size(); ++k) {
    targets += (k == 0 ? "\n" : ",\n") + Indent(2) + TargetJson(report, report.targets[k], 2);
  }
  targets += report.targets.empty() ? "]" : "\n" + Indent(1) + "]";
  top.Add("targets", targets);
  // The first target alone, as scripts of a single --target read it.
  top.Add("target", report.targets.empty() ? "null" : TargetJson(report, report.targets[0], 1));
  // The document ends with a newline, as DevelopmentJson is declared to produce.
  return top.str() + "\n";
}

}  // namespace tonark
