// The text screen as UTF-8 lines, for tests and the headless runner.
#include "platform/text_dump.h"

#include "format/sjis.h"

namespace tonark {
namespace {

// One single-byte cell as exactly one character.
void AppendSingle(std::string& out, std::uint8_t code) {
  if (code >= 0x20 && code < 0x7F) {
    out.push_back(static_cast<char>(code));  // 0x5C stays "\"
  } else if (code >= 0xA1 && code <= 0xDF) {
    out += ToUtf8(std::string(1, static_cast<char>(code)));  // half-width katakana
  } else if (code == 0x1E) {
    out += "↑";
  } else if (code == 0x1F) {
    out += "↓";
  } else if (code < 0x20) {
    out.push_back(' ');  // NUL and other control codes show nothing
  } else {
    out.push_back('?');
  }
}

// One double-byte character; one that code page 932 lacks becomes a
// full-width question mark, so that the columns after it stay in place.
void AppendDouble(std::string& out, std::uint8_t lead, std::uint8_t trail) {
  std::string utf8 = ToUtf8(std::string{static_cast<char>(lead), static_cast<char>(trail)});
  out += (utf8.empty() || utf8 == "\xEF\xBF\xBD") ? "？" : utf8;
}

}  // namespace

std::string TextDumpRow(const MachineState& state, int row) {
  std::string out;
  if (row < 1 || row > kMaxTextRows) return out;
  const auto& cells = state.text.plane.cells[static_cast<std::size_t>(row - 1)];
  for (int c = 0; c < kTextColumns; ++c) {
    const TextCell& cell = cells[static_cast<std::size_t>(c)];
    bool pair = cell.half == CellHalf::kLeftHalf && c + 1 < kTextColumns;
    if (cell.attribute.hidden) {
      out += pair ? "  " : " ";
    } else if (pair) {
      AppendDouble(out, cell.code, cells[static_cast<std::size_t>(c + 1)].code);
    } else if (cell.half == CellHalf::kRightHalf) {
      out.push_back(' ');
    } else {
      AppendSingle(out, cell.code);
    }
    if (pair) ++c;
  }
  return out;
}

std::string TextDump(const MachineState& state) {
  std::string out;
  for (int row = 1; row <= state.text.plane.rows; ++row) {
    out += TextDumpRow(state, row);
    out.push_back('\n');
  }
  return out;
}

}  // namespace tonark
