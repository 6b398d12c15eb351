// Formatted input of I, F, E and A fields. Blanks are ignored; the digits
// of a real field are converted by one correctly rounded decimal-to-binary
// conversion, as gfortran does, so a value reads the same here as there.
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "format/edit_descriptor.h"

namespace tonark {
namespace {

// More significant digits than this cannot change the rounding of a double
// except through a final sticky digit.
constexpr std::size_t kMaxDigits = 800;
// Decimal exponents are clamped here; far beyond any double either way.
constexpr long kExponentLimit = 100000;

std::string WithoutBlanks(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (char c : field) {
    if (c != ' ') out += c;
  }
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EqualsUpper(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[i])) != upper[i]) return false;
  }
  return true;
}

std::optional<double> NonFinite(std::string_view text) {
  bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  if (EqualsUpper(text, "INF") || EqualsUpper(text, "INFINITY")) {
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
  }
  if (EqualsUpper(text, "NAN")) return std::numeric_limits<double>::quiet_NaN();
  return std::nullopt;
}

// The parts of a number: its significant digits without leading zeros, and
// the power of ten that the last of them stands for.
struct DecimalNumber {
  bool negative = false;
  std::string digits;
  long exponent10 = 0;
};

std::optional<DecimalNumber> ParseNumber(std::string_view s, int decimals, int scale) {
  DecimalNumber n;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) n.negative = s[i++] == '-';
  std::string all;
  long pointAt = -1;
  for (; i < s.size(); ++i) {
    if (IsDigit(s[i])) {
      all += s[i];
    } else if (s[i] == '.' && pointAt < 0) {
      pointAt = static_cast<long>(all.size());
    } else {
      break;
    }
  }
  if (all.empty()) return std::nullopt;  // a sign or a point alone is no number
  bool hasExponent = false;
  long exponent = 0;
  if (i < s.size()) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
    if (c == 'E' || c == 'D' || c == 'Q') ++i;
    else if (c != '+' && c != '-') return std::nullopt;
    bool negativeExponent = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativeExponent = s[i++] == '-';
    if (i == s.size()) return std::nullopt;  // "1.5E", "1.5E-", "1.5-"
    for (; i < s.size(); ++i) {
      if (!IsDigit(s[i])) return std::nullopt;
      exponent = std::min(exponent * 10 + (s[i] - '0'), kExponentLimit);
    }
    if (negativeExponent) exponent = -exponent;
    hasExponent = true;
  }
  // Without a point the last `decimals` digits are decimals.
  long point = pointAt >= 0 ? pointAt : static_cast<long>(all.size()) - decimals;
  n.exponent10 = point - static_cast<long>(all.size()) + exponent - (hasExponent ? 0 : scale);
  std::size_t first = all.find_first_not_of('0');
  if (first == std::string::npos) return n;  // zero, with its sign
  std::size_t last = all.find_last_not_of('0');
  n.exponent10 += static_cast<long>(all.size() - 1 - last);
  n.digits = all.substr(first, last - first + 1);
  if (n.digits.size() > kMaxDigits) {
    // Everything past the kept digits only decides which way a half rounds.
    n.exponent10 += static_cast<long>(n.digits.size() - kMaxDigits);
    n.digits.resize(kMaxDigits);
    n.digits.back() = '1';
  }
  return n;
}

std::optional<double> ToDouble(const DecimalNumber& n) {
  double sign = n.negative ? -1.0 : 1.0;
  if (n.digits.empty()) return sign * 0.0;
  long magnitude = n.exponent10 + static_cast<long>(n.digits.size());  // value < 10^magnitude
  if (magnitude > 310) return std::nullopt;
  if (magnitude < -330) return sign * 0.0;
  std::string text = n.digits + "e" + std::to_string(n.exponent10);
  double value = 0.0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value,
                                std::chars_format::scientific);
  if (result.ec == std::errc::result_out_of_range) {
    if (magnitude > 0) return std::nullopt;
    value = std::strtod(text.c_str(), nullptr);  // a subnormal or zero result
  } else if (result.ec != std::errc()) {
    return std::nullopt;
  }
  if (std::isinf(value)) return std::nullopt;
  return sign * value;
}

}  // namespace

std::optional<long long> ReadInteger(std::string_view field) {
  std::string s = WithoutBlanks(field);
  if (s.empty()) return 0;
  std::size_t i = 0;
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') negative = s[i++] == '-';
  if (i == s.size()) return std::nullopt;
  unsigned long long magnitude = 0;
  const unsigned long long limit =
      negative ? 9223372036854775808ull : static_cast<unsigned long long>(
                                              std::numeric_limits<long long>::max());
  for (; i < s.size(); ++i) {
    if (!IsDigit(s[i])) return std::nullopt;
    unsigned digit = static_cast<unsigned>(s[i] - '0');
    if (magnitude > (limit - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  if (negative) return magnitude == 0 ? 0 : -static_cast<long long>(magnitude - 1) - 1;
  return static_cast<long long>(magnitude);
}

std::optional<double> ReadReal(std::string_view field, int decimals, int scale) {
  std::string s = WithoutBlanks(field);
  if (s.empty()) return 0.0;
  if (auto special = NonFinite(s)) return special;
  auto number = ParseNumber(s, decimals, scale);
  if (!number) return std::nullopt;
  return ToDouble(*number);
}

std::string ReadText(std::string_view field, std::size_t length) {
  if (field.size() >= length) return std::string(field.substr(field.size() - length));
  std::string out(field);
  out.resize(length, ' ');
  return out;
}

}  // namespace tonark
