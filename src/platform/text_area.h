// Saving a rectangle of the text screen and writing it back, for dialogues
// that cover part of the screen for a while (the help viewer).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tonark {

// Words: number of columns, number of rows, then for each row from the top
// its character words (one per cell, left to right) followed by its
// attribute words (TextAttribute::Word). A character word is the cell's byte
// plus 256 x CellHalf. The rectangle is sorted and cut to the screen.
using TextAreaBuffer = std::vector<std::uint16_t>;
TextAreaBuffer SaveTextArea(int row1, int row2, int col1, int col2);

// Writes a saved rectangle back with its top-left cell at (row, col). Cells
// that fall off the screen are skipped; a buffer shorter than its sizes say
// changes nothing and returns false.
bool RestoreTextArea(int row, int col, std::span<const std::uint16_t> buffer);

}  // namespace tonark
