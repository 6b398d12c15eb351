// Measured curves as comma-separated tables, in and out, without any file:
// the batch commands `tonark import` and `tonark export --csv` read and
// write the bytes.
//
// A curve table is what film-testing projects publish: a header line, then
// one line per step of the tablet; the first column is the exposure, every
// further column the densities of one curve.
#pragma once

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

struct CurveTable {
  std::vector<ImportedCurve> curves;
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
// source, memo line 5 the development time read from the header.
//
// Refused, with the line named: a table without a header and one row, an
// exposure or density that is not a number, a row with more or fewer cells
// than the header, more than 50 rows, an exposure out of the table editor's
// range (log exposure beyond +-9, relative exposure not above 0 or above
// 1e9), a density outside 0 to 6, a curve without any reading.
CurveTable ReadCurveTable(std::string_view text, std::string_view sourceName);

// Unique 8.3 names (with ".TNK") for the headers: letters and digits in
// upper case, '.', '-' and '_' as '_', everything else left out, cut to
// eight; "CURVEn" for a header that leaves nothing, a "~n" ending for a
// repeat, and a '_' after the names the system reserves (CON, PRN, ...).
std::vector<std::string> CurveFileNames(const std::vector<std::string>& headers);

// The development time in seconds that a header such as "5.5 min",
// "11 min 3e", "7,5 min", "90 s" or "1 h" names (the first number followed
// by a unit of time), rounded to whole seconds; -1 when it names none or the time does
// not fit the memo's four columns.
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
