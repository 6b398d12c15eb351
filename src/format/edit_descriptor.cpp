#include "format/edit_descriptor.h"

#include <cctype>
#include <string>

namespace tonark {
namespace {

// Widths beyond this are refused: no field of the program comes near it, and
// it bounds the scratch space of the writers.
constexpr int kMaxWidth = 255;

// A cursor over a descriptor text from which the blanks have been removed
// (blanks carry no meaning in a format, as in Fortran).
struct FormatCursor {
  std::string text;
  std::size_t pos = 0;

  bool AtEnd() const { return pos >= text.size(); }
  char Peek() const { return AtEnd() ? '\0' : text[pos]; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++pos;
    return true;
  }
  // An unsigned number of at most 4 digits, or -1 when there is none.
  int Number() {
    if (AtEnd() || !std::isdigit(static_cast<unsigned char>(Peek()))) return -1;
    int value = 0;
    int digits = 0;
    while (!AtEnd() && std::isdigit(static_cast<unsigned char>(Peek()))) {
      if (++digits > 4) return -1;
      value = value * 10 + (text[pos++] - '0');
    }
    return value;
  }
};

FormatCursor Compact(std::string_view text) {
  FormatCursor c;
  for (char ch : text) {
    if (ch != ' ') c.text += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  }
  return c;
}

bool Valid(const EditDescriptor& d) {
  if (d.width < 1 || d.width > kMaxWidth) return false;
  switch (d.type) {
    case FieldType::Fixed:
      return d.decimals < d.width;
    case FieldType::Exponent:
      // Beyond these scale factors the form has no meaning; E w.0 is only
      // good for reading (it writes no significant digit: asterisks).
      return d.decimals < d.width && d.scale >= -d.decimals && d.scale < d.decimals + 2;
    default:
      return true;
  }
}

// Parses one item of a list at the cursor and appends what it stands for.
// `scale` is the scale factor in force, changed by a kP item.
bool ParseItem(FormatCursor& c, int& scale, std::vector<EditDescriptor>& out) {
  bool negative = c.Take('-');
  if (!negative) c.Take('+');
  int number = c.Number();
  if (c.Take('P')) {
    if (number < 0) return false;
    scale = negative ? -number : number;
    if (c.AtEnd() || c.Peek() == ',' || c.Peek() == ')') return true;  // a lone kP item
    number = c.Number();
    negative = false;
  }
  if (negative) return false;
  if (c.Take('X')) {
    if (number < 1 || number > kMaxWidth) return false;
    out.push_back({FieldType::Skip, number, 0, 0});
    return true;
  }
  int repeat = number < 0 ? 1 : number;
  if (repeat < 1 || repeat > kMaxWidth) return false;
  EditDescriptor d;
  char letter = c.Peek();
  ++c.pos;
  if (letter == 'I') {
    d.type = FieldType::Integer;
  } else if (letter == 'F') {
    d.type = FieldType::Fixed;
  } else if (letter == 'E') {
    d.type = FieldType::Exponent;
  } else if (letter == 'A') {
    d.type = FieldType::Text;
  } else {
    return false;
  }
  d.width = c.Number();
  if (d.type == FieldType::Fixed || d.type == FieldType::Exponent) {
    if (!c.Take('.')) return false;
    d.decimals = c.Number();
    if (d.decimals < 0) return false;
    d.scale = scale;
  }
  if (!Valid(d)) return false;
  for (int i = 0; i < repeat; ++i) out.push_back(d);
  return true;
}

}  // namespace

std::optional<std::vector<EditDescriptor>> ParseFormatList(std::string_view text) {
  FormatCursor c = Compact(text);
  bool parenthesised = c.Take('(');
  std::vector<EditDescriptor> items;
  int scale = 0;
  do {
    if (!ParseItem(c, scale, items)) return std::nullopt;
  } while (c.Take(','));
  if (parenthesised && !c.Take(')')) return std::nullopt;
  if (!c.AtEnd() || items.empty()) return std::nullopt;
  return items;
}

std::optional<EditDescriptor> ParseDescriptor(std::string_view text) {
  auto items = ParseFormatList(text);
  if (!items || items->size() != 1 || items->front().type == FieldType::Skip) {
    return std::nullopt;
  }
  return items->front();
}

}  // namespace tonark
