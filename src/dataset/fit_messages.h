// The program's one message for each way a fit can end, in Shift-JIS: the
// fit dialogue shows it on the message row, the batch commands print it.
#pragma once

#include <string>

#include "model/parameter_calculation.h"

namespace tonark {

// "" for a converged fit, which says nothing.
const std::string& FitOutcomeMessage(FitOutcome outcome);

}  // namespace tonark
