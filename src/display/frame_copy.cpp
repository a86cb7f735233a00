/*
 * Decodes the frame on show again in true colour for the clipboard. When key transparency is on
 * and the key mask covers every pixel, it writes each pixel's alpha from that mask.
 */
#include "display/frame_copy.h"

#include <algorithm>

#include "display/key_mask.h"
#include "format/decoding/frame_decode.h"
#include "viewer/viewer_state.h"

namespace noxa {

std::optional<Picture> CopyFrameOnShow(ViewerState& state, const ViewLook& look) {
  const std::optional<FrameEntry> row = FrameOnShow(state);
  if (!row) return std::nullopt;
  const KeyMask mask = look.keyTransparent ? MakeKeyMask(state, look) : KeyMask{};
  const std::size_t pixels = std::size_t(std::max<int>(0, row->width)) * std::size_t(std::max<int>(0, row->height));
  // An empty mask (no key hit, short memory, transparency off) gives Rgb24 with no alpha pass.
  const bool masked = mask.any && mask.hidden.size() == pixels;
  DecodedPicture decoded =
      DecodePicture(*state.file, state.frames, *row, masked ? PixelFormat::Rgba32 : PixelFormat::Rgb24);
  if (!decoded) return std::nullopt;
  if (masked) {
    // Alpha is the fourth byte of each 4-byte pixel, so the pointer steps by 4.
    std::uint8_t* alpha = decoded.picture.bytes.data() + 3;
    for (std::size_t i = 0; i < pixels; ++i, alpha += 4) *alpha = mask.hidden[i] ? 0 : 255;
  }
  return std::move(decoded.picture);
}

}  // namespace noxa
