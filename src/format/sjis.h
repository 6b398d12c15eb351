// Conversion between the UTF-8 of our sources and terminals and the Shift-JIS
// (code page 932) bytes that the program shows, types and stores.
#pragma once

#include <string>
#include <string_view>

namespace tonark {

// UTF-8 to code page 932. A character that code page 932 does not have
// becomes '?'; invalid UTF-8 bytes become '?' as well.
std::string ToSjis(std::string_view utf8);

// Code page 932 to UTF-8. A lead byte without a valid trail byte, or a
// double-byte code that code page 932 does not define, becomes U+FFFD.
// The byte 0x5C stays a backslash.
std::string ToUtf8(std::string_view sjis);

// Display columns of a Shift-JIS text: 1 per single-byte character (ASCII and
// half-width katakana), 2 per double-byte character. Equals the byte length.
inline std::size_t Columns(std::string_view sjis) { return sjis.size(); }

}  // namespace tonark

namespace tonark {

// A program text in both languages, converted once: the Japanese bytes and
// the English ones of the message catalog (the Japanese again where the
// catalog has none). Get() follows the screen language.
class ScreenTextPair {
 public:
  explicit ScreenTextPair(std::string_view japaneseUtf8);
  const std::string& Get() const;

 private:
  std::string japanese_;
  std::string english_;
};

}  // namespace tonark

// A program text written in UTF-8 in the source and converted to Shift-JIS
// once, on first use, in the screen language: TONARK_SJIS("[ESC]戻る") is a
// const std::string& of 9 bytes in Japanese (its English text is looked up
// in the message catalog by the Japanese).
#define TONARK_SJIS(utf8_literal)                                           \
  ([]() -> const std::string& {                                             \
    static const ::tonark::ScreenTextPair texts(utf8_literal);              \
    return texts.Get();                                                     \
  }())
