// Formatted output of I, F, E and A fields as Fortran writes them. Digits
// come from std::to_chars with a precision, which rounds the exact binary
// value to the nearest digit, an exact half to the even digit; gfortran
// rounds the same way, and the reference tables check it.
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "format/edit_descriptor.h"

namespace tonark {
namespace {

std::string Stars(int width) { return std::string(width > 0 ? width : 0, '*'); }

// `body` right-aligned in `width` columns, or asterisks when it is longer.
std::string RightAligned(std::string_view body, int width) {
  if (width <= 0) return {};
  if (static_cast<int>(body.size()) > width) return Stars(width);
  std::string out(width - body.size(), ' ');
  out += body;
  return out;
}

std::string WriteNonFinite(double value, int width) {
  if (std::isnan(value)) return RightAligned("NaN", width);
  bool negative = std::signbit(value);
  if (width >= (negative ? 9 : 8)) return RightAligned(negative ? "-Infinity" : "Infinity", width);
  return RightAligned(negative ? "-Inf" : "Inf", width);
}

// Fw.d with scale k: the value times 10^k, rounded to d decimals.
std::string WriteFixed(double value, const EditDescriptor& d) {
  const int precision = d.decimals + d.scale;
  double magnitude = std::fabs(value);
  // Anything at or above 10^(w-k) has more integer digits than the field.
  if (precision < 0 || (d.width - d.scale < 300 && magnitude >= std::pow(10.0, d.width - d.scale))) {
    return Stars(d.width);
  }
  std::array<char, 1024> buffer;
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                              std::chars_format::fixed, precision);
  if (result.ec != std::errc()) return Stars(d.width);
  std::string digits(buffer.data(), result.ptr);
  // Move the point k places to the right for the scale factor.
  std::string whole = digits;
  std::string fraction;
  if (auto point = digits.find('.'); point != std::string::npos) {
    whole = digits.substr(0, point);
    fraction = digits.substr(point + 1);
  }
  if (d.scale > 0) {
    whole += fraction.substr(0, d.scale);
    fraction.erase(0, d.scale);
  } else if (d.scale < 0) {
    const auto shift = static_cast<std::size_t>(-d.scale);
    if (whole.size() < shift) whole.insert(0, shift - whole.size(), '0');
    fraction = whole.substr(whole.size() - shift) + fraction;
    whole.erase(whole.size() - shift);
  }
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  std::string sign = std::signbit(value) ? "-" : "";
  std::string body = sign + (whole.empty() ? "0" : whole) + "." + fraction;
  // The zero before the point is optional: drop it when the field has no room.
  if (whole.empty() && d.decimals > 0 && static_cast<int>(body.size()) > d.width) {
    body = sign + "." + fraction;
  }
  return RightAligned(body, d.width);
}

// Ew.d with scale k: k digits before the point when k > 0, else "0." and
// -k zeros; the exponent as E+dd, or +ddd without the letter beyond 99.
std::string WriteExponent(double value, const EditDescriptor& d) {
  const int k = d.scale;
  const int significant = k > 0 ? d.decimals + 1 : d.decimals + k;
  if (significant < 1 || k > d.decimals + 1 || significant > 100) return Stars(d.width);
  std::string digits(significant, '0');
  int exponent10 = 0;  // value = digits[0].digits[1..] x 10^exponent10
  if (value != 0.0) {
    std::array<char, 128> buffer;
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                std::chars_format::scientific, significant - 1);
    if (result.ec != std::errc()) return Stars(d.width);
    std::string_view text(buffer.data(), result.ptr - buffer.data());
    std::size_t e = text.find('e');
    digits.clear();
    for (char c : text.substr(0, e)) {
      if (c != '.') digits += c;
    }
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(),
                    exponent10);
  }
  const int exponent = value == 0.0 ? 0 : exponent10 + 1 - k;
  std::string mantissa;
  if (k > 0) {
    mantissa = digits.substr(0, k) + "." + digits.substr(k);
  } else {
    mantissa = "0." + std::string(-k, '0') + digits;
  }
  const int absExponent = std::abs(exponent);
  if (absExponent > 999) return Stars(d.width);
  std::string exponentText = exponent < 0 ? "-" : "+";
  std::string number = std::to_string(absExponent);
  if (absExponent <= 99) {
    exponentText = "E" + exponentText + (absExponent < 10 ? "0" : "") + number;
  } else {
    exponentText += number;
  }
  std::string sign = std::signbit(value) ? "-" : "";
  std::string body = sign + mantissa + exponentText;
  if (k <= 0 && static_cast<int>(body.size()) > d.width) {
    body = sign + mantissa.substr(1) + exponentText;  // without the optional zero
  }
  return RightAligned(body, d.width);
}

}  // namespace

std::string WriteInteger(long long value, int width) {
  std::array<char, 24> buffer;
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return RightAligned(std::string_view(buffer.data(), result.ptr - buffer.data()), width);
}

std::string WriteReal(double value, const EditDescriptor& d) {
  switch (d.type) {
    case FieldType::Integer:
      // Halves away from zero; beyond the range of long long nothing fits.
      if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) return Stars(d.width);
      return WriteInteger(std::llround(value), d.width);
    case FieldType::Fixed:
      return std::isfinite(value) ? WriteFixed(value, d) : WriteNonFinite(value, d.width);
    case FieldType::Exponent:
      return std::isfinite(value) ? WriteExponent(value, d) : WriteNonFinite(value, d.width);
    default:
      return Stars(d.width);
  }
}

std::string WriteText(std::string_view text, int width) {
  if (width <= 0) return {};
  if (static_cast<int>(text.size()) >= width) return std::string(text.substr(0, width));
  return std::string(width - text.size(), ' ') + std::string(text);
}

std::optional<std::string> WriteWith(std::string_view descriptorText, double value) {
  auto d = ParseDescriptor(descriptorText);
  if (!d) return std::nullopt;
  return WriteReal(value, *d);
}

std::optional<std::string> WriteRecord(std::string_view formatList,
                                       const std::vector<FormatValue>& values) {
  auto items = ParseFormatList(formatList);
  if (!items) return std::nullopt;
  std::string record;
  std::size_t next = 0;
  for (const EditDescriptor& item : *items) {
    if (item.type == FieldType::Skip) {
      if (next < values.size()) record.append(item.width, ' ');
      continue;
    }
    if (next >= values.size()) return std::nullopt;
    const FormatValue& value = values[next++];
    if (const auto* text = std::get_if<std::string_view>(&value)) {
      if (item.type != FieldType::Text) return std::nullopt;
      record += WriteText(*text, item.width);
    } else if (item.type == FieldType::Text) {
      return std::nullopt;
    } else if (const auto* integer = std::get_if<long long>(&value)) {
      record += item.type == FieldType::Integer
                    ? WriteInteger(*integer, item.width)
                    : WriteReal(static_cast<double>(*integer), item);
    } else {
      record += WriteReal(std::get<double>(value), item);
    }
  }
  if (next != values.size()) return std::nullopt;
  return record;
}

}  // namespace tonark
