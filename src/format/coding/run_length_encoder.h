#pragma once
// Pixel streams as the decoders read them, made from pixels: raw and
// run-length coded 16-bit words, and the (count, index) pairs of paletted
// frames.

#include <cstdint>
#include <span>
#include <vector>

namespace noxa {

inline constexpr std::size_t kMaxRunLength16 = 32767;  // the largest count a code word holds
inline constexpr std::size_t kMaxRunLength8 = 255;

// The words as they are, low byte first.
std::vector<std::uint8_t> EncodeRaw16(std::span<const std::uint16_t> pixels);

// The shortest run-length coded stream for these pixels: a repeat run costs
// two words whatever its length, a literal run one word more than its pixels.
std::vector<std::uint8_t> EncodeRunLength16(std::span<const std::uint16_t> pixels);

// (count, index) pairs, each run of one index split into pairs of at most 255.
std::vector<std::uint8_t> EncodePairs8(std::span<const std::uint8_t> indices);

}  // namespace noxa
