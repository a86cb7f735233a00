#pragma once
// Writing TBF, TGP and TAF files from frames whose pixel streams are already
// coded. The writers refuse what the readers would take wrongly: a count or
// size beyond 32767 (the fields are signed 16-bit) and an offset beyond the
// signed 32-bit range.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "format/containers/frame_table.h"

namespace noxa {

struct EncodedFrame {
  std::int16_t pakFlag = 0;  // 0 for a raw stream, 1 for a coded one
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::vector<std::uint8_t> stream;
};

inline constexpr std::int64_t kMaxFieldValue = 32767;

// Empty when a field would not fit.
std::optional<std::vector<std::uint8_t>> WriteTbf(const EncodedFrame& frame);
std::optional<std::vector<std::uint8_t>> WriteTgp(std::span<const EncodedFrame> frames);
// The palette is written for every VIDEO value (a VIDEO 16 file has room for
// it but is read without it).
std::optional<std::vector<std::uint8_t>> WriteTaf(int video, std::span<const EncodedFrame> frames,
                                                  const Palette& palette);

}  // namespace noxa
