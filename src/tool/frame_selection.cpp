/*
 * Parses a frame list such as "0-3,7" into inclusive ranges and answers whether a frame index lies
 * in any of them. A selection that holds no ranges contains every frame, but Parse never produces
 * one, since an empty text fails.
 */
#include "tool/frame_selection.h"

#include <charconv>

namespace noxa::tool {
namespace {

// The whole text must be digits: "3x" stops early and fails the end check, "" fails to parse, and
// a negative value such as "-1" parses but is refused.
std::optional<int> ParseNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace

// Each comma-separated item is a number or first-last. For example, "2-5,9" gives (2,5) and (9,9).
// "5-2" (last before first), "3-", "1,,2" and a trailing comma all return nullopt, because an
// empty piece fails ParseNumber.
std::optional<FrameSelection> FrameSelection::Parse(const std::string& text) {
  FrameSelection selection;
  std::string_view rest = text;
  while (true) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    const std::size_t dash = item.find('-');
    const auto first = ParseNumber(item.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : ParseNumber(item.substr(dash + 1));
    if (!first || !last || *last < *first) return std::nullopt;
    selection.ranges_.emplace_back(*first, *last);
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  return selection;
}

bool FrameSelection::Contains(int frame) const {
  if (ranges_.empty()) return true;
  for (const auto& [first, last] : ranges_) {
    if (frame >= first && frame <= last) return true;
  }
  return false;
}

}  // namespace noxa::tool
