#pragma once
// The frame files the page hands over, as `noxatool export --format png`
// writes them: one frame's PNG, or every frame's file and the list file in
// one ZIP.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "format/container_info.h"
#include "format/pixel_format.h"

namespace noxa::web {

// What the export makes, or the line that says why it cannot.
struct MadeFile {
  std::vector<std::uint8_t> bytes;
  std::string error;
};

// Frame `index`'s PNG: true colour, or a paletted set's indices and palette;
// the pixels of `transparent` (at the files' 5-6-5 precision) clear, as
// noxatool's --transparent makes them. `working` as for RgbaPng.
MadeFile FramePng(ContainerInfo& info, int index, std::optional<TrueColour> transparent,
                  const std::function<void()>& working = {});

// What the folder `noxatool export FILE --format png` makes for a file named
// `name` holds, zipped under a folder named for the file's stem and kind
// ("ball.tgp" gives "ball-tgp/", which can be unpacked beside ball.tgp):
// "<folder>/list.txt" and each frame as "<folder>/<stem>/0<index>.png"
// (an 18-byte TGA file for a frame with a side of 0, which PNG cannot hold).
// Frames whose size cannot be exported are left out, as noxatool leaves
// them, and named in `skipped`. `progress(done, total)` after each frame,
// `working` while one is encoded.
struct ZippedFrames {
  MadeFile zip;
  std::vector<std::string> skipped;
};
ZippedFrames FramesZip(ContainerInfo& info, const std::string& name, std::optional<TrueColour> transparent,
                       std::uint32_t dosTime, const std::function<void(int, int)>& progress,
                       const std::function<void()>& working);

}  // namespace noxa::web
