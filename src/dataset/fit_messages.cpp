/*
 * Maps fit outcomes, failure reasons and fit methods to the texts the program shows. Each has a
 * TONARK_SJIS text and, for outcomes and reasons, a separate plain English text, and each method
 * has a fixed key. Empty results come from function-local statics, so every returned reference
 * stays valid after the call. A converged fit, kNone and kTooFewPairs have no reason text.
 * FitOutcomeWithReason and FitOutcomeEnglish join an outcome to its reason.
 */
#include "dataset/fit_messages.h"

#include "format/sjis.h"

namespace tonark {

const std::string& FitOutcomeMessage(FitOutcome outcome) {
  // This is returned for kConverged, which has no message.
  static const std::string kNone;
  switch (outcome) {
    case FitOutcome::kTooFewPairs: return TONARK_SJIS("データ数不足(9組以上必要).計算不可.");
    case FitOutcome::kNotConverged: return TONARK_SJIS("パラメータが収束しませんでした.");
    // The two outcomes share one message; FitOutcomeWithReason adds the reason that tells them
    // apart.
    case FitOutcome::kNoStartValues:
    case FitOutcome::kFitFailed: return TONARK_SJIS("パラメータが計算できませんでした.");
    case FitOutcome::kConverged: break;
  }
  return kNone;
}

const std::string& FitFailureReason(FitFailure failure) {
  static const std::string kNone;
  switch (failure) {
    case FitFailure::kNonPositiveDensity: return TONARK_SJIS("初期値不可:濃度0以下のデータあり");
    case FitFailure::kNonPositiveExposure: return TONARK_SJIS("初期値不可:露光量0以下のデータあり");
    case FitFailure::kTooFewDistinctExposures: return TONARK_SJIS("初期値不可:異なる露光量が9未満");
    case FitFailure::kNoRisingSlope: return TONARK_SJIS("初期値不可:濃度が増加していない");
    case FitFailure::kBadStartSum: return TONARK_SJIS("初期値の残差平方和が20以上");
    case FitFailure::kSingularSystem: return TONARK_SJIS("正規方程式が特異");
    case FitFailure::kNonPositiveGradation: return TONARK_SJIS("階調係数Cが0以下になった");
    case FitFailure::kDiverged: return TONARK_SJIS("残差平方和が10000以上");
    case FitFailure::kNoReportForm: return TONARK_SJIS("感度係数Sが求められない");
    case FitFailure::kNone:
    // kTooFewPairs is already named by its outcome message, so it adds no reason.
    case FitFailure::kTooFewPairs: break;
  }
  return kNone;
}

const char* FitFailureReasonEnglish(FitFailure failure) {
  switch (failure) {
    case FitFailure::kNonPositiveDensity:
      return "no start values: a density is 0 or below";
    case FitFailure::kNonPositiveExposure:
      return "no start values: an exposure is 0 or below and has no logarithm";
    case FitFailure::kTooFewDistinctExposures:
      return "no start values: fewer than nine different exposures";
    case FitFailure::kNoRisingSlope:
      return "no start values: the density does not rise with the exposure";
    case FitFailure::kBadStartSum:
      return "the start values fit too badly (sum of squares 20 or more, or not a number)";
    case FitFailure::kSingularSystem:
      return "the equations of a step have no solution (singular system)";
    case FitFailure::kNonPositiveGradation:
      return "a gradation factor C fell to 0 or below";
    case FitFailure::kDiverged:
      return "the sum of squares grew to 10000 or more";
    case FitFailure::kNoReportForm:
      return "a fitted factor has no sensitivity S (Q at 0 or below)";
    case FitFailure::kNone:
    case FitFailure::kTooFewPairs: break;
  }
  // For kNone and kTooFewPairs this empty text makes FitOutcomeEnglish fall back to its bare
  // message.
  return "";
}

std::string FitOutcomeWithReason(FitOutcome outcome, FitFailure failure) {
  std::string text = FitOutcomeMessage(outcome);
  const std::string& reason = FitFailureReason(failure);
  // The reason is appended in parentheses only when there is one and the fit did not converge. For
  // example, kFitFailed with kSingularSystem gives the failure message followed by the
  // singular-system reason in parentheses, and kTooFewPairs with kNone gives the message alone.
  if (!reason.empty() && outcome != FitOutcome::kConverged) text += "(" + reason + ")";
  return text;
}

std::string FitOutcomeEnglish(FitOutcome outcome, FitFailure failure) {
  switch (outcome) {
    case FitOutcome::kTooFewPairs:
      return "too few pairs to fit: 9 or more are needed";
    case FitOutcome::kNotConverged:
      // This outcome takes no reason, so the failure argument is ignored here.
      return "the parameters did not converge within the iteration limit; they are kept";
    case FitOutcome::kNoStartValues:
    case FitOutcome::kFitFailed: {
      const std::string reason = FitFailureReasonEnglish(failure);
      // With kFitFailed and kDiverged this gives "the fit failed: the sum of squares grew to 10000
      // or more".
      return reason.empty() ? std::string("the fit failed") : "the fit failed: " + reason;
    }
    case FitOutcome::kConverged: break;
  }
  // A converged fit gives an empty text.
  return "";
}

const std::string& FitMethodMessage(FitMethod method) {
  static const std::string kNone;
  // Only the second-chance method has a message; the iteration gets the empty string.
  if (method == FitMethod::kSecondChance) return TONARK_SJIS("信頼領域LM法で収束しました.");
  return kNone;
}

const std::string& FitMethodName(FitMethod method) {
  if (method == FitMethod::kSecondChance) return TONARK_SJIS("信頼領域LM法(再計算)");
  // Every method other than kSecondChance is named as the iteration, and the key below follows the
  // same split.
  return TONARK_SJIS("減衰ガウス・ニュートン法");
}

const char* FitMethodKey(FitMethod method) {
  return method == FitMethod::kSecondChance ? "trust-region-lm" : "iteration";
}

}  // namespace tonark
