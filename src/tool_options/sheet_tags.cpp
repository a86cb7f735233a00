/*
 * Parses NAME=FROM-TO tags and collects them after one tag that covers the whole sheet.
 * ReadSheetTags resets the output list, then checks each given text with ParseSheetTag. It stops
 * at the first failure and returns that failure's error line.
 */
#include "tool_options/sheet_tags.h"

#include "tool_options/option_rows.h"

namespace noxa::tool {

std::optional<SheetTag> ParseSheetTag(std::string_view text) {
  // rfind takes the last '=', so a name may itself hold an '='. An empty name, with '=' at 0, is
  // refused.
  const std::size_t equals = text.rfind('=');
  if (equals == std::string_view::npos || equals == 0) return std::nullopt;
  const std::string_view range = text.substr(equals + 1);
  const std::size_t dash = range.find('-');
  const std::optional<int> from = ParseWholeNumber(range.substr(0, dash));
  // Without a dash the range is one place: "still=3" gives from 3 and to 3.
  const std::optional<int> to = dash == std::string_view::npos ? from : ParseWholeNumber(range.substr(dash + 1));
  if (!from || !to || *to < *from) return std::nullopt;
  return SheetTag{std::string(text.substr(0, equals)), *from, *to};
}

std::string ReadSheetTags(const std::vector<std::string>& given, const std::string& stem, int count,
                          std::vector<SheetTag>& tags, std::string_view named) {
  // tags is overwritten rather than appended to. Its first entry spans places 0 to count-1 under
  // stem.
  tags = {{stem, 0, count - 1}};
  for (const std::string& text : given) {
    const std::optional<SheetTag> tag = ParseSheetTag(text);
    const std::string option = std::string(named) + text;
    if (!tag) return option + ": give NAME=FROM-TO, places on the sheet such as walk=0-7";
    // Only the upper end is checked here, since the parse already refused to < from.
    if (tag->to >= count) {
      return option + " goes past place " + std::to_string(count - 1) + ", the sheet's last (places count from 0)";
    }
    tags.push_back(*tag);
  }
  // An empty string means every tag fit. After an error, tags still holds those accepted before
  // it.
  return "";
}

}  // namespace noxa::tool
