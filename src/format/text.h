// Fixed-length, blank-padded byte texts and the small helpers every dialogue
// uses on them. Lengths are byte lengths: a half-width katakana is one byte,
// a kanji two.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace tonark {

// True for a Shift-JIS lead byte (0x81..0x9F or 0xE0..0xFC): the byte and
// the one after it form one double-byte character.
constexpr bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
constexpr bool IsLeadByte(char byte) { return IsLeadByte(static_cast<unsigned char>(byte)); }

// The declared length less the trailing blanks and NUL bytes; 0 for a text of
// blanks only.
int TrimmedLength(std::string_view text);

// Mends a number that an edit descriptor wrote without a zero before the
// point. Only a text whose first byte is a blank is touched: at the first
// '.', a blank before it becomes '0'; a '-' before it becomes '0' and the
// byte before that becomes '-'.  "  -.25" -> " -0.25", "   .5" -> "  0.5".
void FixLeadingZero(std::span<char> text);
inline void FixLeadingZero(std::string& text) { FixLeadingZero(std::span<char>(text)); }

// A text of exactly N bytes, blank-padded. Assigning a longer text keeps its
// first N bytes, as a fixed-length text variable does.
template <std::size_t N>
class FixedText {
 public:
  FixedText() { bytes_.fill(' '); }
  explicit FixedText(std::string_view text) { Assign(text); }

  void Assign(std::string_view text) {
    std::size_t n = std::min(N, text.size());
    std::copy_n(text.data(), n, bytes_.begin());
    std::fill(bytes_.begin() + static_cast<std::ptrdiff_t>(n), bytes_.end(), ' ');
  }
  void Fill(char c) { bytes_.fill(c); }

  static constexpr std::size_t size() { return N; }
  char* data() { return bytes_.data(); }
  const char* data() const { return bytes_.data(); }
  char& operator[](std::size_t i) { return bytes_[i]; }
  char operator[](std::size_t i) const { return bytes_[i]; }
  std::span<char> span() { return std::span<char>(bytes_); }

  std::string_view view() const { return std::string_view(bytes_.data(), N); }
  std::string str() const { return std::string(view()); }
  // The text without trailing blanks and NULs.
  std::string_view trimmed() const {
    return view().substr(0, static_cast<std::size_t>(TrimmedLength(view())));
  }

  friend bool operator==(const FixedText& a, const FixedText& b) = default;

 private:
  std::array<char, N> bytes_{};
};

// `text` cut or blank-padded to `length` bytes.
std::string PadText(std::string_view text, std::size_t length);

}  // namespace tonark
