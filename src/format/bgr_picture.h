#pragma once
// A frame decoded at 24 bits into memory of its own, and the one call that
// makes it: the picture Save one and Save all write, noxatool exports and
// draws its sheets and animations from, and the thumbnailer scales.

#include <cstdint>
#include <optional>
#include <vector>

#include "format/decoders.h"
#include "format/file_stream.h"
#include "format/frame_set.h"
#include "format/picture.h"

namespace noxa {

// Rows from the top, each left to right, 3 bytes a pixel (blue, green, red),
// without gaps: width x height x 3 bytes.
struct BgrPicture {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t, UnsetAllocator<std::uint8_t>> bgr;
};

// `frame` of `set` decoded at 24 bits, every byte set by the decode (black
// where the stream does not reach). Nothing when FrameSizeAllowed refuses
// the frame (a negative side, more than kMaxFramePixels pixels) or memory is
// short; a side of 0 gives a picture of no bytes. `report`, when given,
// receives what the decode met.
std::optional<BgrPicture> DecodeToPicture(FileStream& file, const FrameSet& set, const FrameEntry& frame,
                                          DecodeReport* report = nullptr);

}  // namespace noxa
