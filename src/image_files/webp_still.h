#pragma once
// A still WebP through libwebp, lossless: sheets in WebP, for the tool and
// the page alike.

#include <cstdint>
#include <functional>
#include <vector>

#include "format/pixels/picture.h"

namespace noxa::image_files {

// `picture` encoded lossless, every pixel and its alpha kept, the colours
// under clear pixels included; nothing when the encoder refuses it (a side
// past 16383 pixels, or memory short). `progress(percent)` (which may be
// empty) each time the encoder has gone further, with how far, 0 to 100.
std::vector<std::uint8_t> EncodeLosslessWebp(const Picture& picture,
                                             const std::function<void(int percent)>& progress = {});

}  // namespace noxa::image_files
