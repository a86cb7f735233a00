#pragma once
// The decoders' inner loops: 5-6-5 words converted to output pixels, one at a
// time or many at once, and runs of one pixel laid down in chunks.
// An output pixel travels as a packed value: its bytes in memory order, the
// lowest first (16 bits: the word; 24: blue, green, red; 32: blue, green, red, 0).

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "format/decoding/processor_paths.h"
#include "format/pixels/pixel_format.h"

namespace noxa {

// Chunks are built from 64-bit words laid down in memory order.
static_assert(std::endian::native == std::endian::little, "pixel chunks assume a little-endian machine");

inline std::uint16_t LoadWord(const std::uint8_t* in) { return static_cast<std::uint16_t>(in[0] | (in[1] << 8)); }

template <int Bytes>
constexpr std::uint32_t PackBgr(Bgr c) {
  if constexpr (Bytes == 2) {
    return BgrTo565(c);
  } else {
    return std::uint32_t(c.blue) | (std::uint32_t(c.green) << 8) | (std::uint32_t(c.red) << 16);
  }
}

template <int Bytes>
constexpr std::uint32_t PackWord(std::uint16_t word) {
  if constexpr (Bytes == 2) {
    return word;
  } else {
    return PackBgr<Bytes>(WordToBgr(word));
  }
}

template <int Bytes>
inline void StorePixel(std::uint8_t* out, std::uint32_t pixel) {
  out[0] = static_cast<std::uint8_t>(pixel);
  out[1] = static_cast<std::uint8_t>(pixel >> 8);
  if constexpr (Bytes >= 3) out[2] = static_cast<std::uint8_t>(pixel >> 16);
  if constexpr (Bytes == 4) out[3] = 0;
}

// Converts `count` words at `in` to pixels at `out`, writing exactly
// count x Bytes bytes, on the loops `paths` chooses.
template <int Bytes>
void ConvertWords(const std::uint8_t* in, std::uint8_t* out, std::size_t count, PathChoice paths);

// Runs are laid down in chunks of this many pixels.
inline constexpr std::size_t kChunkPixels = 16;

// Converts `chunks` x kChunkPixels words: reads and writes whole chunks.
template <int Bytes>
void ConvertWordChunks(const std::uint8_t* in, std::uint8_t* out, std::size_t chunks, PathChoice paths);

// kChunkPixels copies of one pixel, ready to be copied out whole.
template <int Bytes>
struct PixelChunk {
  alignas(16) std::uint8_t bytes[kChunkPixels * Bytes];
};

template <int Bytes>
inline PixelChunk<Bytes> ChunkOf(std::uint32_t pixel) {
  PixelChunk<Bytes> chunk;
  if constexpr (Bytes == 3) {
    // Eight 3-byte pixels fill three 64-bit words exactly.
    const std::uint64_t p = pixel;
    const std::uint64_t period[3] = {p | (p << 24) | (p << 48), (p >> 16) | (p << 8) | (p << 32) | (p << 56),
                                     (p >> 8) | (p << 16) | (p << 40)};
    for (std::size_t i = 0; i < sizeof chunk.bytes / 8; ++i) std::memcpy(chunk.bytes + 8 * i, &period[i % 3], 8);
  } else {
    const std::uint64_t word = Bytes == 2 ? pixel * 0x0001000100010001ull : pixel * 0x0000000100000001ull;
    for (std::size_t i = 0; i < sizeof chunk.bytes / 8; ++i) std::memcpy(chunk.bytes + 8 * i, &word, 8);
  }
  return chunk;
}

template <int Bytes>
inline std::uint32_t ChunkPixel(const PixelChunk<Bytes>& chunk) {
  std::uint32_t pixel = 0;
  for (int i = Bytes - 1; i >= 0; --i) pixel = (pixel << 8) | chunk.bytes[i];
  return pixel;
}

}  // namespace noxa
