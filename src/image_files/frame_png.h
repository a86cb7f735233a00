#pragma once
// A frame of an opened container as the PNG that noxatool's export writes
// and the page hands over: in true colour, and a paletted frame with the
// file's own indices and palette.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "format/pixels/pixel_format.h"
#include "format/words/container_info.h"

namespace noxa::image_files {

// A paletted (VIDEO 19) frame as an indexed PNG: the file's indices, its
// palette in true colour, the entries of `transparent` clear. Any other
// frame in true colour, the pixels of `transparent` clear (both at the
// files' 5-6-5 precision, SameStoredColour). Nothing, with `error` in
// export's words (ExportRefusalWords), for a frame that cannot be decoded or
// encoded; a frame with a side of 0, which PNG cannot hold, is the caller's
// to write otherwise. `working` as for EncodePng.
std::vector<std::uint8_t> FramePng(ContainerInfo& info, const FrameEntry& row, std::optional<TrueColour> transparent,
                                   std::string& error, const std::function<void()>& working = {});

}  // namespace noxa::image_files
