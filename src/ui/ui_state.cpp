#include "ui/ui_state.h"

namespace tonark {
namespace {
UiState state;
}  // namespace

UiState& Ui() { return state; }

void ResetUiState() { state = UiState{}; }

}  // namespace tonark
