// The label store of the sheet: entries in the order they were made and the
// number each dialogue made.
#include "plot/labels.h"

#include <algorithm>

#include "plot/label_dialogue.h"
#include "plotdev/plot_coordinates.h"
#include "plotdev/plot_state.h"
#include "plotdev/plot_text.h"

namespace tonark {
namespace {

LabelState state;

int DialogueCountAt(const LabelStore& store, int dialogue) {
  if (dialogue < 1 || dialogue > kMaxLabelDialogues) return 0;
  return store.dialogueEntryCounts[static_cast<std::size_t>(dialogue - 1)];
}

}  // namespace

LabelState& Labels() { return state; }
void ResetLabelState() { state = LabelState{}; }

void StartLabelSheet(LabelStore& store) { store = LabelStore{}; }

bool StoreLabelEntry(LabelStore& store, const LabelEntry& entry, int& dialogueEntries) {
  if (store.entryCount >= kMaxLabelEntries) return false;
  store.entries[static_cast<std::size_t>(store.entryCount)] = entry;
  ++store.entryCount;
  ++dialogueEntries;
  return true;
}

void EndLabelDialogue(LabelStore& store, int dialogueEntries) {
  // A sheet holds at most five curves, so one dialogue each always fits;
  // a count beyond the table would only repeat the last one.
  if (store.dialogueCount >= kMaxLabelDialogues) return;
  ++store.dialogueCount;
  store.dialogueEntryCounts[static_cast<std::size_t>(store.dialogueCount - 1)] = dialogueEntries;
}

LabelRange DialogueEntries(const LabelStore& store, int dialogue) {
  LabelRange range;
  if (dialogue < 1 || dialogue > store.dialogueCount) return range;
  int first = 1;
  for (int d = 1; d < dialogue; ++d) first += DialogueCountAt(store, d);
  range.first = first;
  range.last = std::min(first + DialogueCountAt(store, dialogue) - 1, store.entryCount);
  return range;
}

void DrawLabelEntry(const LabelEntry& e) {
  if (e.kind == kArrowLabel) {
    PlotArrow(e.x, e.y, e.x2, e.y2, e.text.view(), e.height, e.arrowPen, e.textPen);
  } else {
    PlotLabel(e.height, e.angle, e.origin, e.textPen, e.text.view(), e.x, e.y);
  }
}

namespace {

// Labels may lie anywhere on the drawing surface, not only in the frame:
// `draw` runs in normalised units, clipped to the paper.
template <typename Draw>
void OnWholeSurface(Draw draw) {
  const int mode = GetCoordinateMode();
  UseNormalisedCoordinates();
  ClipToPaper();
  draw();
  ClipToPlotArea();
  if (mode == kUserWindow) UseUserCoordinates();
}

}  // namespace

void DrawDialogueLabels(const LabelStore& store, int dialogue) {
  OnWholeSurface([&] {
    const LabelRange range = DialogueEntries(store, dialogue);
    for (int i = std::max(range.first, 1); i <= range.last; ++i) {
      DrawLabelEntry(store.entries[static_cast<std::size_t>(i - 1)]);
    }
  });
}

void EditPlotLabels(LabelStore& store, LabelSheet sheet) {
  OnWholeSurface([&] {
    if (sheet == LabelSheet::kNew) StartLabelSheet(store);
    LabelDialog(store, state.settings);
  });
}

}  // namespace tonark
