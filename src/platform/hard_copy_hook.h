// COPY prints the screen wherever the program waits for a key. The printer
// code attaches the copy itself through MachineHooks::hardCopy; until it
// does, HardCopy does nothing.
#pragma once

namespace tonark {

void HardCopy();

}  // namespace tonark
