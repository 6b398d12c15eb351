// The label dialogue and its parts, inside the plot folder: text and arrow
// entry with the crosshair, the settings panel and the reference-position
// chooser. Positions are in normalised units; the character height, angle
// and reference position in force are the plot layer's text settings.
#pragma once

#include "plot/labels.h"

namespace tonark {

// One dialogue on the current sheet: texts or arrows until ESC, then its
// entry count recorded; with the store full, the red message.
void LabelDialog(LabelStore& store, LabelDialogueSettings& settings);

// The two entry modes. Each returns the key it ended with (ESC when the
// user ended the dialogue or the store is full); it also returns when the
// settings switched arrowMode to the other mode. dialogueEntries counts
// the entries of the running dialogue.
int EnterTextLabels(LabelStore& store, LabelDialogueSettings& settings, int& dialogueEntries,
                    int key);
int EnterArrows(LabelStore& store, LabelDialogueSettings& settings, int& dialogueEntries,
                int key);

// Tip with the crosshair, then the tail with a rubber band from the tip;
// on RET the arrow is drawn (without text) and the graphics current point
// is where its text will start. key: RET, or ESC or HELP at the tip (the
// crosshair then stands at the tip after HELP).
struct ArrowPlacement {
  float x1 = 0, y1 = 0;  // tip
  float x2 = 0, y2 = 0;  // other end of the shaft
  int key = 0;
};
ArrowPlacement PlaceArrow(float height, int arrowPen, int textPen);

// The settings panel (side panel rows 10..17): arrow mode, the two pens,
// character height, text direction, reference position, end.
void EditLabelSettings(LabelDialogueSettings& settings);
void ShowLabelSettings(const LabelDialogueSettings& settings);
// The bar over rows firstRow.. (columns firstColumn..lastColumn); returns
// after each key that means something: UP or DOWN (the bar moved), RET (a
// digit chooses its item with RET), ESC (the bar on the last item) or COPY.
int SelectSettingsItem(int count, int& selection, int firstRow, int firstColumn, int lastColumn,
                       int colour);
// The nine reference positions as a box around a cross in the side area;
// the arrow keys move the box. Returns the position chosen, or the ESC key
// code.
int ChooseReferencePosition(int origin);

}  // namespace tonark
