/*
 * Runs the parameter fit from the dialogue and reports it on screen. CalculateParameters times the
 * fit with the time-of-day clock and passes a MessageRowProgress observer, so each trial's sum of
 * squares appears while the fit runs. On a failure it shows the reason and stops. Otherwise it
 * shows the computing time and any not-converged or second-chance notice, then calls
 * ShowDataSummary. ShowDataSummary redraws the memo form and, when parameters exist, types six
 * summary lines built on SummaryLine into the main text window, then restores the caller's window.
 */
#include "datadialog/fit_dialogue.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "datadialog/memo.h"
#include "dataset/fit_messages.h"
#include "format/edit_descriptor.h"
#include "format/number_text.h"
#include "format/sjis.h"
#include "format/text.h"
#include "model/derived_quantities.h"
#include "model/parameter_calculation.h"
#include "platform/machine.h"
#include "platform/sound_clock.h"
#include "platform/text_screen.h"
#include "platform/screen_layout.h"
#include "ui/screen_helpers.h"

namespace tonark {
namespace {

constexpr int kMessageBeep_ms = 1500;
constexpr int kProgressColumn = 10;
constexpr std::size_t kProgressBytes = 30;
constexpr int kSecondsPerDay = 86400;
constexpr std::size_t kSummaryLineBytes = 45;
constexpr int kSummaryFirstRow = 12;
constexpr int kNotConvergedColumn = 20;
// The failure message and its reason, up to the row's [HELP] hint.
constexpr std::size_t kReasonBytes = 72;

// The fit's progress on the message row: a notice, then the sum of squares
// after every trial.
class MessageRowProgress : public FitObserver {
 public:
  void FitStarted() override { PutText(kMessageRow, 1, TONARK_SJIS("計算中"), kYellow, 0); }
  void StartSumComputed(double sumOfSquares) override {
    // A value the descriptor cannot write gives an empty string, which Show pads into a blank
    // field.
    Show(WriteWith("(1PE20.8)", sumOfSquares).value_or(""));
  }
  void TrialComputed(int iteration, double sumOfSquares) override {
    // The iteration in 4 columns and the sum in 16 make 20 bytes. Show pads this to 30, so a
    // shorter text fully covers the previous one.
    Show(WriteInteger(iteration, 4) + WriteWith("(1PE16.8)", sumOfSquares).value_or(""));
  }
  // Removes the progress text once the fit has ended.
  void FitEnded() override { ClearArea(kMessageArea); }

 private:
  static void Show(const std::string& text) {
    PutText(kMessageRow, kProgressColumn, PadText(text, kProgressBytes), kWhite, 0);
  }
};

void ShowError(const std::string& message, int column) {
  PutText(kMessageRow, column, message, kRed, 0);
  Beep(kMessageBeep_ms);
}

void ShowComputingTime(int elapsed_s) {
  const std::string line =
      TONARK_SJIS(" 計算時間") + WriteInteger(elapsed_s, 4) + std::string("[SEC]");
  PutText(kMessageRow, 1, PadText(line, kProgressBytes), kWhite, 0);
}

// The label is written from byte offset 10 (column 11). Callers then place values from column 26.
std::string SummaryLine(const std::string& label) {
  std::string line(kSummaryLineBytes, ' ');
  line.replace(10, label.size(), label);
  return line;
}

// "(value) (log10 value)" of an end of the exposure range.
std::string ExposureLine(const std::string& label, double exposure) {
  std::string line = SummaryLine(label);
  // The exposure goes in columns 26..35 and its log10 in columns 38..43. The parentheses land at
  // indices 36 and 43, which are columns 37 and 44, around the log.
  FormatNumberInto(exposure, std::span<char>(line), 26, 35, "(1PE10.3)");
  line[36] = '(';
  FormatNumberInto(std::log10(exposure), std::span<char>(line), 38, 43, "(F6.3)");
  line[43] = ')';
  return line;
}

std::string DensityLine(const std::string& label, double value) {
  std::string line = SummaryLine(label);
  FormatNumberInto(value, std::span<char>(line), 26, 31, "(F6.3)");
  return line;
}

}  // namespace

void CalculateParameters(std::span<const double, kMaxPairs> exposures,
                         std::span<const double, kMaxPairs> densities, int pointCount,
                         ModelParameters& parameters, double fogDensity, const Memo& memo,
                         int& fitStatus, FitMethod& fitMethod) {
  // Whole seconds of the time of day, so the time shown has one-second resolution.
  const int t0 = GetTimeOfDaySeconds();
  MessageRowProgress progress;
  const ParameterCalculation result = CalculateParameterFit(
      exposures, densities, pointCount, fogDensity, parameters, fitStatus, &progress);
  switch (result.outcome) {
    case FitOutcome::kTooFewPairs:
    case FitOutcome::kNoStartValues:
    case FitOutcome::kFitFailed:
      // Too few pairs leaves fitMethod as it was. The other two failures set it to kIteration.
      if (result.outcome != FitOutcome::kTooFewPairs) fitMethod = FitMethod::kIteration;
      // The whole row: the reason is longer than the progress it replaces.
      ShowError(PadText(FitOutcomeWithReason(result.outcome, result.failure), kReasonBytes), 1);
      // Returns with no computing time and no summary, leaving parameters and fitStatus as
      // CalculateParameterFit left them.
      return;
    case FitOutcome::kConverged:
    case FitOutcome::kNotConverged:
      break;
  }
  // For example, a fit from 86390 to 10 gives -86380, which the next line turns into 20 seconds.
  int elapsed_s = GetTimeOfDaySeconds() - t0;
  // A fit that runs across midnight: the clock has started a new day.
  if (elapsed_s < 0) elapsed_s += kSecondsPerDay;
  ShowComputingTime(elapsed_s);
  fitMethod = result.method;
  // Not converged is shown in red with a beep from column 20. A converged second-chance result
  // gets a yellow notice there, without a beep.
  if (result.outcome == FitOutcome::kNotConverged) {
    ShowError(FitOutcomeMessage(result.outcome), kNotConvergedColumn);
  } else if (result.method == FitMethod::kSecondChance) {
    PutText(kMessageRow, kNotConvergedColumn, FitMethodMessage(result.method), kYellow, 0);
  }
  ShowDataSummary(exposures, densities, pointCount, parameters, fogDensity, memo, fitStatus);
}

void ShowDataSummary(std::span<const double, kMaxPairs> exposures,
                     std::span<const double, kMaxPairs> densities, int pointCount,
                     const ModelParameters& parameters, double fogDensity, const Memo& memo,
                     int fitStatus) {
  ShowMemo(memo, fogDensity);
  // Without computed parameters only the memo form is shown.
  if (!parameters.Computed()) return;
  // A zero first exposure marks a set that holds parameters but no measured pairs. The notice is
  // shown with the beep and cleared before returning, with no summary lines.
  if (exposures[0] == 0.0) {
    ClearArea(kMessageArea);
    PutText(kMessageRow, 1, TONARK_SJIS("パラメータのみのデータ"), kYellow, 0);
    Beep(kMessageBeep_ms);
    ClearArea(kMessageArea);
    return;
  }
  // Clamped to 0..kMaxPairs so that the sums and the last-slot index stay within the slots.
  const int n = std::clamp(pointCount, 0, kMaxPairs);
  const double sumOfSquares = ResidualSumOfSquares(exposures, densities, n, parameters);
  const std::optional<double> deviation = StandardDeviation(sumOfSquares, n);

  std::string countLine = SummaryLine(TONARK_SJIS("  データ組数 : "));
  // (I2) in columns 26..27 holds any count up to 50.
  FormatNumberInto(n, std::span<char>(countLine), 26, 27, "(I2)");
  std::string deviationLine = SummaryLine(TONARK_SJIS("    標準偏差 : "));
  if (deviation) {
    FormatNumberInto(*deviation, std::span<char>(deviationLine), 26, 31, "(F6.3)");
  } else {
    // Eight pairs or fewer leave no degree of freedom: no deviation to show.
    deviationLine.replace(25, 6, "******");
  }
  const std::string lines[] = {
      countLine,
      deviationLine,
      ExposureLine(TONARK_SJIS("露光量最小値 : "), exposures[0]),
      // Without pairs the exposure range is that of the first slot alone.
      ExposureLine(TONARK_SJIS("露光量最大値 : "),
                   exposures[static_cast<std::size_t>(std::max(n, 1) - 1)]),
      DensityLine(TONARK_SJIS("最小写真濃度 : "), parameters.dmin),
      DensityLine(TONARK_SJIS("最大写真濃度 : "), 3.0 * parameters.amplitude + parameters.dmin),
  };
  // The lines are typed into the main text window, which holds all six.
  const TextWindow saved = GetTextWindow();
  // The layout's four values are passed to SetTextWindow in the order 2, 3, 0, 1, which is its
  // top, bottom, left, right.
  const auto& area = Layout().textWindow;
  SetTextWindow(area[2], area[3], area[0], area[1]);
  SetTextColour(kWhite, 0);
  SetCursor(kSummaryFirstRow, 1);
  // Typed from row 12 down, one line each.
  for (const std::string& line : lines) PrintText(line, 2);
  SetTextWindow(saved.top, saved.bottom, saved.left, saved.right);
  // Written after the window is restored, at screen row 17, column 11.
  if (fitStatus == kFitNotConverged) {
    PutText(17, 11, TONARK_SJIS("パラメータ未収束データ"), kYellow, 0);
  }
}

}  // namespace tonark
