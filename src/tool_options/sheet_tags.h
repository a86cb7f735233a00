#pragma once
// The animations a sheet's map names: one of every frame, named after the
// file, and those asked for as NAME=FROM-TO (noxatool's --tag, the page's
// Tags field), by places on the sheet.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/sheets/sheet_map.h"

namespace noxa::tool {

// "walk=0-7" or "still=3"; nothing for text of another shape (no name, no
// "=", a range that runs backwards).
std::optional<SheetTag> ParseSheetTag(std::string_view text);

// The animation of all `count` places named `stem`, then each of `given`.
// An error line for the first tag of another shape or past the sheet's end,
// `named` (noxatool's "--tag ") put before the tag's text ("--tag walk=2-9
// goes past place 4, the sheet's last"); "" when all fit.
std::string ReadSheetTags(const std::vector<std::string>& given, const std::string& stem, int count,
                          std::vector<SheetTag>& tags, std::string_view named = "--tag ");

}  // namespace noxa::tool
