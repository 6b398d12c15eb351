// Labels and arrows on the plot sheet. After each curve the plot menu adds,
// the user may write texts and draw arrows with a text at their tail, each
// placed with the crosshair. Every entry is drawn at once and kept in the
// label store of the sheet, with the number of entries each dialogue made,
// so that the sheet can be drawn again (plot/sheet.h), each dialogue's
// entries after the curve that dialogue followed.
#pragma once

#include <array>
#include <string_view>

#include "format/text.h"

namespace tonark {

inline constexpr int kMaxLabelEntries = 10;   // texts and arrows together, per sheet
inline constexpr int kMaxLabelDialogues = 10;
inline constexpr int kLabelTextBytes = 30;

enum LabelKind : int { kTextLabel = 0, kArrowLabel = 1 };

// One text or arrow as it was made; positions in normalised units.
struct LabelEntry {
  int kind = kTextLabel;
  float height = 0;  // character height
  float angle = 0;   // text direction, degrees
  int origin = 2;    // reference position 1..9 of the text
  int arrowPen = 1;  // arrows only
  int textPen = 1;
  float x = 0, y = 0;    // text: its reference point; arrow: the tip
  float x2 = 0, y2 = 0;  // arrow: the other end of the shaft
  FixedText<kLabelTextBytes> text;  // all blank for an arrow without text
  friend bool operator==(const LabelEntry&, const LabelEntry&) = default;
};

// The entries of the current sheet. Index d - 1 of dialogueEntryCounts holds
// the count of dialogue d, index i - 1 of entries entry i.
struct LabelStore {
  int entryCount = 0;
  int dialogueCount = 0;
  std::array<int, kMaxLabelDialogues> dialogueEntryCounts{};
  std::array<LabelEntry, kMaxLabelEntries> entries{};
};

// What the dialogue offers again next time: it carries over from dialogue to
// dialogue and from sheet to sheet. The character height, angle and
// reference position in force are the plot layer's text settings.
struct LabelDialogueSettings {
  int arrowMode = 0;  // 0 texts are entered, 1 arrows
  int arrowPen = 1;
  int textPen = 1;
};

// The label store itself is part of the sheet (plot/sheet.h).
struct LabelState {
  LabelDialogueSettings settings;
};
LabelState& Labels();
void ResetLabelState();

// The label dialogue after a curve: on a new sheet (the store emptied
// first) or on the sheet as it is.
enum class LabelSheet { kNew, kSame };
void EditPlotLabels(LabelStore& store, LabelSheet sheet);

// The store's bookkeeping, on its own so that it can be checked without a
// screen.
// Empties the store for a new sheet.
void StartLabelSheet(LabelStore& store);
// Appends an entry; false (nothing stored) when the store is full.
// dialogueEntries counts the entries of the running dialogue.
bool StoreLabelEntry(LabelStore& store, const LabelEntry& entry, int& dialogueEntries);
// Records the running dialogue's entry count as the next dialogue's.
void EndLabelDialogue(LabelStore& store, int dialogueEntries);
// The entries (1-based, first..last) that dialogue d (1-based) made; first
// > last when it made none or there is no such dialogue.
struct LabelRange {
  int first = 1;
  int last = 0;
};
LabelRange DialogueEntries(const LabelStore& store, int dialogue);
// Draws the entries of dialogue d (PlotLabel, PlotArrow) anywhere on the
// drawing surface, in normalised units; clipping to the plot area and the
// coordinate mode come back afterwards.
void DrawDialogueLabels(const LabelStore& store, int dialogue);
// Draws one stored entry.
void DrawLabelEntry(const LabelEntry& entry);

}  // namespace tonark
