// Whether the pairs of a data set can be used as the table would take them:
// an exposure above 0 and at most 1E9 with its logarithm within +-9, a
// density from 0 to 6. A data file written by hand or by another program can
// hold anything; a pair outside these limits gives no logarithm, or figures
// that mean nothing.
#pragma once

#include "dataset/data_set.h"

namespace tonark {

struct UnusablePair {
  int pair = 0;           // 1-based; 0 when every pair can be used
  bool exposure = false;  // the exposure (else the density) is outside its limits

  explicit operator bool() const { return pair != 0; }
  // The record of the data file that holds the pair (record 1 is the header).
  int Record() const { return pair + 1; }
};

// The limits of one exposure and one density (a NaN is outside both).
bool UsableExposure(double exposure);
bool UsableDensity(double density);

// The first pair within the pair count that cannot be used.
UnusablePair FindUnusablePair(const DataSet& data);

}  // namespace tonark
