// The run state of the whole program. Every module keeps what it remembers
// between calls in one struct of its own (the machine, the plot layer, the
// screen toolkit, each dialogue, the printer, the file view, ...); this is
// the one place that knows them all.
#pragma once

namespace tonark {

// Every module's state back to how the program finds it at start-up, before
// the command line is read: the power-on machine, no drives, no printer
// target, every dialogue's remembered values at their first-call values.
// The attached back end is left as it is.
void ResetProgramState();

}  // namespace tonark
