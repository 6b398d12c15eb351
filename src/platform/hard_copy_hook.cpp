/*
 * Sends a COPY key press to the hard-copy routine attached in the machine hooks, if one is
 * attached.
 */
#include "platform/hard_copy_hook.h"

#include "platform/keyboard.h"
#include "platform/machine.h"

namespace tonark {

void HardCopy() {
  if (Machine().hooks.hardCopy) Machine().hooks.hardCopy();
}

bool HardCopyOnCopy(int keyCode) {
  if (keyCode != kKeyCopy) return false;
  HardCopy();
  return true;
}

}  // namespace tonark
