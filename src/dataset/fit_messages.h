// The program's one message for each way a fit can end, in Shift-JIS: the
// fit dialogue shows it on the message row, the batch commands print it.
#pragma once

#include <string>

#include "model/parameter_calculation.h"

namespace tonark {

// "" for a converged fit, which says nothing.
const std::string& FitOutcomeMessage(FitOutcome outcome);

// Why a fit gave no parameters, in a few plain words: the Shift-JIS text that
// follows the outcome's message on the message row, and the English sentence
// that the batch commands add for a reader of the terminal ("" for kNone and
// kTooFewPairs, whose message says it all).
const std::string& FitFailureReason(FitFailure failure);
const char* FitFailureReasonEnglish(FitFailure failure);

// The outcome's message with the reason in brackets after it, as the fit
// dialogue shows it.
std::string FitOutcomeWithReason(FitOutcome outcome, FitFailure failure);

// The same in English, as the batch commands print it ("" for a converged
// fit): "the fit failed: a gradation factor C fell to 0 or below".
std::string FitOutcomeEnglish(FitOutcome outcome, FitFailure failure);

// The notice after a fit that the second chance gave ("" for the program's
// own iteration, which says nothing), the method's name for the report, and
// its name in the batch command's JSON.
const std::string& FitMethodMessage(FitMethod method);
const std::string& FitMethodName(FitMethod method);
const char* FitMethodKey(FitMethod method);

}  // namespace tonark
