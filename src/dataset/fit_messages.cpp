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

}  // namespace tonark
