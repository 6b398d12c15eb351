// The development conditions a data set's memo carries, as the memo form
// writes them: memo line 5 the development time in seconds (I4 in its first
// four columns), memo line 4 the temperature in °C (F4.1 in its first four).
#pragma once

#include <optional>
#include <string>

#include "dataset/data_set.h"

namespace tonark {

struct DevelopmentConditions {
  enum class Time {
    kGiven,
    kBlank,        // the first four columns of memo line 5 are blank
    kNotANumber,   // they hold something that is not a whole number
    kNotPositive,  // a time of 0 s or below
  };
  Time time = Time::kBlank;
  int seconds = 0;                    // when kGiven
  std::string timeText;               // the four columns as stored (Shift-JIS)
  std::optional<double> temperature;  // nothing when blank or not a number
};

DevelopmentConditions DevelopmentConditionsOfMemo(const Memo& memo);

}  // namespace tonark
