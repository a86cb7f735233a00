/*
 * Gives each frame's start tick as index x ticksPerSecond / fps, rounded half up.
 */
#include "encoders/animation.h"

namespace noxa::tool {

std::int64_t FrameStart(int fps, int index, int ticksPerSecond) {
  if (fps <= 0) return 0;
  return (std::int64_t(index) * ticksPerSecond * 2 + fps) / (std::int64_t(fps) * 2);
}

}  // namespace noxa::tool
