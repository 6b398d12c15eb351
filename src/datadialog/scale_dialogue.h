// Main-menu item 5: all exposures multiplied by a constant, typed as the
// total multiple relative to the data as last loaded or saved. The fitted
// curve is kept by moving the sensitivity factors with the exposures.
#pragma once

#include <span>

#include "model/model_parameters.h"
#include "dataset/data_set.h"

namespace tonark {

// What the dialogue remembers between calls and across data sets: the
// multiple of the exposures in memory relative to the exposures as last
// loaded or saved. Only ever an accepted multiple, greater than 0.
struct ScaleDialogueState {
  double exposureMultiple = 1.0;
};
ScaleDialogueState& ScaleDialogue();
void ResetScaleDialogueState();

void ScaleExposures(std::span<double, kMaxPairs> exposures, ModelParameters& parameters,
                    int& modified);

}  // namespace tonark
