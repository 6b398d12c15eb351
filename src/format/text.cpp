/*
 * Trims, pads and mends blank-padded byte texts of fixed length.
 */
#include "format/text.h"

namespace tonark {

int TrimmedLength(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
  return static_cast<int>(n);
}

void FixLeadingZero(std::span<char> text) {
  if (text.empty() || text[0] != ' ') return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '.') continue;
    if (i == 0) return;
    if (text[i - 1] == ' ') {
      text[i - 1] = '0';
    } else if (text[i - 1] == '-' && i >= 2) {
      text[i - 1] = '0';
      text[i - 2] = '-';
    }
    // Only the first point is examined; a digit before it leaves the text unchanged.
    return;
  }
}

std::string PadText(std::string_view text, std::size_t length) {
  // A text longer than length is cut, so "ABCD" padded to 2 gives "AB".
  std::string out(text.substr(0, std::min(length, text.size())));
  out.resize(length, ' ');
  return out;
}

}  // namespace tonark
