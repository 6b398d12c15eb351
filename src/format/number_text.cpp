#include "format/number_text.h"

namespace tonark {

FieldLayout ParseEditDescriptor(std::string_view) { return {}; }
double TextToNumber(std::string_view) { return kFailureMarker; }
bool CheckNumberRange(double, int) { return false; }
NumberCheck ValidateNumberText(std::span<char>, int, std::string_view) { return {0.0, 1}; }
std::string FormatNumberText(double, std::string_view, std::size_t length) { return std::string(length, '*'); }
void FormatNumberInto(double, std::span<char>, int, int, std::string_view) {}

}  // namespace tonark
