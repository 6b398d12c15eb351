// The one-line field editor behind every value the user types, and the
// numeric editors above it that show a value through an edit descriptor,
// let the user change its text and store the accepted value back.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "format/number_text.h"

namespace tonark {

// How a field is edited: which characters it takes (format/number_text.h:
// in a real field e is stored as E and a comma typed as the decimal point,
// as many keypads give it; in a file-name field a-z are typed as A-Z and
// "~" is taken, so that an alias such as LONGNA~1.TNK can be typed), where
// the cursor starts, and whether the field stands out in reverse video
// while it is edited.
struct FieldKind {
  FieldCharacters characters = FieldCharacters::kFreeText;
  bool cursorAtStart = false;  // on the first column instead of after the text
  bool reverseVideo = false;
};

struct FieldExit {
  // The key that ended the editing: RET, ESC, TAB, ROLL UP, ROLL DOWN, UP,
  // DOWN, HELP, or INS, DEL, LEFT, RIGHT held with SHIFT. RET comes back as
  // 0 when the field is empty.
  int key = 0;
  int shift = 0;  // 0 none, 1 SHIFT, 2 CTRL, as read with the key
  int changed = 0;  // 1 when a character was typed or deleted
  // RET on a field left as it stood: nothing typed or deleted, not empty.
  bool unchanged = false;
};

// Edits text[0..width) at screen row/column (1-based) until a key with a
// meaning outside the field. Draws only in the field's cells and the one
// after them; restores the text window and colour it found.
// In a number field (integer or real characters) the first character typed
// before any editing key replaces the whole text, as in a spreadsheet; after
// a cursor or editing key the text is edited in place. A refused character
// beeps and names the reason on the message row until the next key.
FieldExit EditField(int row, int column, std::span<char> text, int width, FieldKind kind);

// Marks the measurement table or the memo as open while it lives: typing in
// one of their fields that is not yet stored is the user's data too.
class DataDialogueScope {
 public:
  DataDialogueScope();
  ~DataDialogueScope();
  DataDialogueScope(const DataDialogueScope&) = delete;
  DataDialogueScope& operator=(const DataDialogueScope&) = delete;
};
// True while a field of the table or the memo holds typing not yet stored,
// so that a window closed over it asks before the typing is lost.
bool DataTypingUnstored();
// A dialogue of the table or the memo keeps a refused value standing in its
// field until it is corrected or put back: that is typing not yet stored too.
void SetRefusedTypingStanding(bool standing);

// A red message on the message row with a beep of beep_ms. It stands until
// the next key read in a field, which puts the row back as it was (unless
// something else has been written on the row meanwhile).
void ShowPassingMessage(std::string_view text, int beep_ms);
// Puts the row under a passing message back now.
void EndPassingMessage();

// What ESC, UP, DOWN and TAB do with a number typed into a numeric editor.
enum class TypedOnLeave {
  kDiscard,  // the value stays as it was
  kCommit,   // the number is checked and stored as RET stores it, then the
             // key acts; a refused number keeps the editor in the field, and
             // ESC on the refused text puts the old value back and leaves
  kCommitMoves,  // as kCommit for UP, DOWN and TAB; ESC leaves the value as
                 // it was (dialogues whose ESC cancels: settings, axis
                 // ranges, conversion, exposure multiple)
};

// The numeric editors: the value is shown through the descriptor ("(F6.3)",
// "(I4)", "(1PE10.3)"), edited, checked and, on RET, replaced and shown in
// its canonical form. They return RET (value replaced), ESC, UP or DOWN
// (value unchanged; TAB comes back as DOWN). Anything else, an invalid
// number included, keeps them editing. A text that is no number stays in
// the field for correction ("数値として読めません."); a number too large or
// too small for the field is refused ("この欄に入らない値です.") and the field
// shows the value it had again. RET on the untouched field returns
// RET and keeps the value exactly as it was, not as its text rounds it.
// `typed`, when given, tells whether RET stored a newly typed value.
// With TypedOnLeave::kCommit (and kCommitMoves), UP, DOWN and TAB store a
// typed value as RET does and come back as themselves (TAB as DOWN);
// `typed` tells whether a value was stored, whatever the key.
int EditRealField(int row, int column, double& value, std::string_view descriptor,
                  bool* typed = nullptr, TypedOnLeave onLeave = TypedOnLeave::kDiscard);
int EditSingleField(int row, int column, float& value, std::string_view descriptor,
                    bool* typed = nullptr, TypedOnLeave onLeave = TypedOnLeave::kDiscard);
int EditIntegerField(int row, int column, std::int32_t& value, std::string_view descriptor,
                     bool* typed = nullptr, TypedOnLeave onLeave = TypedOnLeave::kDiscard);

// Writes value through the descriptor, without trailing blanks, at
// row/column in the given colour and attribute code.
void ShowNumber(int row, int column, std::string_view descriptor, double value, int colour,
                int attr);

}  // namespace tonark
