// The picture of one text row for the hard copy, and its bit-image lines in
// the command language of each printer family.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/machine.h"

namespace tonark {

// One text row: the 16 dot rows of its character patterns, and with 20 text
// rows the two gap rows above and below them, which carry graphics only.
struct CopyStrip {
  // Bit n is dot row n of the strip (0 = top): graphics OR pattern, the
  // pattern inverted in a reverse cell.
  std::array<std::uint16_t, kScreenWidthDots> columns{};
  std::array<std::uint16_t, kScreenWidthDots> graphics{};  // graphics alone
  std::array<bool, kScreenWidthDots> reverse{};            // column of a reverse cell
  // Graphics of the gap rows: bit 0 the upper row, bit 1 the lower row.
  std::array<std::uint8_t, kScreenWidthDots> upperGap{};
  std::array<std::uint8_t, kScreenWidthDots> lowerGap{};
  bool hasGaps = false;  // 20 text rows
};

// textRow 1-based, of the rows the screen shows.
CopyStrip BuildCopyStrip(const MachineState& state, int textRow);

// The lines of one row for a PC-PR printer: with gaps, a gap line, two main
// lines (strip rows 1-8, then 9-16) and a gap line; else the two main lines.
void AppendPcprRow(std::string& out, const CopyStrip& strip);
// The same for an ESC/P printer, twice as wide and twice as high.
void AppendEscpRow(std::string& out, const CopyStrip& strip);

}  // namespace tonark
