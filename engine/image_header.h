#pragma once
// What can be known of a PNG image without decoding its pixels: its size from the header, and
// whether its chunks are whole (each one inside the file, its checksum right, the image data
// present and the end marker last). The content check and the image loader both refuse an
// image past the size limit before any pixel memory is allocated.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The largest image side, and the most pixels, an image may have (the game's own largest is
// 1920x1080): 4096x4096 pixels take 64 MB decoded.
inline constexpr uint32_t kMostImageSide = 4096;
inline constexpr uint64_t kMostImagePixels = uint64_t{kMostImageSide} * kMostImageSide;

struct PngHeader {
  uint32_t width = 0, height = 0;
};

// Reads the header only (signature and IHDR); false with `problem` set when the bytes are not
// a PNG or its size is out of bounds.
bool ReadPngHeader(std::string_view bytes, PngHeader& header, std::string& problem);
// The header and every chunk after it, checksums included.
bool CheckPng(std::string_view bytes, PngHeader& header, std::string& problem);

}  // namespace engine
