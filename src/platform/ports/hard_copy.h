// The screen hard copy: COPY prints the screen as the user sees it (the
// displayed graphics page with the text in front) as bit-image lines for the
// printer family chosen in the settings, then ejects the page and resets the
// printer. Callers reach it through HardCopy() (hard_copy_hook.h).
#pragma once

namespace tonark {

inline constexpr int kPrinterModelPcpr = 0;  // NEC PC-PR family
inline constexpr int kPrinterModelEscp = 1;  // ESC/P family

struct HardCopyState {
  int printerModel = kPrinterModelPcpr;  // low 16 bits of what was set
};

HardCopyState& HardCopyStore();
void ResetHardCopyState();

// The printer family of the hard copy (the settings hand it over at start-up
// and whenever it is changed).
void SetPrinterModel(int model);

// What COPY does: the picture (model 0 or 1; no picture for another model),
// a short beep, CR LF, form feed, a blank and a 0x00 byte through the text
// output, then the family's reset. The keys pressed meanwhile are dropped.
// One print job; a copy that did not reach the printer sounds the error
// beep, and nothing on the screen changes.
void RunHardCopy();

}  // namespace tonark
