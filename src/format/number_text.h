// The program's numeric text layer: descriptor texts as the field editors
// see them, typed text to number, the magnitude limits, and the canonical
// text of an accepted value.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tonark {

// What `TextToNumber` returns for a text that is not a number. A converted
// value equal to it counts as a failure as well.
inline constexpr double kFailureMarker = 9.99999999E+99;

// What a field lets the user type, and so how a number typed in it is
// checked.
enum class FieldCharacters {
  kInteger,   // digits and + -: a number with the integer limits, cut to an integer
  kReal,      // digits, + - . E (e stored as E, a comma typed as the point)
  kFileName,  // the characters of a file name (a-z stored as A-Z; "~" for an alias)
  kAscii,     // any byte 0x20..0x7E
  kFreeText,  // any text, two-byte Shift-JIS characters included; never a number
};

// Characters, width and decimals of a descriptor text as the field editor
// uses them: integer for I, real for E or F, free text for A, and real when
// none of these letters occurs (width 0). "(F6.3)" -> {real, 6, 3};
// "(1PE10.3)" -> {real, 10, 3}; "(I4)" -> {integer, 4, 0};
// "(A40)" -> {free text, 40, 0}. Decimals are 0 without a point.
struct FieldLayout {
  FieldCharacters characters = FieldCharacters::kReal;
  int width = 0;
  int decimals = 0;
};
FieldLayout ParseEditDescriptor(std::string_view descriptor);

// The value of a typed number: "12" -> 12, "1.5E-3" and "1.5e-3" -> 0.0015,
// "1.5-3" -> 0.0015, all blanks -> 0. Trailing blanks and NULs are not part
// of the text. Anything else, and any value that is not finite, gives
// kFailureMarker.
double TextToNumber(std::string_view text);

// The magnitude limits of a field of the given characters. 0 is always in
// range. Integer: 9.99999999E-9 <= |v| < 9999999990; free text: no limits;
// any other: 9.99999999E-99 <= |v| < 9.99999999E+99.
// True when the value is within the limits (NaN never is).
bool CheckNumberRange(double value, FieldCharacters characters);

// Checks a typed field text and, when it is a valid number, rewrites the
// text as the descriptor writes the value (an integer field: the value
// truncated to an integer), blank-padded to the text's length, with the
// zero before the point supplied. error 1 when the text is not a number, out of range, or
// does not fit the descriptor (the text then holds the asterisks), or the
// descriptor cannot be used; the text is unchanged in the first two cases.
// For free text nothing is done and error is 0. `value` is meaningful only
// when error is 0.
struct NumberCheck {
  double value = 0.0;
  int error = 0;
};
NumberCheck ValidateNumberText(std::span<char> text, FieldCharacters characters,
                               std::string_view descriptor);

// The text the program shows for a number: the value written with the
// descriptor (an I descriptor gets the value rounded, halves away from
// zero) at the left of a blank text of `length` bytes, with the zero before
// the point supplied. Asterisks over the whole length when the descriptor
// is invalid or wider than `length`.
std::string FormatNumberText(double value, std::string_view descriptor, std::size_t length);

// Writes value with the descriptor into a 15-byte scratch text (as
// FormatNumberText) and copies its first (last - first + 1) bytes to
// text[first..last] (1-based, inclusive). Bytes outside `text` are never
// touched.
void FormatNumberInto(double value, std::span<char> text, int first, int last,
                      std::string_view format);

}  // namespace tonark
