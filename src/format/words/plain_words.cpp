#include "format/words/plain_words.h"

#include <algorithm>
#include <vector>
#include "format/containers/frame_table.h"

namespace noxa {

const char* ColourWords(int video) {
  if (video == kVideo16) return "16-bit colour";
  if (video == kVideo8) return "8-bit palette";
  return "no decoder";
}

const char* CodingWords(int video, int pakFlag) {
  return video == kVideo8 || pakFlag != 0 ? "run-length coded" : "raw";
}

std::string Counted(long long count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many.empty() ? one + "s" : many);
}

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
  return (frames.size() == 1 ? "frame " : "frames ") + runs;
}

std::string FrameNumbersText(std::span<const int> frames) {
  std::vector<int> sorted(frames.begin(), frames.end());
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  return FrameOrderText(sorted);
}

}  // namespace noxa
