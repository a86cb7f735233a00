/*
 * Encodes an Rgba32 picture as a lossless still WebP held in memory. EncodeLosslessWebp copies the
 * pixels into libwebp's ARGB buffer row by row. libwebp then hands the encoded bytes back through
 * CollectBytes into a local vector and reports how far it has got through CallProgress. Failure
 * gives an empty vector.
 */
#include "image_files/webp_still.h"

#include <webp/encode.h>

#include "image_files/webp_picture.h"

namespace noxa::image_files {
namespace {

// This is libwebp's writer callback: each chunk is appended in the order it arrives, and returning
// 1 tells the encoder to go on.
int CollectBytes(const std::uint8_t* data, std::size_t size, const WebPPicture* picture) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(picture->custom_ptr);
  bytes->insert(bytes->end(), data, data + size);
  return 1;
}

// It always returns 1, so progress can never cancel the encoding; an empty function is skipped.
int CallProgress(int percent, const WebPPicture* picture) {
  const auto* progress = static_cast<const std::function<void(int)>*>(picture->user_data);
  if (*progress) (*progress)(percent);
  return 1;
}

}  // namespace

std::vector<std::uint8_t> EncodeLosslessWebp(const Picture& picture, const std::function<void(int percent)>& progress) {
  WebPConfig config;
  WebPPicture webp;
  if (picture.Empty() || !WebPConfigInit(&config) || !WebPPictureInit(&webp)) return {};
  config.lossless = 1;
  // The simple lossless calls change the colour under fully transparent
  // pixels; a sheet read back (pack) must find every pixel as it was.
  config.exact = 1;
  webp.use_argb = 1;
  webp.width = picture.width;
  webp.height = picture.height;
  std::vector<std::uint8_t> bytes;
  webp.writer = CollectBytes;
  webp.custom_ptr = &bytes;
  webp.progress_hook = CallProgress;
  webp.user_data = const_cast<std::function<void(int)>*>(&progress);
  bool encoded = WebPPictureAlloc(&webp) != 0;
  const std::uint8_t* from = picture.bytes.data();
  for (int y = 0; encoded && y < webp.height; ++y) {
    // Destination rows start every argb_stride words, which may be more than the width, while the
    // source is packed at width times four bytes, so `from` simply runs on.
    std::uint32_t* row = webp.argb + std::size_t(y) * std::size_t(webp.argb_stride);
    for (int x = 0; x < webp.width; ++x, from += 4) row[x] = WebpArgb(from);
  }
  encoded = encoded && WebPEncode(&config, &webp);
  WebPPictureFree(&webp);
  // On failure any bytes already collected are dropped, so a caller never gets a partial file.
  if (!encoded) return {};
  return bytes;
}

}  // namespace noxa::image_files
