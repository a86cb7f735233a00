// A change run once on a small set of the module's own, while the worker is
// idle. The browser first runs a module's code from a quick compile and
// makes fast code of a function only once it has run a while, so the first
// change after the page loads would take 40-120 ms, several times what the
// same change takes after; run here first, the user's first change finds
// the fast code. Nothing the user opened is touched.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "format/containers/file_stream.h"
#include "format/decoding/frame_decode.h"
#include "format/decoding/key_colour.h"
#include "format/editing/edited_frame_set.h"
#include "format/reading/open_container.h"
#include "format/words/container_info.h"
#include "image_files/picture_file.h"
#include "image_files/png_writer.h"
#include "open_files.h"
#include "pack/pack_build.h"

using namespace noxa;

namespace {

constexpr int kWidth = 320, kHeight = 240;

// A picture of short runs of many colours, as a drawn sprite has.
Picture Pattern(PixelFormat format, int shift) {
  Picture picture{format, kWidth, kHeight, {}};
  const int size = BytesPerPixelOf(format);
  picture.bytes.resize(std::size_t(kWidth) * kHeight * std::size_t(size));
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* pixel = picture.bytes.data() + (std::size_t(y) * kWidth + std::size_t(x)) * std::size_t(size);
      pixel[0] = std::uint8_t((x + shift) & 0xF8);
      pixel[1] = std::uint8_t(y & 0xFC);
      pixel[2] = std::uint8_t((x ^ y) & 0xF8);
      if (size == 4) pixel[3] = 0xFF;
    }
  }
  return picture;
}

bool Warm() {
  pack::PackRequest request;
  request.container = ImageFormat::Tgp;
  request.video = kVideo16;
  request.coding = Coding::Raw;
  pack::PackRefusal refusal;
  std::optional<pack::PackedFile> packed =
      pack::PackPictures({PictureToPack{Pattern(PixelFormat::Bgr24, 0), {}}}, request, "warm.tgp", refusal);
  if (!packed) return false;
  std::string error;
  std::optional<EditedFrameSet> set =
      EditedFrameSet::Open(std::make_shared<const std::vector<std::uint8_t>>(std::move(packed->bytes)), error);
  if (!set) return false;
  const std::vector<std::uint8_t> png = image_files::EncodePng(Pattern(PixelFormat::Rgba32, 8), error);
  // As a replacement runs in the page: the picture read, the change made,
  // the set read again as a save writes it, the frame decoded to be shown.
  for (int round = 0; round < 3; ++round) {
    std::optional<PictureIn> picture = image_files::ReadPictureBytes(png, error);
    if (!picture) return false;
    ColourOptions colours;
    colours.transparent = DefaultKey(set->Video());
    if (!set->Replace(0, *picture, colours).applied) return false;
    std::optional<std::vector<std::uint8_t>> saved = set->Save(error);
    if (!saved) return false;
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(*saved));
    const ContainerInfo info = ContainerInfoOf("warm.tgp", OpenContainer(FileStream::FromView(bytes, *bytes)));
    if (!info.file || info.set.frameTable.empty()) return false;
    const DecodedPicture shown = DecodePicture(*info.file, info.set, info.set.frameTable[0], PixelFormat::Rgba32,
                                               {.clearKey = DefaultKey(info.set.video)});
    if (!shown) return false;
    set->Undo();
  }
  return true;
}

}  // namespace

extern "C" {

// Answers 1 when the change ran through, 0 when a step did not (which
// costs the user nothing but the fast first change).
EMSCRIPTEN_KEEPALIVE int noxa_warm_editing() {
  try {
    return Warm() ? web::Done("{}") : web::Failed("the warm-up change did not run through");
  } catch (const std::bad_alloc&) {
    return web::Failed(web::kMemoryShort);
  }
}

}  // extern "C"
