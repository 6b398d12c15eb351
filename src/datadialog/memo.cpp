#include "datadialog/memo.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/field_editor.h"
#include "format/edit_descriptor.h"
#include "format/number_text.h"
#include "format/sjis.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/text_screen.h"
#include "plotdev/plot_setup.h"
#include "platform/screen_layout.h"
#include "ui/screen_helpers.h"

namespace tonark {
namespace {

// Each row is written as one 57-byte line, so drawing a row also blanks whatever was there before.
constexpr int kFormLineBytes = 57;
constexpr int kValueColumn = 18;
constexpr int kTimeColumn = 27;
constexpr int kNumberWidth = 4;  // temperature and time take the first 4 bytes of their lines
constexpr std::string_view kTemperatureDescriptor = "(F4.1)";
constexpr std::string_view kTimeDescriptor = "(I4)";
constexpr std::string_view kFogDescriptor = "(F5.3)";
constexpr int kGridColour = 15;
// A memo line takes any text, and its cursor starts on the first column.
constexpr FieldKind kMemoLineKind{.characters = FieldCharacters::kFreeText,
                                  .cursorAtStart = true};
constexpr int kGridLineStyle = 0;

// Memo line numbers (0-based) of the two numeric lines.
constexpr int kTemperatureLine = 3;
constexpr int kTimeLine = 4;

// Screen rows of the form. FormLine uses row - 4 to index its table of memo lines.
enum FormRow : int {
  kScreenRow = 4,
  kFilmRow = 5,
  kProcessorRow = 6,
  kDevelopmentRow = 7,
  kDeveloperRow = 8,
  kFogRow = 9,
  kCommentRow = 10,
};

// The development label also holds the unit marks, which the temperature at column 18 and the time
// at column 27 are written between.
const std::string& LabelOfRow(int row) {
  switch (row) {
    case kScreenRow: return TONARK_SJIS("      増感紙  ");
    case kFilmRow: return TONARK_SJIS("    フィルム  ");
    case kProcessorRow: return TONARK_SJIS("  現像機型名  ");
    case kDevelopmentRow: return TONARK_SJIS("    現像温度      [ﾟC]     [SEC]");
    case kDeveloperRow: return TONARK_SJIS("      現像液  ");
    case kFogRow: return TONARK_SJIS("  カブリ濃度  ");
    default: return TONARK_SJIS("    実験メモ  ");
  }
}

const std::string& EscapeHint() { return TONARK_SJIS("[ESC]戻る"); }

void Place(std::string& line, int column, std::string_view text) {
  // Turns a 1-based column into a 0-based offset. The bytes there are overwritten, not shifted,
  // since exactly text.size() bytes are replaced.
  line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
}

std::string FormLine(int row, const Memo& memo, double fogDensity) {
  std::string line(kFormLineBytes, ' ');
  Place(line, 4, LabelOfRow(row));
  switch (row) {
    case kDevelopmentRow:
      Place(line, kValueColumn, memo[kTemperatureLine].view().substr(0, kNumberWidth));
      Place(line, kTimeColumn, memo[kTimeLine].view().substr(0, kNumberWidth));
      break;
    case kFogRow:
      // The fog density is written with (F5.3) into columns 18..22.
      FormatNumberInto(fogDensity, std::span<char>(line), kValueColumn, kValueColumn + 4,
                       kFogDescriptor);
      break;
    default: {
      static constexpr std::array<int, 7> kMemoLineOfRow = {0, 1, 2, -1, 5, -1, 6};
      Place(line, kValueColumn, memo[static_cast<std::size_t>(kMemoLineOfRow[row - 4])].view());
      break;
    }
  }
  return line;
}

void DrawGrid() {
  SetDrawColour(kGridColour);
  SetLineStyle(kGridLineStyle);
  // The rules at y = 219..319, 20 pixels apart, split the box into seven bands, with one vertical
  // rule at x = 124.
  DrawBox(36, 460, 199, 339);
  for (int y = 219; y <= 319; y += 20) {
    MoveTo(36, y);
    LineTo(460, y);
  }
  MoveTo(124, 199);
  LineTo(124, 339);
}

void ShowHint(std::string_view hint) {
  ClearArea(kMessageArea);
  PutText(kMessageRow, 1, hint, kWhite, 0);
}

// What a field's exit key asks the form to do.
enum class Move { kNext, kPrevious, kLeave, kEnd };

// kMemoLineDown and any other result move on. kMemoLineStored (RET) ends the form only on the last
// field.
Move MoveOfLineResult(int result, bool lastField) {
  switch (result) {
    case kMemoLineStored: return lastField ? Move::kEnd : Move::kNext;
    case kMemoLineUp: return Move::kPrevious;
    case kMemoLineEscape: return Move::kLeave;
    default: return Move::kNext;
  }
}

// Number fields have no ending key: any key but ESC and UP moves to the next field.
Move MoveOfNumberKey(int key) {
  if (key == kKeyEsc) return Move::kLeave;
  if (key == kKeyUp) return Move::kPrevious;
  return Move::kNext;
}

// A memo line that does not read as a number in its descriptor is shown as
// 0; it is replaced only when the user types and stores a number.
double ReadTemperature(const MemoLine& line) {
  return ReadReal(line.view().substr(0, kNumberWidth), 1).value_or(0.0);
}

std::int32_t ReadTime(const MemoLine& line) {
  const std::optional<long long> value = ReadInteger(line.view().substr(0, kNumberWidth));
  return value ? static_cast<std::int32_t>(*value) : 0;
}

Move EditTemperature(MemoLine& line) {
  double value = ReadTemperature(line);
  bool typed = false;
  // Only a typed value rewrites the line, in the same (F4.1) form it is read with. Merely passing
  // through the field leaves non-numeric text as it was.
  const int key = EditRealField(kDevelopmentRow, kValueColumn, value, kTemperatureDescriptor,
                                &typed, TypedOnLeave::kCommit);
  if (typed) line.Assign(WriteWith(kTemperatureDescriptor, value).value_or(""));
  return MoveOfNumberKey(key);
}

Move EditTime(MemoLine& line) {
  std::int32_t value = ReadTime(line);
  bool typed = false;
  const int key = EditIntegerField(kDevelopmentRow, kTimeColumn, value, kTimeDescriptor, &typed,
                                   TypedOnLeave::kCommit);
  if (typed) line.Assign(WriteWith(kTimeDescriptor, value).value_or(""));
  return MoveOfNumberKey(key);
}

// Fields 1..8 follow the form's order. The development row holds two fields, 4 and 5, so field
// numbers no longer match row order from there on.
Move EditMemoField(int field, Memo& memo, double& fogDensity) {
  switch (field) {
    case 1: return MoveOfLineResult(EditMemoLine(kScreenRow, kValueColumn, kMemoLineBytes, memo[0]), false);
    case 2: return MoveOfLineResult(EditMemoLine(kFilmRow, kValueColumn, kMemoLineBytes, memo[1]), false);
    case 3: return MoveOfLineResult(EditMemoLine(kProcessorRow, kValueColumn, kMemoLineBytes, memo[2]), false);
    case 4: return EditTemperature(memo[kTemperatureLine]);
    case 5: return EditTime(memo[kTimeLine]);
    case 6: return MoveOfLineResult(EditMemoLine(kDeveloperRow, kValueColumn, kMemoLineBytes, memo[5]), false);
    case 7:
      // Rewrites the plain ESC hint, because moving up from field 8 leaves that field's longer
      // hint on the row.
      ShowHint(EscapeHint());
      return MoveOfNumberKey(EditRealField(kFogRow, kValueColumn, fogDensity, kFogDescriptor,
                                           nullptr, TypedOnLeave::kCommit));
    default:
      PutText(kMessageRow, 1, TONARK_SJIS("[ESC]戻る [RET]測定値入力"), kWhite, 0);
      // Only this field passes lastField as true, so RET here ends the form.
      return MoveOfLineResult(EditMemoLine(kCommentRow, kValueColumn, kMemoLineBytes, memo[6]), true);
  }
}

}  // namespace

void ShowMemo(const Memo& memo, double fogDensity) {
  ShowWorkPage();
  ClearArea(kWorkArea);
  DrawGrid();
  for (int row = kScreenRow; row <= kCommentRow; ++row) {
    PutText(row, 1, FormLine(row, memo, fogDensity), kWhite, 0);
  }
}

int EditMemoLine(int row, int column, int width, MemoLine& line) {
  // An exit key that matches none of the cases below reopens the field, with the typed text kept.
  for (;;) {
    MemoLine work = line;
    const FieldExit exit = EditField(row, column, work.span(), width, kMemoLineKind);
    // Whatever key leaves the field, the typed text is the line's now.
    line = work;
    // An exit key of 0 is treated like RET.
    if (exit.key == kKeyRet || exit.key == 0) return kMemoLineStored;
    if (exit.key == kKeyTab || exit.key == kKeyDown) return kMemoLineDown;
    if (exit.key == kKeyEsc) return kMemoLineEscape;
    if (exit.key == kKeyUp) return kMemoLineUp;
  }
}

int EditMemo(Memo& memo, double& fogDensity, int* modified) {
  constexpr int kFields = 8;
  const DataDialogueScope open;
  // Changes are judged against these entry copies, so a field typed back to its old value does not
  // set the mark.
  const Memo memoBefore = memo;
  const double fogBefore = fogDensity;
  SetTextColour(kWhite, 0);
  ShowMemo(memo, fogDensity);
  ShowHint(EscapeHint());
  int field = 1;
  int key = kKeyRet;
  for (;;) {
    const Move move = EditMemoField(field, memo, fogDensity);
    // modified is only ever set to 1, never cleared, and a null pointer skips the check.
    if (modified != nullptr && (memo != memoBefore || fogDensity != fogBefore)) *modified = 1;
    if (move == Move::kLeave) {
      key = kKeyEsc;
      break;
    }
    if (move == Move::kEnd) break;
    // With 8 fields, "next" from 8 gives 8 % 8 + 1 = 1. "Previous" from 1 gives (1 + 6) % 8 + 1 =
    // 8, and from 3 it gives 2.
    field = move == Move::kNext ? field % kFields + 1 : (field + kFields - 2) % kFields + 1;
  }
  ClearArea(kMessageArea);
  // The result is kKeyRet when the form ended on the comment field and kKeyEsc when a field was
  // left with ESC.
  return key;
}

}  // namespace tonark
