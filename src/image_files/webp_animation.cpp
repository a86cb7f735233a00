// Animated WebP through libwebp's animation encoder, lossless, so that every
// pixel of a frame is the exported pixel.

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "image_files/animation.h"
#include "image_files/webp_picture.h"

namespace noxa::image_files {
namespace {

struct EncoderDeleter {
  void operator()(WebPAnimEncoder* encoder) const { WebPAnimEncoderDelete(encoder); }
};
using Encoder = std::unique_ptr<WebPAnimEncoder, EncoderDeleter>;

// The canvas of one frame: the frame at the top left, transparent around it.
bool FillCanvas(WebPPicture& picture, const Picture& frame) {
  picture.use_argb = 1;
  if (!WebPPictureAlloc(&picture)) return false;
  for (int y = 0; y < picture.height; ++y) {
    std::uint32_t* row = picture.argb + std::size_t(y) * std::size_t(picture.argb_stride);
    int copied = 0;
    if (!frame.Empty() && y < frame.height) {
      copied = std::min(frame.width, picture.width);
      const std::uint8_t* from = frame.bytes.data() + std::size_t(y) * std::size_t(frame.width) * 4;
      for (int x = 0; x < copied; ++x, from += 4) row[x] = WebpArgb(from);
    }
    std::memset(row + copied, 0, std::size_t(picture.width - copied) * 4);
  }
  return true;
}

bool AddFrame(WebPAnimEncoder* encoder, const Animation& animation, int index, const WebPConfig& config) {
  WebPPicture picture;
  if (!WebPPictureInit(&picture)) return false;
  HookWorking(picture, animation.working);
  picture.width = animation.width;
  picture.height = animation.height;
  const bool added = FillCanvas(picture, animation.frame(index)) &&
                     WebPAnimEncoderAdd(encoder, &picture, int(FrameStart(animation.fps, index, 1000)), &config);
  WebPPictureFree(&picture);
  return added;
}

// The encoder marks a file as holding transparency only when one of its
// frame images does; it often has none, when the encoder clears the canvas
// around a smaller frame by disposal instead. Readers then show that canvas
// opaque black. The mark is the alpha bit of the extended header's flags.
void MarkTransparent(WebPData& data) {
  constexpr std::size_t kFlagsAt = 20;  // "RIFF", size, "WEBP", "VP8X", chunk size
  constexpr std::uint8_t kAlphaFlag = 0x10;
  if (data.size > kFlagsAt && std::memcmp(data.bytes + 12, "VP8X", 4) == 0) {
    const_cast<std::uint8_t*>(data.bytes)[kFlagsAt] |= kAlphaFlag;
  }
}

}  // namespace

bool EncodeWebpAnimation(const Animation& animation, std::vector<std::uint8_t>& encoded, std::string& error) {
  encoded.clear();
  WebPAnimEncoderOptions options;
  WebPConfig config;
  if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config)) {
    error = "the WebP encoder does not match its library";
    return false;
  }
  options.anim_params.loop_count = animation.loop;
  options.anim_params.bgcolor = 0;  // transparent
  config.lossless = 1;
  const Encoder encoder(WebPAnimEncoderNew(animation.width, animation.height, &options));
  if (!encoder) {
    error = "the WebP encoder cannot be made for this canvas";
    return false;
  }
  for (int i = 0; i < animation.frameCount; ++i) {
    if (animation.Stopped()) {
      error = "stopped";
      return false;
    }
    if (!AddFrame(encoder.get(), animation, i, config)) {
      error = "the WebP encoder failed on frame " + std::to_string(i) + ": " + WebPAnimEncoderGetError(encoder.get());
      return false;
    }
    if (animation.written) animation.written(i + 1);
  }
  WebPData data;
  WebPDataInit(&data);
  const bool assembled =
      WebPAnimEncoderAdd(encoder.get(), nullptr, int(FrameStart(animation.fps, animation.frameCount, 1000)), nullptr) &&
      WebPAnimEncoderAssemble(encoder.get(), &data);
  if (!assembled) {
    error = std::string("the WebP encoder failed: ") + WebPAnimEncoderGetError(encoder.get());
    WebPDataClear(&data);
    return false;
  }
  MarkTransparent(data);
  encoded.assign(data.bytes, data.bytes + data.size);
  WebPDataClear(&data);
  return true;
}

}  // namespace noxa::image_files
