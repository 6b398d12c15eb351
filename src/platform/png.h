// PNG files of a picture held as one 0xRRGGBB value per dot, rows from the top.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tonark {

enum class PngStatus { kOk, kBadSize, kWriteFailed, kReadFailed };

// Writes width x height dots as an 8-bit RGB PNG file. A failed write leaves
// no partial file behind.
PngStatus WritePng(const std::string& path, int width, int height,
                   std::span<const std::uint32_t> dots);

// The same picture as PNG bytes in memory.
PngStatus EncodePng(int width, int height, std::span<const std::uint32_t> dots,
                    std::vector<std::uint8_t>& bytes);

// Reads any PNG file into 0xRRGGBB dots (alpha dropped).
struct PngPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> dots;
};
PngStatus ReadPng(const std::string& path, PngPicture& picture);

}  // namespace tonark
