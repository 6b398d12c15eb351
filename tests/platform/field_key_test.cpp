/*
 * Tests EditFieldKey on a 10-byte Shift-JIS field. The fixture converts a UTF-8 start text, lays
 * out the field and cursor on the screen, and after each key redraws the field and moves the
 * cursor from the returned state, as the caller does. Cases check the text, length, cursor index
 * and changed flag. The cursor index counts from 1, so screen column 20 + index is the byte under
 * the cursor.
 */
#include "platform/field_key.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/machine_fixture.h"

namespace tonark {
namespace {

using testing::MachineTest;

// A 10-byte field at row 5, columns 21..30, shown on screen as it is held,
// as the field editor keeps it.
class FieldKeyTest : public MachineTest {
 protected:
  // The start text must fit in 10 bytes once converted. The two middle state fields start at zero.
  void Start(std::string_view utf8, int cursorIndex) {
    std::string bytes = Sjis(utf8);
    text_ = bytes + std::string(10 - bytes.size(), ' ');
    state_ = FieldEditState{static_cast<int>(bytes.size()), 0, 0, cursorIndex};
    PutText(5, 21, text_, 7, 0);
    SetTextWindow(5, 5, 21, 30);
    SetCursor(5, 20 + cursorIndex);
  }
  void Key(int key) {
    EditFieldKey(key, std::span<char>(text_.data(), text_.size()), state_);
    PutText(5, 21, text_, 7, 0);  // the caller redraws the field
    SetCursor(5, 20 + state_.cursorIndex);
  }
  std::string Text() const { return ToUtf8(text_); }

  std::string text_;
  FieldEditState state_;
};

// Del removes the byte under the cursor and Bs the one before it. A double-byte character goes
// whole. Clr blanks the field and returns the cursor to 1, but leaves changed at 0.
TEST_F(FieldKeyTest, DeletingKeys) {
  struct Case {
    const char* start;
    int cursor;
    int key;
    const char* text;
    int length;
    int cursorAfter;
    int changed;
  };
  const Case cases[] = {
      {"ABC", 2, kKeyDel, "AC        ", 2, 2, 1},
      {"ABC", 4, kKeyDel, "ABC       ", 3, 4, 0},  // after the last byte: nothing
      {"ABC", 3, kKeyBs, "AC        ", 2, 2, 1},
      {"ABC", 1, kKeyBs, "ABC       ", 3, 1, 0},  // on the first column: nothing
      {"A漢B", 2, kKeyDel, "AB        ", 2, 2, 1},  // both bytes go
      {"A漢B", 4, kKeyBs, "AB        ", 2, 2, 1},
      {"ABC", 2, kKeyClr, "          ", 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << " cursor " << c.cursor << " key 0x"
                                      << std::hex << c.key);
    Start(c.start, c.cursor);
    Key(c.key);
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(state_.length, c.length);
    EXPECT_EQ(state_.cursorIndex, c.cursorAfter);
    EXPECT_EQ(state_.changed, c.changed);
  }
}

// From the lead byte of 漢 at index 2, Right skips to 4. The cursor stops at length + 1.
TEST_F(FieldKeyTest, CursorMovesByCharacters) {
  Start("A漢B", 1);
  Key(kKeyRight);
  EXPECT_EQ(state_.cursorIndex, 2);
  Key(kKeyRight);
  EXPECT_EQ(state_.cursorIndex, 4);  // over both halves of 漢
  Key(kKeyRight);
  EXPECT_EQ(state_.cursorIndex, 5);  // just after the last byte
  Key(kKeyRight);
  EXPECT_EQ(state_.cursorIndex, 5);  // and no further
  Key(kKeyLeft);
  Key(kKeyLeft);
  EXPECT_EQ(state_.cursorIndex, 2);
  Key(kKeyLeft);
  Key(kKeyLeft);
  EXPECT_EQ(state_.cursorIndex, 1);
  EXPECT_EQ(state_.changed, 0);
}

TEST_F(FieldKeyTest, InsToggleAndOtherKeys) {
  Start("AB", 2);
  Key(kKeyIns);
  EXPECT_EQ(state_.insertMode, 1);
  Key(kKeyIns);
  EXPECT_EQ(state_.insertMode, 0);
  Key(kKeyRet);
  // Ret and a plain character change neither the text nor the cursor.
  Key('x');
  EXPECT_EQ(Text(), "AB        ");
  EXPECT_EQ(state_.cursorIndex, 2);
}

// A stored length past the field is first cut to 10, so deleting leaves 9.
TEST_F(FieldKeyTest, LengthBeyondTheTextIsCut) {
  Start("ABC", 2);
  state_.length = 99;
  Key(kKeyDel);
  EXPECT_EQ(state_.length, 9);
  EXPECT_EQ(Text(), "AC        ");
}

}  // namespace
}  // namespace tonark
