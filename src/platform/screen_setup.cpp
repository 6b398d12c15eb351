// InitScreen: the one-time set-up of the text screen and the graphics. Our
// screen always has the 16-colour graphics, so the capability check of the
// old machine always passes; break and critical errors need no handlers.
#include "platform/graphics.h"
#include "platform/machine_internal.h"
#include "platform/text_screen.h"

namespace tonark {

void InitScreen(int rows) {
  MachineState& m = Machine();
  TextState& t = m.text;
  if (t.setUp) return;
  InitGraphics();
  t.plane.rows = machine::Low16(rows) == 20 ? 20 : kMaxTextRows;
  t.windowTop = 0;
  t.windowBottom = t.plane.rows - 1;
  t.windowLeft = 0;
  t.windowRight = kTextColumns - 1;
  t.cursorRow = 0;
  t.cursorColumn = 0;
  m.mouse.present = m.backend != nullptr && m.backend->HasMouse();
  t.setUp = true;
  machine::MarkChanged();
}

}  // namespace tonark
