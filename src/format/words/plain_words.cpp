#include "format/words/plain_words.h"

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

}  // namespace noxa
