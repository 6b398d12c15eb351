// The picture of the screen exactly as the window shows it: 640 x 400 dots,
// the displayed graphics page through the palette, the text plane in front.
//
// Text row r covers dot rows 20(r-1) .. 20r-1 with 20 text rows (16(r-1) ..
// 16r-1 with 25); the 16-dot glyph stands between two blank dot rows above
// and two below, and a reversed cell is filled over all 20 rows. A cell
// draws only its pattern dots in its colour; every other dot shows the
// graphics behind it. In a reversed cell the pattern is inverted, so the
// glyph's own dots show the graphics. Underline is the glyph's last dot row.
// A hidden cell shows nothing of its text. Blink alternates between the
// cell as written and the cell hidden; the still picture (PNG) shows the
// "on" phase. The text cursor, when shown, inverts the two lowest glyph rows
// of its cell (both cells of a double-byte character) and blinks with the
// same phase.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace tonark {

// One dot: 0xRRGGBB.
using FrameDot = std::uint32_t;
inline constexpr std::size_t kFrameDots =
    static_cast<std::size_t>(kScreenWidthDots) * kScreenHeightDots;

struct FrameOptions {
  bool blinkOn = true;  // phase of blinking cells and of the cursor
};

// The eight text colours at full intensity.
FrameDot TextColourDot(int colour);
// A palette entry's 4-bit intensities widened to 8 bits (15 -> 255).
FrameDot PaletteDot(const PaletteEntry& entry);

// Composes the picture into `dots` (kFrameDots, rows from the top).
void ComposeFrame(const MachineState& state, const FrameOptions& options, std::span<FrameDot> dots);
std::vector<FrameDot> ComposeFrame(const MachineState& state,
                                   const FrameOptions& options = FrameOptions{});

// The still picture (blink in its "on" phase) as a PNG file; false when the
// file cannot be written.
bool WriteScreenPng(const MachineState& state, const std::string& path);

// What a window last showed, so that it presents a frame only when the
// picture changed: the displayed page, the palette, the text plane, the text
// cursor and, while something blinks, the blink phase. A crosshair drawn and
// taken away between two looks at the keyboard leaves the picture as it was.
// Comparing costs a small part of composing a frame.
class ShownPicture {
 public:
  bool Same(const MachineState& state, bool blinkOn) const;
  void Remember(const MachineState& state, bool blinkOn);
  void Forget() { valid_ = false; }

 private:
  bool valid_ = false;
  bool blinkOn_ = true;
  int displayPage_ = 0;
  std::vector<std::uint8_t> dots_;
  std::array<PaletteEntry, kPaletteSize> palette_{};
  TextPlane plane_;
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  bool cursorVisible_ = false;
};

// True when something on the screen blinks (blinking cells or the cursor),
// so that a window must redraw as the phase turns.
bool FrameHasBlink(const MachineState& state);

}  // namespace tonark
