/*
 * Tests the one-line field editor and the number fields built on it. EditField edits a Shift-JIS
 * buffer in place at row 3, column 10 with a FieldKind that picks the accepted characters, where
 * the cursor starts and reverse video; the tests check the text, the beeps with their message, and
 * the FieldExit. EditRealField, EditSingleField and EditIntegerField are driven through format
 * descriptors such as "(F6.3)": the value changes only when the typed text is accepted and fits.
 * The optional typed flag and TypedOnLeave decide whether a leaving key stores the typed value.
 * ShowNumber writes a formatted value without editing.
 */
#include "ui/field_editor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "datadialog/data_entry_harness.h"
#include "format/sjis.h"
#include "platform/keyboard.h"
#include "platform/machine.h"

namespace tonark {
namespace {

// The first brace value picks the accepted characters; the second, set in the AtStart kinds,
// starts the cursor on the first column instead of after the old text.
constexpr FieldKind kInteger{FieldCharacters::kInteger};
constexpr FieldKind kReal{FieldCharacters::kReal};
constexpr FieldKind kFileName{FieldCharacters::kFileName};
constexpr FieldKind kAscii{FieldCharacters::kAscii};
constexpr FieldKind kFreeText{FieldCharacters::kFreeText};
constexpr FieldKind kIntegerAtStart{FieldCharacters::kInteger, true};
constexpr FieldKind kRealAtStart{FieldCharacters::kReal, true};
constexpr FieldKind kFreeTextAtStart{FieldCharacters::kFreeText, true};
// The measurement table's cell.
constexpr FieldKind kTableCell{FieldCharacters::kReal, true, true};

// text_ and exit_ are members so that a test can read the buffer and the FieldExit after Edit
// returns.
class FieldEditorTest : public testing::ProgramTest {
 protected:
  // Edits `initial` (Shift-JIS, blank-padded to width) with the script's
  // keys; returns the edited text as UTF-8.
  std::string Edit(std::string_view script, std::string_view initialUtf8, int width,
                   FieldKind kind) {
    // Keys are queued before the run; the buffer is padded to width, so "5" in a 4-wide field
    // starts as "5   ".
    Keys(script);
    text_ = ToSjis(initialUtf8);
    text_.resize(static_cast<std::size_t>(width), ' ');
    EXPECT_TRUE(Run([&] { exit_ = EditField(3, 10, text_, width, kind); }));
    return ToUtf8(text_);
  }

  std::string text_;
  FieldExit exit_;
};

// One parameterised typing case; beeps is the number of refused keys expected.
struct TypingCase {
  const char* name;
  const char* keys;
  const char* initial;
  int width;
  FieldKind kind;
  const char* expected;
  int beeps;
  // Prints only the name, so a failing parameter is reported by its case name.
  friend void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }
};

class FieldTyping : public FieldEditorTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(FieldTyping, GivesTheText) {
  const TypingCase& c = GetParam();
  EXPECT_EQ(Edit(c.keys, c.initial, c.width, c.kind), c.expected);
  EXPECT_EQ(Beeps(), c.beeps);
  // A refused key beeps for 300 ms; a refused number in a number field beeps for 1000 ms, as
  // SingleFieldLimits shows.
  if (c.beeps > 0) {
    EXPECT_EQ(LastBeep_ms(), 300);
  }
}

// The case names become the test names, so they must be unique. Traces: "a漢" with INS then "xy"
// would need five columns, so the kanji is dropped whole, giving "xya "; "x" over the first byte
// of 漢 blanks its other half, giving "x字 "; 字 over "ab" takes both single columns.
INSTANTIATE_TEST_SUITE_P(
    FieldEditor, FieldTyping,
    ::testing::Values(
        TypingCase{"InsertBeforeText", "{INS}12{RET}", "5", 4, kRealAtStart, "125 ", 0},
        TypingCase{"OverwriteText", "12{RET}", "5", 4, kRealAtStart, "12  ", 0},
        TypingCase{"FileNameUpperCase", "a:\\data{RET}", "", 8, kFileName, "A:\\DATA ", 0},
        TypingCase{"FileNameRefusesBlank", "a b{RET}", "", 4, kFileName, "AB  ", 1},
        TypingCase{"RealStoresUpperE", "1.5e-3{RET}", "", 8, kReal, "1.5E-3  ", 0},
        TypingCase{"RealRefusesLetters", "1x{RET}", "", 4, kReal, "1   ", 1},
        TypingCase{"IntegerRefusesPoint", "1.2{RET}", "", 4, kInteger, "12  ", 1},
        // Many keypads type a comma for the decimal point.
        TypingCase{"RealTakesCommaAsPoint", "0,5{RET}", "", 4, kReal, "0.5 ", 0},
        TypingCase{"IntegerRefusesCommaAsPoint", "1,2{RET}", "", 4, kInteger, "12  ", 1},
        TypingCase{"FullFieldRefuses", "123{RET}", "", 2, kInteger, "12", 1},
        TypingCase{"AsciiRefusesKanjiWhole", "漢A{RET}", "", 4, kAscii, "A   ", 1},
        TypingCase{"DeleteAtCursor", "{DEL}{RET}", "漢字", 4, kFreeTextAtStart, "字  ", 0},
        TypingCase{"BackspaceAtStart", "{BS}{RET}", "ab", 2, kFreeTextAtStart, "ab", 0},
        TypingCase{"FreeTextKanji", "漢{RET}", "ab", 4, kFreeTextAtStart, "漢  ", 0},
        TypingCase{"OverwriteFirstByteOfKanji", "x{RET}", "漢字", 4, kFreeTextAtStart, "x字 ", 0},
        TypingCase{"KanjiOverTwoSingles", "字{RET}", "ab漢", 4, kFreeTextAtStart, "字漢", 0},
        // Half a character is never stored: a kanji needs two free columns.
        TypingCase{"KanjiAtLastColumnRefused", "漢{RET}", "ab", 3, kFreeText, "ab ", 1},
        TypingCase{"InsertPushesKanjiOut", "{INS}xy{RET}", "a漢", 4, kFreeTextAtStart, "xya ", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A number field's first typed character replaces the old number, as in a
// spreadsheet; after a cursor or editing key the old text is corrected in
// place. Text fields keep overwriting from the cursor.
TEST_F(FieldEditorTest, FirstKeyReplacesAnUntouchedNumber) {
  // Width is the initial text's length, so each field starts full.
  struct Case {
    const char* keys;
    const char* initial;
    FieldKind kind;
    const char* expected;
  } cases[] = {
      {"0.5{RET}", " 1.230", kTableCell, "0.5   "},  // cursor at the start
      {"2{RET}", " 1.500", kReal, "2     "},         // full field, cursor after it
      {"{BS}7{RET}", " 1.500", kReal, " 1.507"},     // BS first: edited in place
      {"{LEFT}{LEFT}9{RET}", " 1.500", kReal, " 1.590"},
      {"{INS}4{RET}", "12  ", kIntegerAtStart, "412 "},  // INS first: pushed in
      {"7{RET}", "12", kFreeTextAtStart, "72"},          // free text: overwritten
  };
  // For " 1.500" under kReal the cursor starts after the text, yet "2" still replaces the whole
  // number, leaving "2     ".
  for (const Case& c : cases) {
    EXPECT_EQ(Edit(c.keys, c.initial, static_cast<int>(std::string(c.initial).size()), c.kind),
              c.expected)
        << c.keys << " on \"" << c.initial << "\"";
    EXPECT_EQ(Beeps(), 0) << c.keys;
    // Every case counts as a change, including the one that only pushes a digit in.
    EXPECT_EQ(exit_.changed, 1) << c.keys;
  }
}

// A refused key beeps and says why on the message row until the next key,
// which puts the row back as it was.
TEST_F(FieldEditorTest, RefusedKeyNamesTheReasonUntilTheNextKey) {
  // In the first two cases a refused key does not spoil the first-key rule: ";" is refused, then
  // "5" still replaces "1.230". In "1.O5" the letter O is refused, leaving "1.5".
  struct Case {
    const char* keys;
    const char* initial;
    int width;
    FieldKind kind;
    const char* expected;
    const char* message;
  } cases[] = {
      {";5{RET}", "1.230", 6, kTableCell, "5     ", "数字と + - . E のみ入力できます."},
      {"1.O5{RET}", "1.230", 6, kTableCell, "1.5   ", "数字と + - . E のみ入力できます."},
      {"1.2{RET}", "", 4, kInteger, "12  ", "数字と + - のみ入力できます."},
      {"123{RET}", "", 2, kInteger, "12", "これ以上入力できません."},
      {"a b{RET}", "", 4, kFileName, "AB  ", "ファイル名に使えない文字です."},
      {"漢A{RET}", "", 4, kAscii, "A   ", "半角の英数字と記号のみ入力できます."},
      {"abc漢{RET}", "", 4, kFreeText, "abc ", "これ以上入力できません."},
  };
  for (const Case& c : cases) {
    Keys(c.keys);
    // Puts a white "[ESC]" on message row 20 so the checks below can see that the row is restored
    // after the message.
    PutText(20, 1, "[ESC]", kWhite, 0);
    text_ = ToSjis(c.initial);
    text_.resize(static_cast<std::size_t>(c.width), ' ');
    ASSERT_TRUE(Run([&] { exit_ = EditField(3, 10, text_, c.width, c.kind); })) << c.keys;
    EXPECT_EQ(ToUtf8(text_), c.expected) << c.keys;
    EXPECT_EQ(Beeps(), 1) << c.keys;
    // The message captured at the moment of the beep, since the next key erases it.
    EXPECT_EQ(MessageAtLastBeep(), c.message) << c.keys;
    EXPECT_EQ(Attr(20, 1).colour, kWhite) << c.keys;
    EXPECT_EQ(Row(20).substr(0, 6), "[ESC] ") << c.keys;
  }
}

// A 12-character alias fills the field exactly; lower case is stored upper case and the tilde is
// accepted without a beep.
TEST_F(FieldEditorTest, FileNamesTakeTheTildeOfAnAlias) {
  EXPECT_EQ(Edit("longna~1.tnk{RET}", "", 12, kFileName), "LONGNA~1.TNK");
  EXPECT_EQ(Beeps(), 0);
}

// RET on an untouched field gives kKeyRet with unchanged set; RET on a field emptied by CLR or two
// BS gives key 0.
TEST_F(FieldEditorTest, ResultOfRet) {
  Edit("{RET}", "12", 4, kInteger);
  EXPECT_EQ(exit_.key, kKeyRet);
  EXPECT_TRUE(exit_.unchanged);
  Edit("{CLR}{RET}", "12", 4, kInteger);
  EXPECT_EQ(exit_.key, 0);
  EXPECT_FALSE(exit_.unchanged);
  Edit("{BS}{BS}{RET}", "12", 4, kInteger);
  EXPECT_EQ(exit_.key, 0);
  Edit("3{RET}", "12", 4, kInteger);
  EXPECT_EQ(exit_.key, kKeyRet);
  EXPECT_FALSE(exit_.unchanged);
  Edit("{LEFT}{RIGHT}{RET}", "12", 4, kInteger);  // moving the cursor changes nothing
  EXPECT_TRUE(exit_.unchanged);
}

// Shift-LEFT leaves with shift 1; Ctrl-LEFT and STOP do not end the edit, so the script goes on to
// Shift-TAB (kKeyTab, shift 1) and ROLLUP.
TEST_F(FieldEditorTest, LeavesOnNavigationKeysWithTheirShift) {
  Edit("{S-LEFT}", "12", 4, kInteger);
  EXPECT_EQ(exit_.key, kKeyLeft);
  EXPECT_EQ(exit_.shift, 1);
  Edit("{C-LEFT}{S-TAB}", "12", 4, kInteger);
  EXPECT_EQ(exit_.key, kKeyTab);
  EXPECT_EQ(exit_.shift, 1);
  Edit("{STOP}{ROLLUP}", "12", 4, kInteger);
  EXPECT_EQ(exit_.key, kKeyRollUp);
}

TEST_F(FieldEditorTest, CursorAfterInsertStandsOnTheOldText) {
  Edit("{INS}12{RET}", "5", 4, kRealAtStart);
  // cursorColumn counts from 0; after inserting "12" at column 10 the cursor stands on the '5', at
  // column 12.
  EXPECT_EQ(Machine().text.cursorColumn + 1, 10 + 2);
}

TEST_F(FieldEditorTest, ReverseVideoOnlyWhereAsked) {
  Keys("{RET}");
  std::string text = "12  ";
  // The third FieldKind value asks for reverse video; the plain kInteger below leaves it off.
  Run([&] { EditField(3, 10, text, 4, {FieldCharacters::kInteger, false, true}); });
  EXPECT_TRUE(Cell(3, 10).attribute.reverse);
  EXPECT_TRUE(Cell(3, 14).attribute.reverse);
  Keys("{RET}");
  Run([&] { EditField(3, 10, text, 4, kInteger); });
  EXPECT_FALSE(Cell(3, 10).attribute.reverse);
}

// Number fields take Fortran-style descriptors; "(F6.3)" is six columns with three decimals, "
// 1.500".
class NumberFieldTest : public testing::ProgramTest {};

struct RealCase {
  const char* name;
  const char* keys;
  const char* descriptor;
  double start;
  double expected;
  int key;
  int beeps;
  friend void PrintTo(const RealCase& c, std::ostream* os) { *os << c.name; }
};

class RealField : public NumberFieldTest, public ::testing::WithParamInterface<RealCase> {};

// The value changes only if the typed text is accepted; key is the key that left the field.
TEST_P(RealField, StoresOnlyAcceptedValues) {
  const RealCase& c = GetParam();
  Keys(c.keys);
  double value = c.start;
  int key = 0;
  ASSERT_TRUE(Run([&] { key = EditRealField(5, 20, value, c.descriptor); }));
  EXPECT_DOUBLE_EQ(value, c.expected);
  EXPECT_EQ(key, c.key);
  EXPECT_EQ(Beeps(), c.beeps);
}

// "1.5-3" reads as 1.5E-3. 100 in "(F4.1)" needs "100.0", five columns, so it is refused and ESC
// leaves with 1.0. An untouched field keeps all digits, 0.1234, though "(F5.3)" shows 0.123. TAB
// is reported as kKeyDown; RET on an emptied field keeps editing.
INSTANTIATE_TEST_SUITE_P(
    NumberField, RealField,
    ::testing::Values(
        RealCase{"LowerE", "{CLR}1.5e-3{RET}", "(1PE10.3)", 0.0, 0.0015, kKeyRet, 0},
        RealCase{"SignedExponent", "{CLR}1.5-3{RET}", "(1PE10.3)", 0.0, 0.0015, kKeyRet, 0},
        RealCase{"WholeNumber", "{CLR}2{RET}", "(F6.3)", 1.0, 2.0, kKeyRet, 0},
        RealCase{"MinusZero", "{CLR}-0.0{RET}", "(F6.3)", 1.0, 0.0, kKeyRet, 0},
        RealCase{"TooLarge", "{CLR}1E100{RET}{ESC}", "(1PE10.3)", 1.0, 1.0, kKeyEsc, 1},
        RealCase{"TooSmall", "{CLR}1E-100{RET}{ESC}", "(1PE10.3)", 1.0, 1.0, kKeyEsc, 1},
        RealCase{"TooWide", "{CLR}100{RET}{ESC}", "(F4.1)", 1.0, 1.0, kKeyEsc, 1},
        RealCase{"NotANumber", "{CLR}1-{RET}{ESC}", "(F6.3)", 1.0, 1.0, kKeyEsc, 1},
        RealCase{"UnchangedRet", "{RET}", "(F6.3)", 1.5, 1.5, kKeyRet, 0},
        RealCase{"UnchangedRetKeepsAllDigits", "{RET}", "(F5.3)", 0.1234, 0.1234, kKeyRet, 0},
        // A number the field cannot hold is refused and the old value comes
        // back, so the next RET takes that (no asterisks, no endless "not a
        // number").
        RealCase{"TooWideShowsTheOldValue", "{CLR}100{RET}{RET}", "(F4.1)", 1.0, 1.0, kKeyRet, 1},
        RealCase{"HugeShowsTheOldValue", "1e30{RET}{RET}", "(F5.2)", 2.0, 2.0, kKeyRet, 1},
        RealCase{"NotANumberIsCheckedAgain", "{CLR}1-{RET}{RET}{ESC}", "(F6.3)", 1.0, 1.0,
                 kKeyEsc, 2},
        RealCase{"EmptyKeepsEditing", "{CLR}{RET}{UP}", "(F6.3)", 1.5, 1.5, kKeyUp, 0},
        RealCase{"DownDiscardsTyping", "{CLR}7{DOWN}", "(F6.3)", 1.5, 1.5, kKeyDown, 0},
        RealCase{"TabIsDown", "{CLR}7{TAB}", "(F6.3)", 1.5, 1.5, kKeyDown, 0},
        RealCase{"HelpKeepsEditing", "{CLR}7{HELP}{CLR}8{RET}", "(F6.3)", 1.5, 8.0, kKeyRet,
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the typed value is the user's data, a key that leaves the field
// stores it as RET does; a refused number keeps the field with its message
// and the old value. In the dialogues whose ESC cancels, the arrows and TAB
// store it and ESC drops it.
TEST_F(NumberFieldTest, LeavingKeysCommitWhereAsked) {
  // With kCommitMoves the arrows and TAB store the typed value but ESC drops it; the default
  // kCommit stores it on ESC too.
  constexpr TypedOnLeave kMoves = TypedOnLeave::kCommitMoves;
  struct Case {
    const char* keys;
    double expected;
    int key;
    bool typed;
    int beeps;
    TypedOnLeave onLeave = TypedOnLeave::kCommit;
  } cases[] = {
      {"7{DOWN}", 7.0, kKeyDown, true, 0},
      {"7{TAB}", 7.0, kKeyDown, true, 0},
      {"7{UP}", 7.0, kKeyUp, true, 0},
      {"7{ESC}", 7.0, kKeyEsc, true, 0},
      {"{DOWN}", 1.5, kKeyDown, false, 0},
      {"100{DOWN}{ESC}", 1.5, kKeyEsc, false, 1},     // refused, then given up
      {"100{DOWN}{DOWN}", 1.5, kKeyDown, false, 1},   // the old value came back
      {"100{ESC}5{ESC}", 5.0, kKeyEsc, true, 1},      // corrected, then stored
      {"{CLR}{DOWN}", 1.5, kKeyDown, false, 0},        // emptied: no value, as with RET
      {"100{DOWN}{CLR}{DOWN}", 1.5, kKeyDown, false, 1},
      {"7{HELP}{ESC}", 7.0, kKeyEsc, true, 0},         // HELP keeps the field, and the 7
      {"7{DOWN}", 7.0, kKeyDown, true, 0, kMoves},
      {"7{TAB}", 7.0, kKeyDown, true, 0, kMoves},
      {"7{UP}", 7.0, kKeyUp, true, 0, kMoves},
      {"7{ESC}", 1.5, kKeyEsc, false, 0, kMoves},      // ESC cancels
      {"100{DOWN}{ESC}", 1.5, kKeyEsc, false, 1, kMoves},
  };
  // Each case starts from 1.5 in "(F4.1)"; typed tells whether the typed text became the value.
  for (const Case& c : cases) {
    Keys(c.keys);
    double value = 1.5;
    bool typed = false;
    int key = 0;
    ASSERT_TRUE(Run([&] {
      key = EditRealField(5, 20, value, "(F4.1)", &typed, c.onLeave);
    })) << c.keys;
    EXPECT_DOUBLE_EQ(value, c.expected) << c.keys;
    EXPECT_EQ(key, c.key) << c.keys;
    EXPECT_EQ(typed, c.typed) << c.keys;
    EXPECT_EQ(Beeps(), c.beeps) << c.keys;
    if (c.beeps > 0) {
      // rfind at position 0 is a prefix test: the message must begin with this text.
      EXPECT_EQ(Message(0).rfind("この欄に入らない値です.", 0), 0u) << c.keys;
    }
    // Columns 20 to 23 show the stored value, so after any refusal or discard the old " 1.5" is
    // back on screen.
    EXPECT_EQ(Cells(5, 20, 23), c.expected == 7.0 ? " 7.0" : c.expected == 5.0 ? " 5.0" : " 1.5")
        << c.keys;
  }
}

// ".25" is stored and redrawn in the descriptor's form, " 0.250".
TEST_F(NumberFieldTest, AcceptedValueIsShownInCanonicalForm) {
  Keys("{CLR}.25{RET}");
  double value = 1.0;
  Run([&] { EditRealField(5, 20, value, "(F6.3)"); });
  EXPECT_EQ(Cells(5, 20, 25), " 0.250");
}

// Under the default handling ESC drops the typed 7 and redraws the old value.
TEST_F(NumberFieldTest, DiscardedTypingShowsTheOldValueAgain) {
  Keys("{CLR}7{ESC}");
  double value = 1.5;
  Run([&] { EditRealField(5, 20, value, "(F6.3)"); });
  EXPECT_EQ(Cells(5, 20, 25), " 1.500");
}

// The first entry, 1E-38, is refused with a 1000 ms beep; the second entry, 2.5, is stored.
TEST_F(NumberFieldTest, SingleFieldLimits) {
  Keys("{CLR}1E-38{RET}{CLR}2.5{RET}");
  float value = 1.0F;
  Run([&] { EditSingleField(5, 20, value, "(1PE10.3)"); });
  EXPECT_EQ(value, 2.5F);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(LastBeep_ms(), 1000);
}

TEST_F(NumberFieldTest, IntegerField) {
  Keys("{CLR}-12{RET}");
  std::int32_t value = 5;
  Run([&] { EditIntegerField(5, 20, value, "(I4)"); });
  EXPECT_EQ(value, -12);
  EXPECT_EQ(Cells(5, 20, 23), " -12");
  // The fifth digit finds the field full.
  Keys("{CLR}12345{RET}");
  Run([&] { EditIntegerField(5, 20, value, "(I4)"); });
  // The field holds four columns, so the fifth digit beeps and 1234 is stored.
  EXPECT_EQ(value, 1234);
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(NumberFieldTest, ShowNumberWritesTheTrimmedText) {
  Keys("");
  ShowNumber(6, 10, "(F6.3)", 0.5, kYellow, 0);
  EXPECT_EQ(Cells(6, 10, 16), " 0.500 ");
  EXPECT_EQ(Cell(6, 15).attribute.colour, kYellow);
  ShowNumber(7, 10, "(I4)", 2.5, kWhite, 0);
  // 2.5 under "(I4)" is written as 3, right-aligned in four columns.
  EXPECT_EQ(Cells(7, 10, 13), "   3");
}

}  // namespace
}  // namespace tonark
