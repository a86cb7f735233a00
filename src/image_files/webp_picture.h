#pragma once
// What the WebP encoders share: a pixel as libwebp's ARGB pictures hold it,
// and the hook through which libwebp says it is still at work.

#include <webp/encode.h>

#include <cstdint>
#include <functional>

namespace noxa::image_files {

// One 32-bit word: alpha in its top byte, then red, green and blue.
constexpr std::uint32_t WebpArgb(const std::uint8_t* rgba) {
  return std::uint32_t(rgba[3]) << 24 | std::uint32_t(rgba[0]) << 16 | std::uint32_t(rgba[1]) << 8 | rgba[2];
}

// The picture's progress hook calls `working` (which may be empty); the
// encoding goes on whatever it does.
inline int CallWorking(int, const WebPPicture* picture) {
  const auto* working = static_cast<const std::function<void()>*>(picture->user_data);
  if (*working) (*working)();
  return 1;
}

inline void HookWorking(WebPPicture& picture, const std::function<void()>& working) {
  picture.progress_hook = CallWorking;
  picture.user_data = const_cast<std::function<void()>*>(&working);
}

}  // namespace noxa::image_files
