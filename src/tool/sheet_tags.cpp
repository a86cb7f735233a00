/*
 * Turns --tag texts into the animations a sheet's map names, after a first animation of every
 * place on the sheet. Each text is parsed alone, then checked against the sheet's place count.
 */
#include "tool/sheet_tags.h"

#include "tool_options/option_rows.h"

namespace noxa::tool {

std::optional<SheetTag> ParseSheetTag(const QString& text) {
  // The last '=' splits, so a name may itself hold '='; -1 (none) or 0 (an empty name) is refused.
  const qsizetype equals = text.lastIndexOf('=');
  if (equals <= 0) return std::nullopt;
  const std::string range = text.mid(equals + 1).toStdString();
  const std::size_t dash = range.find('-');
  // With no dash the whole range is one number: "still=3" gives 3 to 3. "walk=0-7" splits at the
  // dash into 0 and 7; "a=" or "a=3-" has an empty side and is refused.
  const std::optional<int> from = ParseWholeNumber(range.substr(0, dash));
  const std::optional<int> to = dash == std::string::npos ? from : ParseWholeNumber(range.substr(dash + 1));
  if (!from || !to || *to < *from) return std::nullopt;
  return SheetTag{text.left(equals).toStdString(), *from, *to};
}

std::string ReadSheetTags(const QStringList& given, const std::string& stem, int count,
                          std::vector<SheetTag>& tags) {
  // Any earlier contents are dropped. A count of 0 gives the range 0 to -1.
  tags = {{stem, 0, count - 1}};
  for (const QString& text : given) {
    const std::optional<SheetTag> tag = ParseSheetTag(text);
    const std::string option = "--tag " + text.toStdString();
    // Returns at the first bad tag, leaving in `tags` the whole-sheet animation and the tags
    // before it.
    if (!tag) return option + ": give NAME=FROM-TO, places on the sheet such as walk=0-7";
    // Only the end is checked: the start is never negative and never past the end. With 5 places,
    // walk=2-9 is refused as going past place 4.
    if (tag->to >= count) {
      return option + " goes past place " + std::to_string(count - 1) + ", the sheet's last (places count from 0)";
    }
    tags.push_back(*tag);
  }
  return "";
}

}  // namespace noxa::tool
