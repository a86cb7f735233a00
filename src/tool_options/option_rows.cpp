/*
 * Reads whole numbers for the options and builds their names and refusals from the rows, as the
 * command line or the window's fields show them.
 */
#include "tool_options/option_rows.h"

#include <charconv>

#include "tool_options/colour_words.h"

namespace noxa::tool {

std::optional<int> ParseWholeNumber(std::string_view text, int lowest, int highest) {
  // The leading digit refuses "-1", "+5" and " 5"; from_chars alone would take the minus sign.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Too large for an int, a trailing non-digit ("12a") or a value outside the range all give
  // nothing.
  if (error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest) {
    return std::nullopt;
  }
  return value;
}

// Splits the name at each dash and joins the words with spaces. Only the words "json" and "fps"
// become capitals, then the first letter is raised: "name-width" gives "Name width", and "fps"
// gives "FPS".
std::string FieldLabel(const OptionRow& row) {
  if (*row.label) return row.label;
  std::string label;
  std::string_view rest = row.name;
  while (!rest.empty()) {
    const std::size_t dash = rest.find('-');
    std::string word(rest.substr(0, dash));
    if (word == "json" || word == "fps") {
      for (char& c : word) c = char(c - 'a' + 'A');
    }
    label += (label.empty() ? "" : " ") + word;
    rest = dash == std::string_view::npos ? std::string_view() : rest.substr(dash + 1);
  }
  if (!label.empty() && label[0] >= 'a' && label[0] <= 'z') label[0] = char(label[0] - 'a' + 'A');
  return label;
}

std::string NameOf(const OptionRow& row, Naming naming) {
  return naming == Naming::Field ? FieldLabel(row) : std::string("--") + row.name;
}

std::string WrongValueText(const OptionRow& row, Naming naming) {
  const std::string option = NameOf(row, naming);
  switch (row.kind) {
    case OptionKind::Integer: {
      // A range with no top, such as --columns, gives "takes a whole number of 0 or more".
      if (row.highest == INT_MAX) return option + " takes a whole number of " + std::to_string(row.lowest) + " or more";
      // Said only where the lowest value has a meaning: "--loop takes a whole number from 0 (for
      // ever) to 65535".
      const std::string means = *row.lowestMeans ? std::string(" (") + row.lowestMeans + ")" : "";
      return option + " takes a whole number from " + std::to_string(row.lowest) + means + " to " +
             std::to_string(row.highest);
    }
    case OptionKind::FrameList: return option + " takes a list such as 0-9,12";
    case OptionKind::Colour: return option + " takes a colour such as " + kColourExamples;
    // A flag or any text is never refused by kind, so there is no message.
    case OptionKind::Flag:
    case OptionKind::Text: break;
  }
  return "";
}

}  // namespace noxa::tool
