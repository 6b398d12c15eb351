// The label store of the sheet: entries in the order they were made, the
// number each dialogue made, and the replay position of the plotter output.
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

ReplayRange NextReplayRange(LabelStore& store) {
  ReplayRange range;
  if (store.dialogueCount < 1) return range;
  // A replay that asks for more dialogues than the sheet had starts over.
  if (store.replayDialogue < 0 || store.replayDialogue >= store.dialogueCount) {
    store.replayDialogue = 0;
  }
  ++store.replayDialogue;
  if (store.replayDialogue == 1) store.replayFirst = 1;
  range.first = store.replayFirst;
  range.last = std::min(range.first + DialogueCountAt(store, store.replayDialogue) - 1,
                        store.entryCount);
  store.replayFirst = range.last + 1;
  if (store.replayDialogue == store.dialogueCount) store.replayDialogue = 0;
  return range;
}

void DrawLabelEntry(const LabelEntry& e) {
  if (e.kind == kArrowLabel) {
    PlotArrow(e.x, e.y, e.x2, e.y2, e.text.view(), e.height, e.arrowPen, e.textPen);
  } else {
    PlotLabel(e.height, e.angle, e.origin, e.textPen, e.text.view(), e.x, e.y);
  }
}

void ReplayLabels(LabelStore& store) {
  const ReplayRange range = NextReplayRange(store);
  for (int i = std::max(range.first, 1); i <= range.last; ++i) {
    DrawLabelEntry(store.entries[static_cast<std::size_t>(i - 1)]);
  }
}

void EditPlotLabels(int first) {
  const int device = GetPlotDevice();
  const int mode = GetCoordinateMode();
  UseNormalisedCoordinates();
  // Labels may lie anywhere on the drawing surface, not only in the frame.
  ClipToPaper();
  LabelStore& store = state.store;
  if (first == 0 && device == kPlotScreen) {
    StartLabelSheet(store);
    LabelDialog(store, state.settings);
  } else if (first == 1 && device == kPlotScreen) {
    LabelDialog(store, state.settings);
  } else if (first == 2 && store.entryCount >= 1) {
    ReplayLabels(store);
  }
  ClipToPlotArea();
  if (mode == kUserWindow) UseUserCoordinates();
}

}  // namespace tonark
