// Opens any bytes as an image file and decodes every frame it offers at 16,
// 24 and 32 bits per pixel into buffers of the frame's size, as the viewer
// and the export do.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "viewer/decoders.h"
#include "viewer/frame_table.h"
#include "viewer/pixel_buffer.h"

namespace {

// Bytes of frame buffers one input may ask for in all. A 30-byte file can
// claim thousands of frames of 64 MiB each; past this budget the remaining
// frames are skipped so that every input runs in milliseconds.
constexpr std::int64_t kBudgetBytes = noxa::kMaxPixelBufferBytes;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto file = noxa::FileStream::FromBytes(std::vector<std::uint8_t>(data, data + size));
  const noxa::FrameSet set = noxa::ReadFrameSet(*file);
  std::int64_t budget = kBudgetBytes;
  for (int i = 0; i < noxa::FrameCountOf(set); ++i) {
    const noxa::FrameEntry frame = noxa::FrameOf(set, i);
    for (int depth : {16, 24, 32}) {
      const std::int64_t bytes = noxa::FrameBytes(frame.width, frame.height, noxa::BytesPerPixel(depth));
      if (bytes < 0 || bytes > noxa::kMaxPixelBufferBytes || bytes > budget) continue;
      budget -= bytes;
      std::vector<std::uint8_t> out(static_cast<std::size_t>(bytes));
      noxa::DecodeFrameOf(*file, set, frame, depth, out);
    }
  }
  return 0;
}
