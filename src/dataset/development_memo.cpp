#include "dataset/development_memo.h"

#include <cmath>

#include "format/edit_descriptor.h"
#include "format/text.h"

namespace tonark {
namespace {

constexpr std::size_t kTemperatureLine = 3;  // memo line 4
constexpr std::size_t kTimeLine = 4;         // memo line 5
constexpr std::size_t kNumberColumns = 4;

std::string_view FirstColumns(const MemoLine& line) {
  return line.view().substr(0, kNumberColumns);
}

bool Blank(std::string_view text) { return TrimmedLength(text) == 0; }

}  // namespace

DevelopmentConditions DevelopmentConditionsOfMemo(const Memo& memo) {
  DevelopmentConditions conditions;
  const std::string_view time = FirstColumns(memo[kTimeLine]);
  conditions.timeText = std::string(time);
  if (Blank(time)) {
    conditions.time = DevelopmentConditions::Time::kBlank;
  } else if (const std::optional<long long> seconds = ReadInteger(time); !seconds) {
    conditions.time = DevelopmentConditions::Time::kNotANumber;
  } else if (*seconds <= 0) {
    conditions.time = DevelopmentConditions::Time::kNotPositive;
    // The value is kept here as well as for kGiven, so a caller can show the non-positive number
    // it refuses.
    conditions.seconds = static_cast<int>(*seconds);
  } else {
    conditions.time = DevelopmentConditions::Time::kGiven;
    conditions.seconds = static_cast<int>(*seconds);
  }
  const std::string_view temperature = FirstColumns(memo[kTemperatureLine]);
  if (!Blank(temperature)) {
    // The second argument is the one decimal of the F4.1 form, as the data file passes its five
    // decimals for E13.5.
    const std::optional<double> value = ReadReal(temperature, 1);
    if (value && std::isfinite(*value)) conditions.temperature = *value;
  }
  return conditions;
}

}  // namespace tonark
