// Opens any bytes as an image file and decodes every frame it offers at 16,
// 24 and 32 bits per pixel into buffers of the frame's size, as the viewer
// and the export do; each frame again on the portable paths, which must
// write the same bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "viewer/decoders.h"
#include "viewer/frame_set.h"
#include "viewer/pixel_buffer.h"
#include "viewer/processor_paths.h"

namespace {

// What one input may spend on decoding, in bytes of frame buffers, each frame
// counted at least kFrameCost. A 30-byte file can claim 32767 frames of up to
// the frame limit (2^27 pixels) each; past this budget, far below that limit,
// further frames are skipped, so that every
// input runs in about a millisecond and the fuzzer spends its time on new
// inputs rather than on clearing memory.
constexpr std::int64_t kBudgetBytes = std::int64_t(4) << 20;
constexpr std::int64_t kFrameCost = 16 << 10;

// Stops the run when the portable paths decode `frame` otherwise than the
// processor's paths did into `wide`.
void CheckPortablePaths(noxa::FileStream& file, const noxa::FrameSet& set, const noxa::FrameEntry& frame,
                        int depth, const std::vector<std::uint8_t>& wide) {
  if (noxa::PortablePathsForced()) return;
  std::vector<std::uint8_t> portable(wide.size());
  noxa::ForcePortablePaths(true);
  noxa::DecodeFrameOf(file, set, frame, depth, portable);
  noxa::ForcePortablePaths(false);
  if (portable != wide) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto file = noxa::FileStream::FromBytes(std::vector<std::uint8_t>(data, data + size));
  const noxa::FrameSet set = noxa::ReadFrameSet(*file);
  std::int64_t budget = kBudgetBytes;
  for (int i = 0; i < noxa::FrameCountOf(set); ++i) {
    const noxa::FrameEntry frame = noxa::FrameOf(set, i);
    for (int depth : {16, 24, 32}) {
      const std::int64_t bytes = noxa::FrameBytes(frame.width, frame.height, noxa::BytesPerPixel(depth));
      const std::int64_t cost = bytes < kFrameCost ? kFrameCost : bytes;
      if (bytes < 0 || cost > budget) continue;
      budget -= cost;
      std::vector<std::uint8_t> out(static_cast<std::size_t>(bytes));
      noxa::DecodeFrameOf(*file, set, frame, depth, out);
      CheckPortablePaths(*file, set, frame, depth, out);
    }
  }
  return 0;
}
