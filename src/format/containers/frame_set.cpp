// The questions every reader of a frame set asks of it, whichever container
// it came from.

#include "format/containers/frame_set.h"

namespace noxa {

int FrameCountOf(const FrameSet& set) {
  if (set.container == ImageFormat::Tbf) return 1;
  return static_cast<int>(set.frameTable.size());
}

FrameEntry FrameOf(const FrameSet& set, int index) {
  if (set.container == ImageFormat::Tbf) {
    const FrameHeader& header = set.picture;
    return {header.pakFlag, header.width, header.height, 0, static_cast<std::int32_t>(kFrameHeaderSize)};
  }
  return set.frameTable.at(std::size_t(index));
}

void TakeFramesFollowedFromTheStart(FrameSet& set) {
  if (!set.cutRows.empty()) set.frameTable = set.cutRows;
}

}  // namespace noxa
