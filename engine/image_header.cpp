/*
 * Checks PNG bytes without decoding pixels. ReadPngHeader() tests the signature, the first chunk
 * and the image size; CheckPng() starts with it, then walks the chunks up to the end marker,
 * comparing checksums. Both stop at the first problem and describe it in the caller's string.
 */
#include "engine/image_header.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Big-endian: 00 00 01 02 gives 258. The caller must make sure that four bytes are there.
uint32_t Be32(std::string_view b, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

const std::array<uint32_t, 256>& CrcTable() {
  // Built once, on the first call.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

uint32_t Crc(std::string_view bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = CrcTable()[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

}  // namespace

bool ReadPngHeader(std::string_view bytes, PngHeader& header, std::string& problem) {
  if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin(),
                                      [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); })) {
    problem = "not a PNG image";
    return false;
  }
  // 33 is the signature (8) plus a whole IHDR chunk: length 4, type 4, data 13, checksum 4. Width
  // and height open the data, at 16 and 20.
  if (bytes.size() < 33 || Be32(bytes, 8) != 13 || bytes.substr(12, 4) != "IHDR") {
    problem = "the PNG header is missing or broken";
    return false;
  }
  const uint32_t w = Be32(bytes, 16), h = Be32(bytes, 20);
  if (w == 0 || h == 0) {
    problem = "the PNG header gives an empty image";
    return false;
  }
  // Multiplied in 64 bits, since two 32-bit sides could overflow. 4096x4096 passes, 4097x1 does
  // not.
  if (w > kMostImageSide || h > kMostImageSide || uint64_t{w} * h > kMostImagePixels) {
    problem = "the PNG header gives " + std::to_string(w) + "x" + std::to_string(h) + " pixels, more than the " +
              std::to_string(kMostImageSide) + "x" + std::to_string(kMostImageSide) + " an image may have";
    return false;
  }
  header = {w, h};
  return true;
}

bool CheckPng(std::string_view bytes, PngHeader& header, std::string& problem) {
  if (!ReadPngHeader(bytes, header, problem)) return false;
  size_t at = 8;
  bool data = false;
  while (true) {
    // Length, type and checksum take 12 bytes even in an empty chunk. The position never passes
    // the end, so the subtraction cannot wrap.
    if (bytes.size() - at < 12) {
      problem = "the PNG ends inside a chunk (cut short?)";
      return false;
    }
    const uint32_t length = Be32(bytes, at);
    const std::string_view type = bytes.substr(at + 4, 4);
    // Compared with what is left instead of added to the position: at 33 of 100 bytes, a chunk may
    // hold 55.
    if (length > bytes.size() - at - 12) {
      problem = "the PNG ends inside its \"" + std::string(type) + "\" chunk (cut short?)";
      return false;
    }
    // The checksum covers type and data, not the length.
    if (Crc(bytes.substr(at + 4, 4 + length)) != Be32(bytes, at + 8 + length)) {
      problem = "the PNG's \"" + std::string(type) + "\" chunk is damaged (its checksum is wrong)";
      return false;
    }
    at += 12 + length;
    if (type == "IDAT") data = true;
    if (type == "IEND") break;
  }
  if (!data) {
    problem = "the PNG has no image data";
    return false;
  }
  return true;
}

}  // namespace engine
