// The glyph table made at build time from GNU Unifont (see
// tools/glyphs/make_glyph_table.cpp). Read it through platform/glyphs.h.
#pragma once

#include <array>
#include <cstdint>

namespace tonark::glyph_data {

// Double-byte codes: lead bytes 0x81..0x9F and 0xE0..0xFC (60), trail bytes
// 0x40..0x7E and 0x80..0xFC (188).
inline constexpr int kLeadCount = 60;
inline constexpr int kTrailCount = 188;
inline constexpr int kWideCodes = kLeadCount * kTrailCount;

// The slot of a lead and trail byte in kWideIndex, or -1 when either byte is
// outside its range.
constexpr int WideSlot(int lead, int trail) {
  int l = (lead >= 0x81 && lead <= 0x9F)   ? lead - 0x81
          : (lead >= 0xE0 && lead <= 0xFC) ? lead - 0xE0 + 31
                                           : -1;
  int t = (trail >= 0x40 && trail <= 0x7E)   ? trail - 0x40
          : (trail >= 0x80 && trail <= 0xFC) ? trail - 0x80 + 63
                                             : -1;
  return (l < 0 || t < 0) ? -1 : l * kTrailCount + t;
}

// 8 x 16 patterns of the 256 single-byte codes; bit 7 is the leftmost dot.
extern const std::array<std::uint8_t, 16> kNarrow[256];
// Per double-byte slot: 0 when the code has no character, else the glyph's
// index in kWide plus one.
extern const std::uint16_t kWideIndex[kWideCodes];
// 16 x 16 patterns; bit 15 is the leftmost dot.
extern const std::array<std::uint16_t, 16> kWide[];
extern const int kWideCount;

}  // namespace tonark::glyph_data
