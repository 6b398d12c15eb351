// Measured curves as comma-separated tables, in and out, without any file:
// the batch commands `tonark import` and `tonark export --csv` read and
// write the bytes.
//
// A curve table is what film-testing projects publish: a header line, then
// one line per step of the tablet; the first column is the exposure, every
// further column the densities of one curve.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/data_set.h"
#include "model/derived_quantities.h"

namespace tonark {

// One density column of a table as a data set.
struct ImportedCurve {
  std::string header;    // the column's header as the table has it (UTF-8)
  std::string fileName;  // its 8.3 data-file name, NAME.TNK
  DataSet data;
};

// The most density columns a table may have: a development series with two
// exposures of each strip has a few dozen.
inline constexpr int kMaxCurveColumns = 100;

struct CurveTableOptions {
  // Merge each density column with its right-hand neighbour of the same
  // development time (a strip and its second exposure, "5.5 min" and
  // "5.5 min 3e") into one data set, the second column's log exposures moved
  // by this much.
  std::optional<double> mergeOffset;
};

struct CurveTable {
  std::vector<ImportedCurve> curves;
  // What the reader could not take from the headers (a development time it
  // cannot read), one sentence each; the curves are read all the same.
  std::vector<std::string> warnings;
  std::string error;  // empty when the table was read; else what is wrong
  int line = 0;       // the table's line (from 1) the error is about; 0 for none
  bool ok() const { return error.empty(); }
};

// Reads a table. The separator is a comma, or a semicolon or tab when the
// header holds one of those and no comma; cells may be quoted. Blank lines
// and lines beginning with '#' are passed over, as is a UTF-8 byte-order
// mark. The first column holds log exposures (10^value becomes the
// exposure), unless its header names a relative exposure ("E", "exposure",
// or any header containing "rel" but not "log"), whose values are taken as
// they stand. An empty density cell is a step without a reading for that
// curve. Each curve's pairs are sorted by exposure, as the table editor
// keeps them; fog = its first density; memo line 7 holds the header and the
// source, memo line 5 the development time read from the header (a warning
// when there is none). Lines end in LF, CR LF or CR.
//
// Refused, with the line named: a table without a header and one row, more
// than kMaxCurveColumns density columns, an exposure or density that is not a
// number, a row with more or fewer cells than the header, more than 50 rows,
// an exposure a data file cannot hold (log exposure beyond +-9, an exposure
// outside 1E-9 to 1E9, also after the merge offset), a density outside 0 to
// 6, a curve without any reading; with a merge offset, a column without a
// neighbour of the same development time, a merged curve of more than 50
// readings.
CurveTable ReadCurveTable(std::string_view text, std::string_view sourceName,
                          const CurveTableOptions& options = {});

// Unique 8.3 names (with ".TNK") for the headers: letters and digits in
// upper case, '.', '-' and '_' as '_', everything else left out, cut to
// eight; "CURVEn" for a header that leaves nothing, a "~n" ending for a
// repeat, and a '_' after the names the system reserves (CON, PRN, ...).
std::vector<std::string> CurveFileNames(const std::vector<std::string>& headers);

// The development time in seconds that a header names, rounded to whole
// seconds: the first number followed by a unit of time, with further numbers
// of smaller units ("5.5 min", "11 min 3e", "7,5 min", "90 s", "1 h",
// "6 min 30 s", "6m30s", "6'30\"", "6½ min"), or a clock form ("6:30",
// "1:30 h"). -1 when it names none, when it cannot be read for sure
// ("6 min 30"), or when the time does not fit the memo's four columns.
int DevelopmentSecondsFromHeader(std::string_view header);

// The data set as a table: a line per pair with the exposure, its log,
// the measured density, the model's density and the residual (the last two
// empty without parameters), then, after a blank line, the parameters and
// the derived figures (name, value), when the data set carries parameters
// (the figures only when it also carries measurements).
// A stored value (exposure, density, parameter, fog) is written as the
// shortest text that reads back to its single-precision value; a value
// computed from them (log exposure, model density, residual, figures) with
// the six significant digits the data file keeps; a figure that cannot be
// computed is an empty cell.
std::string CurveTableOfDataSet(const DataSet& data, const DerivedQuantities& figures);

}  // namespace tonark
