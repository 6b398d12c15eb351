// Main-menu item 6: the fit of the model with its progress, computing time
// and messages on the message row, and the data summary shown after a fit
// and after loading a data file.
#pragma once

#include <span>

#include "model/model_parameters.h"
#include "dataset/data_set.h"

namespace tonark {

// Fits the parameters to the pairs and shows the summary. Replaces only
// `parameters`, `fitStatus` and `fitMethod` (which method gave them; a
// result of the second chance is named on the message row).
void CalculateParameters(std::span<const double, kMaxPairs> exposures,
                         std::span<const double, kMaxPairs> densities, int pointCount,
                         ModelParameters& parameters, double fogDensity, const Memo& memo,
                         int& fitStatus, FitMethod& fitMethod);

// The memo form, and with computed parameters the pair count, standard
// deviation, exposure range and DMIN/DMAX on rows 12..17.
void ShowDataSummary(std::span<const double, kMaxPairs> exposures,
                     std::span<const double, kMaxPairs> densities, int pointCount,
                     const ModelParameters& parameters, double fogDensity, const Memo& memo,
                     int fitStatus);

}  // namespace tonark
