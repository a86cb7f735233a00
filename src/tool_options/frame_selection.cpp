/*
 * Reads --frames lists into inclusive ranges and picks from them the frames a file has, listing
 * the named frames it lacks as merged ranges. A selection with no ranges holds every frame.
 */
#include "tool_options/frame_selection.h"

#include <algorithm>
#include <cstdint>

#include "tool_options/option_rows.h"

namespace noxa::tool {
namespace {

// "31" for a range of one frame, "8-20" otherwise.
std::string RangeText(const std::pair<int, int>& range) {
  const std::string first = std::to_string(range.first);
  return range.first == range.second ? first : first + "-" + std::to_string(range.second);
}

}  // namespace

// "0-9,12" gives (0, 9) and (12, 12). Empty text, an empty item ("3,,5", "3,") or a backwards
// range ("5-3") gives nothing. Overlapping ranges are kept as given.
std::optional<FrameSelection> FrameSelection::Parse(const std::string& text) {
  FrameSelection selection;
  std::string_view rest = text;
  while (true) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    const std::size_t dash = item.find('-');
    const auto first = ParseWholeNumber(item.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : ParseWholeNumber(item.substr(dash + 1));
    if (!first || !last || *last < *first) return std::nullopt;
    selection.ranges_.emplace_back(*first, *last);
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  return selection;
}

bool FrameSelection::Contains(int frame) const {
  // A selection with no ranges (the default one) holds every frame.
  if (ranges_.empty()) return true;
  for (const auto& [first, last] : ranges_) {
    if (frame >= first && frame <= last) return true;
  }
  return false;
}

// Scanning the frames rather than the ranges lists each frame once, in order, however the ranges
// overlap.
FrameSelection::Picked FrameSelection::Pick(int frameCount) const {
  Picked picked;
  for (int i = 0; i < frameCount; ++i) {
    if (Contains(i)) picked.frames.push_back(i);
  }
  std::vector<std::pair<int, int>> missing;
  for (const auto& [first, last] : ranges_) {
    // The part of each range past the end. With 8 frames, "5-20,31" gives (8, 20) and (31, 31).
    // max(0, ...) keeps a negative count from starting a range below 0.
    if (last >= frameCount) missing.emplace_back(std::max(first, std::max(0, frameCount)), last);
  }
  std::sort(missing.begin(), missing.end());
  std::vector<std::pair<int, int>> merged;
  for (const auto& range : missing) {
    // Counted in 64 bits so that adding 1 to an end of INT_MAX cannot overflow. Touching or
    // overlapping ranges join: (8, 10) and (11, 12) become 8-12.
    if (!merged.empty() && std::int64_t(range.first) <= std::int64_t(merged.back().second) + 1) {
      merged.back().second = std::max(merged.back().second, range.second);
    } else {
      merged.push_back(range);
    }
  }
  for (const auto& range : merged) picked.missing += (picked.missing.empty() ? "" : ",") + RangeText(range);
  return picked;
}

std::string MissingFramesText(const std::string& missing, int frameCount, Naming naming) {
  // "frame" without an "s" for a file of 1.
  return NameOf(kFramesRow, naming) + " names " + missing + ", which the file does not have (it has " +
         std::to_string(frameCount) + " frame" + (frameCount == 1 ? "" : "s") + ")";
}

}  // namespace noxa::tool
