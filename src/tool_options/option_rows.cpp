#include "tool_options/option_rows.h"

#include <charconv>

namespace noxa::tool {

std::optional<int> ParseWholeNumber(std::string_view text, int lowest, int highest) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest) {
    return std::nullopt;
  }
  return value;
}

std::string WrongValueText(const OptionRow& row) {
  const std::string option = std::string("--") + row.name;
  switch (row.kind) {
    case OptionKind::Integer: {
      if (row.highest == INT_MAX) return option + " takes a whole number of " + std::to_string(row.lowest) + " or more";
      const std::string means = *row.lowestMeans ? std::string(" (") + row.lowestMeans + ")" : "";
      return option + " takes a whole number from " + std::to_string(row.lowest) + means + " to " +
             std::to_string(row.highest);
    }
    case OptionKind::FrameList: return option + " takes a list such as 0-9,12";
    case OptionKind::Colour: return option + " takes a colour such as #ff00ff, 255,0,255 or magenta";
    case OptionKind::Flag:
    case OptionKind::Text: break;
  }
  return "";
}

}  // namespace noxa::tool
