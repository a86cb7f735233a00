#include "encoders/webp_still.h"

#include <webp/encode.h>

#include <cstring>

namespace noxa::tool {
namespace {

int CollectBytes(const std::uint8_t* data, std::size_t size, const WebPPicture* picture) {
  auto* bytes = static_cast<std::string*>(picture->custom_ptr);
  bytes->append(reinterpret_cast<const char*>(data), size);
  return 1;
}

}  // namespace

WrittenFile WriteLosslessWebp(const QImage& image, const std::filesystem::path& path, bool overwrite) {
  const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
  WebPConfig config;
  WebPPicture picture;
  if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) return {.error = "the WebP encoder could not start"};
  config.lossless = 1;
  // The simple lossless calls change the colour under fully transparent
  // pixels; a sheet read back (pack) must find every pixel as it was.
  config.exact = 1;
  picture.use_argb = 1;
  picture.width = pixels.width();
  picture.height = pixels.height();
  std::string bytes;
  picture.writer = CollectBytes;
  picture.custom_ptr = &bytes;
  bool encoded = WebPPictureAlloc(&picture) != 0;
  // ARGB32's pixels are the 32-bit words WebP's ARGB picture holds.
  for (int y = 0; encoded && y < picture.height; ++y) {
    std::memcpy(picture.argb + std::size_t(y) * std::size_t(picture.argb_stride), pixels.constScanLine(y),
                std::size_t(picture.width) * 4);
  }
  encoded = encoded && WebPEncode(&config, &picture);
  WebPPictureFree(&picture);
  if (!encoded) return {.error = "the WebP encoder refused the sheet"};
  return WriteWholeFile(path, bytes.data(), bytes.size(), overwrite);
}

}  // namespace noxa::tool
