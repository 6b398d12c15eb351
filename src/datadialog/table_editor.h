// The measurement table: one row per point with its number, relative
// exposure, log exposure and density, typed or corrected cell by cell.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "dataset/data_set.h"

namespace tonark {

inline constexpr int kTableLineBytes = 60;
inline constexpr int kTableRows = kMaxPairs;

// One 60-byte text line per table row, blank outside its three cells.
using TableLines = std::array<std::string, kTableRows>;
using PointColumn = std::span<double, kMaxPairs>;

// Column indexes of the editor.
enum TableColumnIndex : int { kExposureColumn = 1, kLogExposureColumn = 2, kDensityColumn = 3 };

struct TableCell {
  int first = 0;  // screen and table-line columns, 1-based, inclusive
  int last = 0;
  std::string_view descriptor;
  int Width() const { return last - first + 1; }
};
const TableCell& CellOfColumn(int columnIndex);

// Rows 1..pointCount get all three cells; rows after them a blank line with
// exposure and log exposure only where the exposure is not 0, and their
// densities become 0.
void BuildTableLines(PointColumn exposures, PointColumn densities, int pointCount,
                     TableLines& lines);

// The typed text of a cell as a value within the cell's limits. Clears the
// message row; a value beyond the limits is named there in red with a
// 1500 ms beep, a text that is no number in red without a beep (the caller
// gives its short one). error 1 on any failure.
struct CellCheck {
  double value = 0.0;
  int error = 0;
};
CellCheck ValidateCell(std::string_view text, int columnIndex);

// Opens a blank row at `line` (the screen cursor stands on its row); the
// last row is lost. Refused (false, nothing changed) while the table is
// full, where the last row holds a measured point.
bool InsertRow(PointColumn exposures, PointColumn densities, int& pointCount, TableLines& lines,
               int line, bool& tableFull);
// Removes row `line` (the screen cursor stands on its row); line
// `lastVisible` is written on the window's bottom row afterwards.
void DeleteRow(PointColumn exposures, PointColumn densities, int& pointCount, TableLines& lines,
               int line, int lastVisible, bool& tableFull);

// The row numbers at column 7 of rows top..bottom, blank beyond lineLimit.
void DrawRowNumbers(int lineLimit, int firstVisible, int lastVisible, int top, int bottom);

// Sorts points 1..count by exposure, densities moving with their exposures.
// An iterative quicksort whose order of equal exposures is part of the
// result: data sets sorted before keep their pairs in the same order.
void SortPointsByExposure(int count, PointColumn exposures, PointColumn densities);

// Edits the points; the text window is rows 5..18, columns 1..61 and the
// headings stand on rows 2..4. Returns 1 when a value was stored or a row
// deleted, else 0. `modified`, when given, becomes 1 at the first such
// change, while the table is still open: a window closed over the table
// then asks before the change is dropped.
int EditTable(std::string_view helpPath, PointColumn exposures, PointColumn densities,
              int& pointCount, int* modified = nullptr);

// Where the densitometer plugs into the table editor. Without a reader,
// SHIFT+HELP in the density column does nothing.
struct DensitometerReading {
  int key = 0;  // RET with a density text, or ESC, COPY, UP, DOWN
  int shift = 0;
};
struct TableDensitometer {
  // Configures the serial line each time the table editor starts.
  std::function<void()> openChannel;
  // Waits in a density cell for one reading, written into `cellText`.
  std::function<DensitometerReading(std::span<char> cellText)> readDensity;
  // Drops the readings waiting on the line (the table is full).
  std::function<void()> dropWaiting;
};
TableDensitometer& TableDensitometerHooks();
void ResetTableDensitometer();

}  // namespace tonark
