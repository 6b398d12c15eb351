#include "format/edit_descriptor.h"

namespace tonark {

std::optional<EditDescriptor> ParseDescriptor(std::string_view) { return std::nullopt; }
std::optional<std::vector<EditDescriptor>> ParseFormatList(std::string_view) { return std::nullopt; }

}  // namespace tonark
