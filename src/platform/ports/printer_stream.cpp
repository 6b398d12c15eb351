#include "platform/ports/printer_stream.h"

#include "format/text.h"

namespace tonark {

std::uint16_t SjisToJis(unsigned char lead, unsigned char trail) {
  // Each lead byte covers two JIS rows: trail bytes below 0x9F the odd row,
  // the rest the even row. 0x7F is not a trail byte, so trail bytes from
  // 0x80 on are one lower in the odd row.
  int row = (lead - (lead <= 0x9F ? 0x70 : 0xB0)) * 2;
  int cell = 0;
  if (trail < 0x9F) {
    row -= 1;
    cell = trail - (trail >= 0x80 ? 0x20 : 0x1F);
  } else {
    cell = trail - 0x7E;
  }
  return static_cast<std::uint16_t>(((row & 0xFF) << 8) | (cell & 0xFF));
}

void AppendPrinterStream(std::string& out, std::string_view text) {
  static constexpr std::string_view kKanjiIn = "\x1c\x42\x1b\x4b";
  static constexpr std::string_view kKanjiOut = "\x1b\x48\x1c\x41";
  for (std::size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (IsLeadByte(byte) && i + 1 < text.size()) {
      std::uint16_t jis = SjisToJis(byte, static_cast<unsigned char>(text[i + 1]));
      out += kKanjiIn;
      out.push_back(static_cast<char>(jis >> 8));
      out.push_back(static_cast<char>(jis & 0xFF));
      out += kKanjiOut;
      i += 2;
    } else {
      out.push_back(byte == 0 || IsLeadByte(byte) ? ' ' : static_cast<char>(byte));
      i += 1;
    }
  }
}

}  // namespace tonark
