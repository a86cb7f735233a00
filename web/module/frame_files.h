#pragma once
// The frame files the page hands over, as `noxatool export --format png`
// writes them: one frame's PNG, or every frame's file and the list file in
// one ZIP.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "format/pixels/pixel_format.h"
#include "format/words/container_info.h"

namespace noxa::web {

// What the export makes, or the line that says why it cannot.
struct MadeFile {
  std::vector<std::uint8_t> bytes;
  std::string error;
};

// Frame `index`'s PNG: true colour, or a paletted set's indices and palette;
// the pixels of `transparent` (at the files' 5-6-5 precision) clear, as
// noxatool's --transparent makes them (image_files/frame_png.h). `working`
// as for image_files::EncodePng.
MadeFile FramePng(ContainerInfo& info, int index, std::optional<TrueColour> transparent,
                  const std::function<void()>& working = {});

// What the folder `noxatool export FILE --format png|tga` makes for a file
// named `name` holds, zipped under a folder named for the file's stem and
// kind ("ball.tgp" gives "ball-tgp/", which can be unpacked beside
// ball.tgp): "<folder>/list.txt", its record "<folder>/list.source.json"
// (format/lists/export_record.h) and each frame of `frames` as
// "<folder>/<stem>/0<index>.png" or ".tga", or padded to `nameWidth` digits
// (an 18-byte TGA file for a frame with a side of 0, which PNG cannot hold).
// Frames whose size cannot be exported are left out, as noxatool leaves
// them, and named in `skipped`. `progress(done, total)` after each frame,
// `working` while one is encoded.
struct FramesRequest {
  std::string name;
  bool tga = false;  // the viewer's TGA files, else PNG
  std::vector<int> frames;
  int nameWidth = 0;                      // 0: the viewer's names
  std::optional<TrueColour> transparent;  // PNG only
  std::uint32_t dosTime = 0;
};
struct ZippedFrames {
  MadeFile zip;
  std::vector<std::string> skipped;
};
ZippedFrames FramesZip(ContainerInfo& info, const FramesRequest& request, const std::function<void(int, int)>& progress,
                       const std::function<void()>& working);

// The frame's TGA file as noxatool's export writes it: the viewer's 24-bit
// pixels under the 18-byte header.
MadeFile FrameTga(ContainerInfo& info, int index);

}  // namespace noxa::web
