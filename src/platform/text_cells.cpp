// Cell writes, clears and scrolls that keep double-byte characters whole.
#include <algorithm>

#include "platform/machine_internal.h"

namespace tonark::machine {
namespace {

using Row = std::array<TextCell, kTextColumns>;

// Rows here are 0-based indexes into the plane, unlike the 1-based rows of the public calls.
Row& RowAt(int row) { return Machine().text.plane.cells[static_cast<std::size_t>(row)]; }

// Only the code and half change; the cell keeps its attribute.
void Blank(TextCell& cell) {
  cell.code = ' ';
  cell.half = CellHalf::kSingle;
}

// Before a cell is overwritten, the other half of the pair it belongs to
// becomes a blank.
void BreakPair(Row& row, int column) {
  // For example, writing over column 5 of a pair in columns 4 and 5 blanks column 4, so no lone
  // left half stays behind.
  TextCell& cell = row[static_cast<std::size_t>(column)];
  if (cell.half == CellHalf::kLeftHalf && column + 1 < kTextColumns) {
    Blank(row[static_cast<std::size_t>(column + 1)]);
  } else if (cell.half == CellHalf::kRightHalf && column > 0) {
    Blank(row[static_cast<std::size_t>(column - 1)]);
  }
  Blank(cell);
}

}  // namespace

void PutSingleCell(int row, int column, std::uint8_t code, const TextAttribute& attribute) {
  Row& cells = RowAt(row);
  BreakPair(cells, column);
  cells[static_cast<std::size_t>(column)] = TextCell{code, CellHalf::kSingle, attribute};
  MarkChanged();
}

void PutPairCells(int row, int column, std::uint8_t lead, std::uint8_t trail,
                  const TextAttribute& attribute) {
  Row& cells = RowAt(row);
  BreakPair(cells, column);
  // Both target columns are broken first, because the new pair may overlap two different old
  // pairs.
  BreakPair(cells, column + 1);
  cells[static_cast<std::size_t>(column)] = TextCell{lead, CellHalf::kLeftHalf, attribute};
  cells[static_cast<std::size_t>(column + 1)] = TextCell{trail, CellHalf::kRightHalf, attribute};
  MarkChanged();
}

// Cells get TextCell's default value. A pair cut at first or last is then blanked by RepairPairs.
void ClearCells(int row, int first, int last) {
  first = std::max(first, 0);
  last = std::min(last, kTextColumns - 1);
  if (row < 0 || row >= kMaxTextRows || first > last) return;
  Row& cells = RowAt(row);
  for (int c = first; c <= last; ++c) cells[static_cast<std::size_t>(c)] = TextCell{};
  RepairPairs(row);
  MarkChanged();
}

void RepairPairs(int row) {
  Row& cells = RowAt(row);
  for (int c = 0; c < kTextColumns; ++c) {
    TextCell& cell = cells[static_cast<std::size_t>(c)];
    // A left half needs a right half just after it, and a right half needs a left half just before
    // it. A broken cell is blanked, which makes it single, so a right half that follows a blanked
    // left half is checked on the next step and blanked too.
    bool leftOk = cell.half != CellHalf::kLeftHalf ||
                  (c + 1 < kTextColumns &&
                   cells[static_cast<std::size_t>(c + 1)].half == CellHalf::kRightHalf);
    bool rightOk = cell.half != CellHalf::kRightHalf ||
                   (c > 0 && cells[static_cast<std::size_t>(c - 1)].half == CellHalf::kLeftHalf);
    if (!leftOk || !rightOk) Blank(cell);
    if (cell.half == CellHalf::kLeftHalf) ++c;  // its right half was checked with it
  }
}

namespace {

void CopyRowPart(int from, int to, int left, int right) {
  Row& src = RowAt(from);
  Row& dst = RowAt(to);
  // Only columns left..right are copied, so a pair crossing either edge can end up split; the
  // RepairPairs pass of the scroll mends it.
  std::copy(src.begin() + left, src.begin() + right + 1, dst.begin() + left);
}

bool ValidRect(int& top, int& bottom, int& left, int& right) {
  top = std::max(top, 0);
  bottom = std::min(bottom, kMaxTextRows - 1);
  left = std::max(left, 0);
  right = std::min(right, kTextColumns - 1);
  return top <= bottom && left <= right;
}

}  // namespace

void ScrollUp(int top, int bottom, int left, int right) {
  if (!ValidRect(top, bottom, left, right)) return;
  // Rows are copied top down, so each source row is read before it is overwritten; ScrollDown goes
  // bottom up for the same reason.
  for (int r = top; r < bottom; ++r) CopyRowPart(r + 1, r, left, right);
  ClearCells(bottom, left, right);
  for (int r = top; r <= bottom; ++r) RepairPairs(r);
  MarkChanged();
}

void ScrollDown(int top, int bottom, int left, int right) {
  if (!ValidRect(top, bottom, left, right)) return;
  for (int r = bottom; r > top; --r) CopyRowPart(r - 1, r, left, right);
  ClearCells(top, left, right);
  for (int r = top; r <= bottom; ++r) RepairPairs(r);
  MarkChanged();
}

}  // namespace tonark::machine
