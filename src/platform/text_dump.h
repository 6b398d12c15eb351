// The text screen written out as UTF-8 text: one line per shown row, each
// with the row's 80 columns (a double-byte character once, for its two
// columns; 0x5C as "\"; hidden cells as blanks), trailing blanks kept.
#pragma once

#include <string>

#include "platform/machine.h"

namespace tonark {

std::string TextDump(const MachineState& state);
// One row (1-based) without its line break.
std::string TextDumpRow(const MachineState& state, int row);

}  // namespace tonark
