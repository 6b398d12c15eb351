#include "platform/hard_copy_hook.h"

#include "platform/machine.h"

namespace tonark {

void HardCopy() {
  if (Machine().hooks.hardCopy) Machine().hooks.hardCopy();
}

}  // namespace tonark
