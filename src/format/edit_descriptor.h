// Edit descriptors: the I, F, E, kPE and A field forms in which numbers and
// texts are shown, typed and stored. Writing and reading follow Fortran
// formatted input and output exactly, because the data files, TONARK.DEF and
// TONARK.HLP hold fields in these forms and every column and digit counts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tonark {

enum class FieldType { Integer, Fixed, Exponent, Text, Skip };  // I, F, E, A, nX

struct EditDescriptor {
  FieldType type = FieldType::Fixed;
  int width = 0;
  int decimals = 0;  // F and E only
  int scale = 0;     // kP: 1PE13.5 has scale 1 (one digit before the point)

  friend bool operator==(const EditDescriptor&, const EditDescriptor&) = default;
};

// One descriptor, with or without parentheses and blanks: "(F6.3)", "1PE13.5",
// "I4", "A40", " ( 1PE10.3 ) ". Nothing when the text is not exactly one
// valid descriptor (a list, a missing width, d >= w, ...).
std::optional<EditDescriptor> ParseDescriptor(std::string_view text);

// A format list such as "(A2,I6,I6,A1)", "(I4,1PE16.8)" or "(2F6.3)":
// repeat counts are expanded, nX becomes a Skip item, and a kP scale factor
// stays in force for the later items of the list as in Fortran. Nothing when
// any item is invalid or the list is empty.
std::optional<std::vector<EditDescriptor>> ParseFormatList(std::string_view text);

// ---- writing (every result is exactly `width` bytes) ----

// Iw: right-aligned decimal integer; asterisks when it does not fit.
std::string WriteInteger(long long value, int width);

// Fw.d, Ew.d and kPEw.d, with rounding of the exact binary value to the
// nearest digit, halves away from zero; right-aligned; the zero before the
// point only where the field has room for it; asterisks over the whole
// field when the value does not fit. Inf and NaN are written as Inf,
// Infinity and NaN. An I descriptor writes the value rounded to the nearest
// integer, halves away from zero; an A or X descriptor gives asterisks.
std::string WriteReal(double value, const EditDescriptor& d);

// Aw: a shorter text is right-aligned behind blanks, a longer one keeps its
// first `width` bytes.
std::string WriteText(std::string_view text, int width);

// One value through a descriptor text such as "(F6.3)" or "(I4)" (an I
// descriptor rounds as WriteReal). Nothing for an invalid descriptor.
std::optional<std::string> WriteWith(std::string_view descriptorText, double value);

// One record through a format list: each value goes to the next I, F, E or A
// item (nX items write blanks). Integers may go to F and E items and reals
// to I items (rounded, halves away from zero); a text only to an A item.
// Nothing when the list is invalid, a value does not match its item, or
// the counts of values and items differ.
using FormatValue = std::variant<long long, double, std::string_view>;
std::optional<std::string> WriteRecord(std::string_view formatList,
                                       const std::vector<FormatValue>& values);

// ---- reading ----
// A field is the exact columns of the record that the descriptor covers
// (callers cut the record; a short record is padded with blanks). Blanks
// anywhere in a numeric field are ignored and an all-blank field reads as 0.
// Anything that is not a whole number in the field's syntax is a failure
// (nothing), never a partial read.

// Iw: optional sign and digits. Fails on anything else or on overflow.
std::optional<long long> ReadInteger(std::string_view field);

// Fw.d and Ew.d: optional sign, digits with at most one point, and an
// optional exponent written as E, e, D or d with an optionally signed
// integer, or as a bare sign and an integer (1.5-3 is 0.0015). Without a
// point the last `decimals` digits are decimals (F5.2 reads "  250" as 2.5).
// A scale factor kP divides a value without exponent by 10^k. Inf, Infinity
// and NaN are read as such. A value beyond the range of a double fails.
std::optional<double> ReadReal(std::string_view field, int decimals, int scale = 0);

// Aw into a text of `length` bytes: a field at least as long keeps its last
// `length` bytes, a shorter one is blank-padded on the right.
std::string ReadText(std::string_view field, std::size_t length);

}  // namespace tonark
