#include "format/edit_descriptor.h"

namespace tonark {

std::optional<long long> ReadInteger(std::string_view) { return std::nullopt; }
std::optional<double> ReadReal(std::string_view, int, int) { return std::nullopt; }
std::string ReadText(std::string_view field, std::size_t length) { return std::string(field.substr(0, length)); }

}  // namespace tonark
