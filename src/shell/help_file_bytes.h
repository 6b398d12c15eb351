// The help files as built from assets/help, carried inside the program so
// that they can be installed into the program's home on first start.
#pragma once

#include <string_view>

namespace tonark {

// The whole file, byte for byte: Shift-JIS, 80 bytes a line with CR LF.
std::string_view BuiltHelpFile();          // TONARK.HLP, Japanese
std::string_view BuiltEnglishHelpFile();   // TONARKE.HLP, the same sections in English

}  // namespace tonark
