#include "plot/label_dialogue.h"

namespace tonark {

// Entry with the crosshair is still to come: for now a dialogue records an
// empty one, so that the replay keeps its turns.
void LabelDialog(LabelStore& store, LabelDialogueSettings& settings) {
  (void)settings;
  EndLabelDialogue(store, 0);
}

}  // namespace tonark
