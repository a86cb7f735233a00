#pragma once
// The animations a sheet's map names: one of every frame, named after the
// file, and those of --tag NAME=FROM-TO, by places on the sheet.

#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "format/sheet_map.h"

namespace noxa::tool {

// "walk=0-7" or "still=3"; nothing for text of another shape (no name, no
// "=", a range that runs backwards).
std::optional<SheetTag> ParseSheetTag(const QString& text);

// The animation of all `count` places named `stem`, then each of `given`.
// An error line ("--tag walk=2-9 goes past place 4, the sheet's last") for
// the first tag of another shape or past the sheet's end; "" when all fit.
std::string ReadSheetTags(const QStringList& given, const std::string& stem, int count,
                          std::vector<SheetTag>& tags);

}  // namespace noxa::tool
