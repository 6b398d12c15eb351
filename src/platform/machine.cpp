/*
 * Converts text attributes between the attribute code, the packed attribute word and the struct,
 * and keeps the program's single MachineState with its power-on reset. Reset rebuilds the text,
 * keyboard, mouse, buzzer and graphics state but leaves the back end and hooks. It bumps
 * frameGeneration so the reset screen counts as changed. SetBackend and PresentIfChanged compare
 * presentedGeneration with frameGeneration, so a frame reaches the back end only after something
 * changed.
 */
#include "platform/machine.h"

#include "platform/graphics.h"
#include "platform/machine_internal.h"

namespace tonark {

TextAttribute TextAttribute::FromCode(int colour, int attrCode) {
  TextAttribute a;
  // Only the low three bits are kept, so colour 9 becomes 1; hidden stays false.
  a.colour = static_cast<std::uint8_t>(colour & 7);
  a.blink = (attrCode & kAttrBlink) != 0;
  a.reverse = (attrCode & kAttrReverse) != 0;
  a.underline = (attrCode & kAttrUnderline) != 0;
  return a;
}

int TextAttribute::Code() const {
  return (blink ? kAttrBlink : 0) | (reverse ? kAttrReverse : 0) |
         (underline ? kAttrUnderline : 0);
}

std::uint16_t TextAttribute::Word() const {
  // Example: colour 2 with reverse, visible, gives 2<<5 | 4 | 1 = 0x45; FromWord(0x45) gives
  // colour 2 and reverse back.
  return static_cast<std::uint16_t>((colour & 7) << 5 | (underline ? 8 : 0) |
                                    (reverse ? 4 : 0) | (blink ? 2 : 0) | (hidden ? 0 : 1));
}

TextAttribute TextAttribute::FromWord(std::uint16_t word) {
  TextAttribute a;
  a.colour = static_cast<std::uint8_t>((word >> 5) & 7);
  a.underline = (word & 8) != 0;
  a.reverse = (word & 4) != 0;
  a.blink = (word & 2) != 0;
  a.hidden = (word & 1) == 0;
  return a;
}

MachineState::MachineState() { Reset(); }

void MachineState::Reset() {
  text = TextState{};
  keyboard = KeyboardState{};
  mouse = MouseState{};
  buzzer = BuzzerState{};
  graphics.activePage = 1;
  graphics.displayPage = 1;
  for (auto& page : graphics.pages) std::fill(page.dots.begin(), page.dots.end(), 0);
  for (int i = 0; i < kPaletteSize; ++i) graphics.palette[i] = StartupPalette(i);
  graphics.viewPort = ViewPort{};
  graphics.clip = ViewPort{};
  graphics.drawColour = 7;
  graphics.lineStyle = kSolidLineStyle;
  graphics.pattern = LineStylePattern(kSolidLineStyle);
  // y counts up from the bottom, so this is the top-left dot.
  graphics.current = GraphicsPoint{0, kScreenHeightDots - 1};
  // A horizontal and a vertical line of 17 dots crossing at the centre.
  graphics.crosshair.fill(0);
  for (int i = 0; i < kCrosshairDots; ++i) {
    // Centre index is 8 (17 / 2): row 8 and column 8 are set to colour 7.
    graphics.crosshair[(kCrosshairDots / 2) * kCrosshairDots + i] = 7;
    graphics.crosshair[i * kCrosshairDots + kCrosshairDots / 2] = 7;
  }
  ++frameGeneration;
}

MachineState& Machine() {
  // Built on first call, and its constructor runs Reset.
  static MachineState machine;
  return machine;
}

void ResetMachine() { Machine().Reset(); }

void SetBackend(Backend* backend) {
  Machine().backend = backend;
  // Makes the next PresentIfChanged present even if no change has happened since.
  Machine().presentedGeneration = ~std::uint64_t{0};
}

namespace machine {

void PresentIfChanged() {
  MachineState& m = Machine();
  // Nothing to show to, or the last presented frame is still current.
  if (m.backend == nullptr || m.presentedGeneration == m.frameGeneration) return;
  m.presentedGeneration = m.frameGeneration;
  m.presentedAt_ms = m.backend->Now_ms();
  m.backend->Present(m);
}
}  // namespace machine
}  // namespace tonark
