/*
 * Turns a picture held as one 0xRRGGBB value per dot into PNG bytes or a file, and reads a PNG
 * back into that form, through libpng's simplified png_image interface. EncodePng first tries an
 * 8-bit colour map of up to 256 entries and falls back to three bytes per dot. WritePng encodes
 * fully in memory before opening the file and removes the file if writing or closing fails.
 * ReadPng asks libpng for RGB output whatever the file holds and packs each three bytes into one
 * value.
 */
#include "platform/png.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tonark {

namespace {

bool SizeFits(int width, int height, std::span<const std::uint32_t> dots) {
  // Both sizes are widened before multiplying; 640 x 400 needs exactly 256000 dots.
  return width > 0 && height > 0 &&
         dots.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// Bits 24..31 of each dot are dropped.
std::vector<std::uint8_t> ToRgbBytes(std::span<const std::uint32_t> dots) {
  std::vector<std::uint8_t> rgb(dots.size() * 3);
  std::uint8_t* out = rgb.data();
  for (std::uint32_t dot : dots) {
    *out++ = static_cast<std::uint8_t>(dot >> 16);
    *out++ = static_cast<std::uint8_t>(dot >> 8);
    *out++ = static_cast<std::uint8_t>(dot);
  }
  return rgb;
}

// The screen never shows more than 24 colours, so a picture is written with
// a colour map where it can be: a third of the data to compress.
bool ToColourMap(std::span<const std::uint32_t> dots, std::vector<std::uint8_t>& indices,
                 std::vector<std::uint8_t>& colourMap) {
  std::vector<std::uint32_t> colours;
  indices.resize(dots.size());
  std::uint32_t lastColour = 0;
  std::uint8_t lastIndex = 0;
  bool haveLast = false;
  for (std::size_t i = 0; i < dots.size(); ++i) {
    std::uint32_t dot = dots[i] & 0xFFFFFF;
    // A run of the same colour reuses the last index and skips the linear search.
    if (!haveLast || dot != lastColour) {
      auto found = std::find(colours.begin(), colours.end(), dot);
      if (found == colours.end()) {
        // A 257th distinct colour cannot be indexed by a byte; the caller then writes plain RGB
        // and replaces the half-filled indices.
        if (colours.size() == 256) return false;
        colours.push_back(dot);
        found = colours.end() - 1;
      }
      lastColour = dot;
      lastIndex = static_cast<std::uint8_t>(found - colours.begin());
      haveLast = true;
    }
    indices[i] = lastIndex;
  }
  colourMap = ToRgbBytes(colours);
  return true;
}

png_image RgbImage(int width, int height) {
  png_image image;
  // The simplified API needs the struct zeroed before the version is set.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  return image;
}

}  // namespace

PngStatus WritePng(const std::string& path, int width, int height,
                   std::span<const std::uint32_t> dots) {
  if (!SizeFits(width, height, dots)) return PngStatus::kBadSize;
  std::vector<std::uint8_t> bytes;
  PngStatus status = EncodePng(width, height, dots, bytes);
  if (status != PngStatus::kOk) return status;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return PngStatus::kWriteFailed;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The file is closed even after a short write; success needs both steps.
  written = (std::fclose(file) == 0) && written;
  if (!written) {
    std::remove(path.c_str());
    return PngStatus::kWriteFailed;
  }
  return PngStatus::kOk;
}

PngStatus EncodePng(int width, int height, std::span<const std::uint32_t> dots,
                    std::vector<std::uint8_t>& bytes) {
  if (!SizeFits(width, height, dots)) return PngStatus::kBadSize;
  png_image image = RgbImage(width, height);
  std::vector<std::uint8_t> pixels, colourMap;
  const void* map = nullptr;
  if (ToColourMap(dots, pixels, colourMap)) {
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = static_cast<png_uint_32>(colourMap.size() / 3);
    map = colourMap.data();
  } else {
    pixels = ToRgbBytes(dots);
  }
  // The bound covers the worst case, so the picture is compressed once.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  bytes.resize(size);
  // Row stride 0 lets libpng use the width times the format's bytes per dot.
  bool ok = png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, map);
  png_image_free(&image);
  if (!ok) return PngStatus::kWriteFailed;
  // Shrinks the buffer to the bytes actually written.
  bytes.resize(size);
  return PngStatus::kOk;
}

PngStatus ReadPng(const std::string& path, PngPicture& picture) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return PngStatus::kReadFailed;
  // Set before PNG_IMAGE_SIZE so the buffer is sized for three bytes per dot.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return PngStatus::kReadFailed;
  }
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.dots.assign(rgb.size() / 3, 0);
  for (std::size_t i = 0; i < picture.dots.size(); ++i)
    picture.dots[i] = static_cast<std::uint32_t>(rgb[3 * i]) << 16 |
                      static_cast<std::uint32_t>(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
  return PngStatus::kOk;
}

}  // namespace tonark
