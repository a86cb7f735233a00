/*
 * Turns frame numbers into text such as "frames 1, 4, 7-9". Consecutive rising numbers are joined
 * into ranges, either in the given order or after sorting and removing duplicates.
 */
#include "format/words/frame_numbers_text.h"

#include <algorithm>
#include <vector>

namespace noxa {

std::string FrameOrderText(std::span<const int> frames) {
  std::string runs;
  for (std::size_t i = 0; i < frames.size();) {
    std::size_t j = i;
    while (j + 1 < frames.size() && frames[j + 1] == frames[j] + 1) ++j;
    if (!runs.empty()) runs += ", ";
    runs += std::to_string(frames[i]);
    if (j > i) runs += "-" + std::to_string(frames[j]);
    i = j + 1;
  }
  // An empty list gives "frames " with nothing after it.
  return (frames.size() == 1 ? "frame " : "frames ") + runs;
}

std::string FrameNumbersText(std::span<const int> frames) {
  std::vector<int> sorted(frames.begin(), frames.end());
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  return FrameOrderText(sorted);
}

}  // namespace noxa
