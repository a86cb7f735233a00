// Any bytes made into a thumbnail, as a file manager asks for one of every
// file it lists: either a picture that fits the box, or a refusal with a
// reason, never anything else. The first byte picks the box size, so small
// boxes (enlarging) and large ones (reducing) are both reached.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "format/previews/thumbnail.h"

namespace {

// A lower bound than the tool's keeps each input fast under the sanitizers;
// the paths are the same.
constexpr std::int64_t kFuzzMaxPixels = std::int64_t(1) << 20;

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int box = data[0] * 2 + 1;  // 1 to 511
  auto file = noxa::FileStream::FromBytes(std::vector<std::uint8_t>(data + 1, data + size));
  const noxa::ThumbnailResult result = noxa::MakeThumbnail(*file, box, kFuzzMaxPixels);
  if (!result.Made()) {
    Check(result.picture.bytes.empty());
    return 0;
  }
  const noxa::Picture& picture = result.picture;
  Check(picture.format == noxa::PixelFormat::Rgb24);
  Check(picture.width >= 1 && picture.height >= 1 && picture.width <= box && picture.height <= box);
  Check(picture.bytes.size() == std::size_t(picture.width) * std::size_t(picture.height) * 3);
  return 0;
}
