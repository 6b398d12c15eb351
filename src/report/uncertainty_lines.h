// The block of standard errors that may follow the results report: for
// every parameter and figure its value and its standard error from the fit
// (model/fit_uncertainty.h). Lines of the report's width and form; the
// report's own lines stay as they are.
#pragma once

#include <vector>

#include "dataset/data_set.h"
#include "model/derived_quantities.h"
#include "model/fit_uncertainty.h"
#include "report/report_lines.h"

namespace tonark {

// 17 lines: a rule, the residual deviation and degrees of freedom, a rule,
// the eight parameters, a blank line, DMIN, DMAX, the average gradient,
// gamma and the speed as a log exposure. A value or error that is undefined
// fills its field with asterisks.
std::vector<ReportLine> BuildUncertaintyLines(const DataSet& data, const DerivedQuantities& figures,
                                              const FitUncertainty& uncertainty);

}  // namespace tonark
