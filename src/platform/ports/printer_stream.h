// The bytes a text becomes on its way to the printer: single-byte characters
// as they are, every double-byte character switched into kanji mode around
// its JIS code, as the printers of both families expect.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tonark {

// The JIS X 0208 code (row byte << 8 | cell byte) of a Shift-JIS pair.
std::uint16_t SjisToJis(unsigned char lead, unsigned char trail);

// Appends the printer form of `text` to `out`: a NUL is sent as a blank, a
// double-byte character as 1C 42 1B 4B, its two JIS bytes, 1B 48 1C 41. A
// lead byte that ends the text has no trail byte inside it and goes as a
// blank, so nothing beyond the text is read.
void AppendPrinterStream(std::string& out, std::string_view text);

}  // namespace tonark
