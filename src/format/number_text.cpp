#include "format/number_text.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "format/edit_descriptor.h"
#include "format/text.h"

namespace tonark {
namespace {

// The scratch text of a displayed number, as the screen helpers use it.
constexpr std::size_t kScratchLength = 15;

// Digits at `pos`, or 0 when there are none; `pos` is left after them.
int DigitsAt(std::string_view text, std::size_t& pos) {
  int value = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    value = std::min(value * 10 + (text[pos] - '0'), 9999);
    ++pos;
  }
  return value;
}

}  // namespace

FieldLayout ParseEditDescriptor(std::string_view descriptor) {
  // The first I wins over any E, an E over an F, an F over an A.
  static constexpr struct {
    char letter;
    FieldCharacters characters;
  } kLetters[] = {{'I', FieldCharacters::kInteger},
                  {'E', FieldCharacters::kReal},
                  {'F', FieldCharacters::kReal},
                  {'A', FieldCharacters::kFreeText}};
  std::string upper(descriptor);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const auto& entry : kLetters) {
    std::size_t p = upper.find(entry.letter);
    if (p == std::string_view::npos) continue;
    FieldLayout layout;
    layout.characters = entry.characters;
    std::size_t pos = p + 1;
    layout.width = DigitsAt(descriptor, pos);
    if (pos < descriptor.size() && descriptor[pos] == '.') {
      ++pos;
      layout.decimals = DigitsAt(descriptor, pos);
    }
    return layout;
  }
  return {};
}

double TextToNumber(std::string_view text) {
  const auto n = static_cast<std::size_t>(TrimmedLength(text));
  if (n == 0) return 0.0;
  std::string buffer(text.substr(0, n));
  // A point is supplied before the exponent or at the end, so that the
  // digits typed without one are a whole number, not implied decimals.
  std::size_t e = buffer.find_first_of("Ee");
  if (e != std::string::npos) {
    if (buffer.substr(0, e).find('.') == std::string::npos) buffer.insert(e, 1, '.');
  } else if (buffer.find('.') == std::string::npos) {
    buffer += '.';
  }
  std::optional<double> value = ReadReal(buffer, 15);
  if (!value || !std::isfinite(*value)) return kFailureMarker;
  return *value;
}

bool CheckNumberRange(double value, FieldCharacters characters) {
  if (value == 0.0) return true;
  if (std::isnan(value)) return false;
  if (characters == FieldCharacters::kFreeText) return true;
  const double magnitude = std::fabs(value);
  if (characters == FieldCharacters::kInteger) {
    return magnitude >= 9.99999999E-9 && magnitude < 9999999990.0;
  }
  return magnitude >= 9.99999999E-99 && magnitude < 9.99999999E+99;
}

NumberCheck ValidateNumberText(std::span<char> text, FieldCharacters characters,
                               std::string_view descriptor) {
  if (characters == FieldCharacters::kFreeText) return {};
  const std::string_view current(text.data(), text.size());
  const double value = TextToNumber(current);
  if (value == kFailureMarker || !CheckNumberRange(value, characters)) return {value, 1};
  auto d = ParseDescriptor(descriptor);
  if (!d || static_cast<std::size_t>(d->width) > text.size()) return {value, 1};
  std::string field;
  if (characters == FieldCharacters::kInteger) {
    // An integer field holds the value cut to a 32-bit integer; one that
    // has no such integer does not fit.
    const double whole = std::trunc(value);
    if (whole < -2147483648.0 || whole > 2147483647.0) {
      field.assign(d->width, '*');
    } else if (d->type == FieldType::Integer) {
      field = WriteInteger(static_cast<long long>(whole), d->width);
    } else {
      field = WriteReal(whole, *d);
    }
  } else {
    field = WriteReal(value, *d);
  }
  std::string padded = PadText(field, text.size());
  std::copy(padded.begin(), padded.end(), text.begin());
  if (field.find('*') != std::string::npos) return {value, 1};
  FixLeadingZero(text);
  return {value, 0};
}

std::string FormatNumberText(double value, std::string_view descriptor, std::size_t length) {
  auto d = ParseDescriptor(descriptor);
  if (!d || static_cast<std::size_t>(d->width) > length) return std::string(length, '*');
  std::string text = PadText(WriteReal(value, *d), length);
  FixLeadingZero(text);
  return text;
}

void FormatNumberInto(double value, std::span<char> text, int first, int last,
                      std::string_view format) {
  const std::string scratch = FormatNumberText(value, format, kScratchLength);
  for (long long i = 0; i <= static_cast<long long>(last) - first; ++i) {
    const long long at = static_cast<long long>(first) - 1 + i;
    if (at < 0 || at >= static_cast<long long>(text.size())) continue;
    text[static_cast<std::size_t>(at)] =
        i < static_cast<long long>(scratch.size()) ? scratch[static_cast<std::size_t>(i)] : ' ';
  }
}

}  // namespace tonark
