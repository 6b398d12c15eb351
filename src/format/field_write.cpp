#include "format/edit_descriptor.h"

namespace tonark {

std::string WriteInteger(long long, int width) { return std::string(width > 0 ? width : 0, '*'); }
std::string WriteReal(double, const EditDescriptor& d) { return std::string(d.width > 0 ? d.width : 0, '*'); }
std::string WriteText(std::string_view text, int width) { return std::string(text.substr(0, width > 0 ? width : 0)); }
std::optional<std::string> WriteWith(std::string_view, double) { return std::nullopt; }
std::optional<std::string> WriteRecord(std::string_view, const std::vector<FormatValue>&) { return std::nullopt; }

}  // namespace tonark
