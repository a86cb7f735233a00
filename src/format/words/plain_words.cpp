/*
 * Turns format values and lists of numbers into the short words noxatool prints: names for colour
 * and coding from VIDEO and pakFlag, counted nouns, hexadecimal checksums, and runs of frame
 * numbers. FrameNumbersText sorts the frames and drops duplicates before handing them to
 * FrameOrderText, which adds "frame" or "frames" and lets NumberRuns join each rising run.
 */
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

std::string NumberRuns(std::span<const int> numbers) {
  std::string runs;
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (!runs.empty()) runs += ", ";
    runs += std::to_string(numbers[i]);
    if (j > i) runs += "-" + std::to_string(numbers[j]);
    i = j + 1;
  }
  return runs;
}

std::string Hex8(std::uint32_t value) {
  std::string text(8, '0');
  for (int i = 7; i >= 0; --i, value >>= 4) text[std::size_t(i)] = "0123456789abcdef"[value & 15];
  return text;
}

std::string FrameOrderText(std::span<const int> frames) {
  return (frames.size() == 1 ? "frame " : "frames ") + NumberRuns(frames);
}

std::string FrameNumbersText(std::span<const int> frames) {
  std::vector<int> sorted(frames.begin(), frames.end());
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  return FrameOrderText(sorted);
}

}  // namespace noxa
