// The help file TONARK.HLP as built into the program from assets/, so that
// a first start can put it into the program's home. Empty when the program
// was built without it.
#pragma once

#include <string_view>

namespace tonark {

std::string_view EmbeddedHelpFile();

}  // namespace tonark
