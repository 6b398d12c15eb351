#include "ui/field_editor.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "format/sjis.h"
#include "format/text.h"
#include "platform/field_key.h"
#include "platform/hard_copy_hook.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/sound_clock.h"
#include "platform/text_screen.h"
#include "platform/screen_layout.h"
#include "ui/ui_state.h"

namespace tonark {
namespace {

constexpr int kRefusedKeyBeep_ms = 300;
// Free text is rebuilt from a copy of the field taken before a burst.
constexpr int kMaxFieldWidth = 256;

constexpr std::string_view kIntegerCharacters = "+-0123456789";
constexpr std::string_view kRealCharacters = "+-0123456789E.e";
constexpr std::string_view kFileNameCharacters =
    "1234567890-^\\QWERTYUIOP@ASDFGHJKL:ZXCVBNM.!#$%&()_{}~";

bool IsNumber(FieldCharacters characters) {
  return characters == FieldCharacters::kInteger || characters == FieldCharacters::kReal;
}

// Why a typed character was refused, in the words the message row shows.
const std::string& RefusalMessage(FieldCharacters characters, bool full) {
  if (full) return TONARK_SJIS("これ以上入力できません.");
  switch (characters) {
    case FieldCharacters::kInteger: return TONARK_SJIS("数字と + - のみ入力できます.");
    case FieldCharacters::kReal: return TONARK_SJIS("数字と + - . E のみ入力できます.");
    case FieldCharacters::kFileName: return TONARK_SJIS("ファイル名に使えない文字です.");
    default: return TONARK_SJIS("半角の英数字と記号のみ入力できます.");
  }
}

bool LeavesField(int code) {
  switch (code) {
    case kKeyRet:
    case kKeyEsc:
    case kKeyTab:
    case kKeyRollUp:
    case kKeyRollDown:
    case kKeyUp:
    case kKeyDown:
    case kKeyHelp:
      return true;
    default:
      return false;
  }
}

bool LeavesFieldWithShift(int code) {
  return code == kKeyIns || code == kKeyDel || code == kKeyLeft || code == kKeyRight;
}

// The byte a single-byte field stores for a typed byte, or nothing when the
// field refuses it.
std::optional<char> AcceptedByte(FieldCharacters characters, int byte) {
  if (characters == FieldCharacters::kReal && byte == 'e') byte = 'E';
  // Many keypads type a comma for the decimal point: in a number field it is
  // one (an integer field then refuses it as it refuses the point).
  if (IsNumber(characters) && byte == ',') byte = '.';
  if (characters == FieldCharacters::kFileName && byte >= 'a' && byte <= 'z') {
    byte = byte - 'a' + 'A';
  }
  const auto c = static_cast<char>(byte);
  switch (characters) {
    case FieldCharacters::kInteger:
      if (kIntegerCharacters.find(c) == std::string_view::npos) return std::nullopt;
      break;
    case FieldCharacters::kReal:
      if (kRealCharacters.find(c) == std::string_view::npos) return std::nullopt;
      break;
    case FieldCharacters::kFileName:
      if (kFileNameCharacters.find(c) == std::string_view::npos) return std::nullopt;
      break;
    default:
      if (byte < 0x20 || byte > 0x7E) return std::nullopt;
      break;
  }
  return c;
}

// True when the byte at `index` starts a two-byte character of `text`.
bool StartsTwoByteCharacter(std::span<const char> text, int index) {
  int i = 0;
  const int n = static_cast<int>(text.size());
  while (i < n) {
    const bool pair = IsLeadByte(text[static_cast<std::size_t>(i)]) && i + 1 < n;
    if (i == index) return pair;
    if (i > index) return false;
    i += pair ? 2 : 1;
  }
  return false;
}

// A two-byte character pushed half out of the field leaves its lead byte on
// the last column; that byte alone is no character and is blanked.
void DropCutCharacter(std::span<char> field) {
  const int last = static_cast<int>(field.size()) - 1;
  if (last < 0 || !IsLeadByte(field[static_cast<std::size_t>(last)])) return;
  int i = 0;
  while (i < last) i += IsLeadByte(field[static_cast<std::size_t>(i)]) ? 2 : 1;
  if (i == last) field[static_cast<std::size_t>(last)] = ' ';
}

class FieldSession {
 public:
  FieldSession(int row, int column, std::span<char> field, FieldKind kind)
      : row_(row), column_(column), field_(field), kind_(kind) {
    state_.length = TrimmedLength(std::string_view(field.data(), field.size()));
    state_.cursorIndex = (state_.length == 0 || kind.cursorAtStart) ? 1 : state_.length + 1;
  }

  FieldExit Run() {
    const TextWindow savedWindow = GetTextWindow();
    const TextColour savedColour = GetTextColour();
    // The window spans the field and the cell after it, so that the
    // cursor keys cannot leave the field.
    SetTextWindow(row_, row_, column_, std::min(column_ + Width(), kTextColumns));
    ShowCursor(1);
    SetOutputDevice(kOutputScreen);
    SetTextColour(kWhite, 0);

    std::optional<KeyRead> carried;
    KeyRead key;
    for (;;) {
      Draw();
      Ui().fieldTyped = state_.changed != 0;
      key = carried ? *carried : ReadKey();
      carried.reset();
      EndPassingMessage();
      if (key.kind == kKindSpecial) {
        if (HandleSpecialKey(key)) break;
      } else if (kind_.characters != FieldCharacters::kFreeText) {
        TypeSingleByte(key);
      } else {
        carried = TypeFreeText(key);
      }
    }

    Ui().fieldTyped = false;
    FieldExit exit{key.code, key.shift, state_.changed};
    if (key.code == kKeyRet) {
      if (state_.length == 0) {
        exit.key = 0;
      } else {
        exit.unchanged = state_.changed == 0;
      }
    }
    ShowCursor(0);
    SetTextWindow(savedWindow.top, savedWindow.bottom, savedWindow.left, savedWindow.right);
    SetCursor(row_, column_ + state_.cursorIndex - 1);
    SetTextColour(savedColour.colour, savedColour.attr);
    return exit;
  }

 private:
  int Width() const { return static_cast<int>(field_.size()); }

  // True for a key that ends the editing.
  bool HandleSpecialKey(const KeyRead& key) {
    if (LeavesField(key.code)) return true;
    if (key.code == kKeyStop) return false;
    if (HardCopyOnCopy(key.code)) return false;
    if (key.shift == 1) return LeavesFieldWithShift(key.code);
    if (key.shift == 0) {
      EditFieldKey(key.code, field_, state_);
      // A cursor or editing key means the old text is to be corrected.
      untouched_ = false;
    }
    return false;  // with CTRL: ignored
  }
  char& At(int position) { return field_[static_cast<std::size_t>(position - 1)]; }

  void Draw() {
    // PutText, not typewriter output: a field ending on column 80 must not
    // scroll the window.
    PutText(row_, column_, std::string_view(field_.data(), field_.size()), kWhite, 0);
    SetCursor(row_, column_ + state_.cursorIndex - 1);
    SetAttributeArea(row_, row_, column_, std::min(column_ + Width(), kTextColumns), 0,
                     kind_.reverseVideo ? 1 : 0, 0, 0, kWhite);
  }

  // A refused lead byte takes its trail byte with it, so that the trail
  // byte is not typed as a character of its own.
  void Refuse(const KeyRead& key, bool full) {
    if (key.kind == kKindLead) ReadKey();
    ShowPassingMessage(RefusalMessage(kind_.characters, full), kRefusedKeyBeep_ms);
  }

  // The first character typed into an untouched number replaces it.
  void ReplaceUntouchedNumber() {
    if (!untouched_ || !IsNumber(kind_.characters)) return;
    std::fill(field_.begin(), field_.end(), ' ');
    state_.length = 0;
    state_.cursorIndex = 1;
  }

  void TypeSingleByte(const KeyRead& key) {
    int& cursor = state_.cursorIndex;
    const std::optional<char> c = AcceptedByte(kind_.characters, key.code);
    if (!c) {
      Refuse(key, false);
      return;
    }
    ReplaceUntouchedNumber();
    untouched_ = false;
    if (cursor > Width()) {
      Refuse(key, true);
      return;
    }
    state_.changed = 1;
    if (state_.insertMode == 0) {
      At(cursor) = *c;
      if (cursor == state_.length + 1) ++state_.length;
    } else {
      for (int i = Width(); i > cursor; --i) At(i) = At(i - 1);
      At(cursor) = *c;
      if (state_.length < Width()) ++state_.length;
    }
    ++cursor;
  }

  // Stores a typed character and every character already waiting behind it
  // (the trail byte of a two-byte character, a burst of fast typing) as one
  // insertion. Returns a special key met in the burst, for the main loop.
  std::optional<KeyRead> TypeFreeText(KeyRead key) {
    int& cursor = state_.cursorIndex;
    if (cursor > Width()) {
      Refuse(key, true);
      return std::nullopt;
    }
    std::array<char, kMaxFieldWidth> copy{};
    std::copy(field_.begin(), field_.end(), copy.begin());
    const int start = cursor;
    std::optional<KeyRead> carried;
    for (;;) {
      std::array<char, 2> bytes{static_cast<char>(key.code), ' '};
      int n = 1;
      if (key.kind == kKindLead) {
        bytes[1] = static_cast<char>(ReadKey().code);
        n = 2;
      }
      // Half a character is no character: one that does not fit whole is
      // refused as a full field refuses a byte.
      if (cursor + n - 1 > Width()) {
        ShowPassingMessage(RefusalMessage(kind_.characters, true), kRefusedKeyBeep_ms);
        break;
      }
      for (int i = 0; i < n; ++i) At(cursor++) = bytes[static_cast<std::size_t>(i)];
      if (cursor > Width() || KeyWaiting() == 0) break;
      key = ReadKey();
      if (key.kind == kKindSpecial) {
        carried = key;
        break;
      }
    }
    if (cursor > start) {
      state_.changed = 1;
      RebuildAfterTyping(copy, start);
    }
    FlushKeys();
    state_.length = TrimmedLength(std::string_view(field_.data(), field_.size()));
    return carried;
  }

  void RebuildAfterTyping(const std::array<char, kMaxFieldWidth>& copy, int start) {
    const int cursor = state_.cursorIndex;
    // 0-based index in the copy of the byte that goes to `cursor`.
    int from = cursor - 1;
    if (state_.insertMode != 0) {
      from = start - 1;
    } else if (StartsTwoByteCharacter(std::span<const char>(copy.data(), field_.size()),
                                      cursor - 2)) {
      from = cursor;  // the orphaned second byte of an overwritten character
    }
    for (int i = cursor; i <= Width(); ++i, ++from) {
      At(i) = from < Width() ? copy[static_cast<std::size_t>(from)] : ' ';
    }
    DropCutCharacter(field_);
  }

  int row_;
  int column_;
  std::span<char> field_;
  FieldKind kind_;
  FieldEditState state_;
  bool untouched_ = true;  // no key has edited the text yet
};

}  // namespace

DataDialogueScope::DataDialogueScope() { ++Ui().dataDialoguesOpen; }
DataDialogueScope::~DataDialogueScope() {
  if (--Ui().dataDialoguesOpen == 0) Ui().refusedTyping = false;
}

bool DataTypingUnstored() {
  return Ui().dataDialoguesOpen > 0 && (Ui().fieldTyped || Ui().refusedTyping);
}

void SetRefusedTypingStanding(bool standing) { Ui().refusedTyping = standing; }

void ShowPassingMessage(std::string_view text, int beep_ms) {
  EndPassingMessage();
  PassingMessage message;
  message.before = SaveTextRow(kMessageRow);
  PutText(kMessageRow, 1, std::string(kTextColumns, ' '), kWhite, 0);
  PutText(kMessageRow, 1, text, kRed, 0);
  SetCursor(message.before.cursorRow, message.before.cursorColumn);
  message.shown = SaveTextRow(kMessageRow);
  Ui().passingMessage = message;
  Beep(beep_ms);
}

void EndPassingMessage() {
  std::optional<PassingMessage>& message = Ui().passingMessage;
  if (!message) return;
  const SavedTextRow now = SaveTextRow(kMessageRow);
  if (now.cells == message->shown.cells) {
    SavedTextRow back = message->before;
    back.cursorRow = now.cursorRow;
    back.cursorColumn = now.cursorColumn;
    RestoreTextRow(back);
  }
  message.reset();
}

FieldExit EditField(int row, int column, std::span<char> text, int width, FieldKind kind) {
  width = std::clamp(width, 0, std::min(static_cast<int>(text.size()), kMaxFieldWidth));
  FieldSession session(row, column, text.first(static_cast<std::size_t>(width)), kind);
  return session.Run();
}

}  // namespace tonark
