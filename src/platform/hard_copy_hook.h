// COPY prints the screen wherever the program waits for a key. The printer
// code attaches the copy itself through MachineHooks::hardCopy; until it
// does, HardCopy does nothing.
#pragma once

namespace tonark {

void HardCopy();

// Every key loop's answer to COPY: when `keyCode` is the COPY key, the hard
// copy is printed and true returned; any other key is left alone.
bool HardCopyOnCopy(int keyCode);

}  // namespace tonark
