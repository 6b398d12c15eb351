/*
 * Keeps the one ShellState behind Shell(); ResetShellState restores its defaults.
 */
#include "shell/shell_state.h"

namespace tonark {
namespace {
ShellState state;
}  // namespace

ShellState& Shell() { return state; }

void ResetShellState() { state = ShellState{}; }

}  // namespace tonark
