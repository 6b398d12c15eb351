// The label dialogue and its parts, inside the plot folder: text and arrow
// entry with the crosshair, the settings panel and the reference-position
// chooser.
#pragma once

#include "plot/labels.h"

namespace tonark {

// One dialogue on the current sheet: texts or arrows until ESC, then its
// entry count recorded; with the store full, the red message.
void LabelDialog(LabelStore& store, LabelDialogueSettings& settings);

}  // namespace tonark
