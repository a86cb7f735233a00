#pragma once
// Pictures a helper worker read for the pack, handed to the pack's worker as
// one run of bytes: a picture's name, then its pixels or the line saying why
// it cannot be read. Both ends are this module, so the bytes say nothing
// about themselves; still, bytes that do not add up are refused whole.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "format/containers/container_writer.h"
#include "format/tga/tga_reader.h"

namespace noxa::web {

// A picture as read, or as read and coded into a 16-bit frame; neither:
// `unreadable` says why.
struct ReadPicture {
  std::string name;
  std::optional<BgrImage> image;
  std::optional<EncodedFrame> frame;
  std::size_t nearest = 0;  // the frame's pixels changed to the nearest colour
  std::string unreadable;
};

// The pictures one after another: each its name's length and name, then 0,
// width, height, 1 with alpha + 2 with indices, the pixels (blue, green,
// red), the alpha bytes and the indices; or 1 and the line's length and
// line; or 2, the frame's coding flag, width, height, nearest pixels, its
// stream's length and stream. Numbers are 32 bits, least significant byte
// first.
std::vector<std::uint8_t> PicturesAsBytes(const std::vector<ReadPicture>& pictures);

// The pictures PicturesAsBytes wrote; nothing when the bytes do not add up.
std::optional<std::vector<ReadPicture>> PicturesFromBytes(std::span<const std::uint8_t> bytes);

}  // namespace noxa::web
