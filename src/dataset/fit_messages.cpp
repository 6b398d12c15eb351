#include "dataset/fit_messages.h"

#include "format/sjis.h"

namespace tonark {

const std::string& FitOutcomeMessage(FitOutcome outcome) {
  static const std::string kNone;
  switch (outcome) {
    case FitOutcome::kTooFewPairs: return TONARK_SJIS("データ数不足(9組以上必要).計算不可.");
    case FitOutcome::kNotConverged: return TONARK_SJIS("パラメータが収束しませんでした.");
    case FitOutcome::kNoStartValues:
    case FitOutcome::kFitFailed: return TONARK_SJIS("パラメータが計算できませんでした.");
    case FitOutcome::kConverged: break;
  }
  return kNone;
}

const std::string& FitMethodMessage(FitMethod method) {
  static const std::string kNone;
  if (method == FitMethod::kSecondChance) return TONARK_SJIS("信頼領域LM法で収束しました.");
  return kNone;
}

const std::string& FitMethodName(FitMethod method) {
  if (method == FitMethod::kSecondChance) return TONARK_SJIS("信頼領域LM法(再計算)");
  return TONARK_SJIS("減衰ガウス・ニュートン法");
}

const char* FitMethodKey(FitMethod method) {
  return method == FitMethod::kSecondChance ? "trust-region-lm" : "iteration";
}

}  // namespace tonark
