// Helpers shared by the machine's operations; not for callers outside
// platform/.
#pragma once

#include <cstdint>

#include "platform/backend.h"
#include "platform/machine.h"

namespace tonark::machine {

// Graphics and text arguments use only the low 16 bits of their values.
inline int Low16(int v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v)); }

// Something the screen shows has changed.
inline void MarkChanged() { ++Machine().frameGeneration; }

// Hands the picture to the back end if it changed since it was last shown.
void PresentIfChanged();

// Takes the input the back end has, into the keyboard and mouse state
// (keyboard.cpp, beside the keyboard state; the machine does not call it).
// kIdle shows the picture first. Throws InputEnded when no input will come
// again (also when no back end is attached and the program waits for a key).
void Pump(InputNeed need);

// Applies one event to the keyboard and mouse state.
void ApplyEvent(const KeyEvent& event);

// Text cells, 0-based. Writing over one half of a double-byte character
// turns its other half into a blank.
void PutSingleCell(int row, int column, std::uint8_t code, const TextAttribute& attribute);
void PutPairCells(int row, int column, std::uint8_t lead, std::uint8_t trail,
                  const TextAttribute& attribute);
// Blank cells with the clearing attribute, columns first..last of a row.
void ClearCells(int row, int first, int last);
// Rows top+1..bottom move to top..bottom-1 in columns left..right, and the
// bottom row is cleared; ScrollDown the other way round.
void ScrollUp(int top, int bottom, int left, int right);
void ScrollDown(int top, int bottom, int left, int right);
// Mends pairs cut by a rectangle operation: a half without its partner
// becomes a blank.
void RepairPairs(int row);

inline const TextAttribute kClearingAttribute{};

}  // namespace tonark::machine

namespace tonark::machine {
// Cursor one character right or left inside the text window; the cursor
// never rests on the right half of a double-byte character.
void CursorRight();
void CursorLeft();
}  // namespace tonark::machine
