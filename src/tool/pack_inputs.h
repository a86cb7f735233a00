#pragma once
// What pack reads: pictures named on the command line, a folder's list file
// (the frames and their order as export wrote them), a folder's pictures by
// number, or a sheet's JSON (the frames cut out of the sheet).

#include <QStringList>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tool/sheet_input.h"

namespace noxa::tool {

struct PackPicture {
  std::filesystem::path file;         // the picture, or the JSON that names a frame of a sheet
  std::optional<SheetFrame> onSheet;  // where the frame lies, for a sheet's frame
};

struct PackInputs {
  std::vector<PackPicture> pictures;  // in frame order
  // The file the first list file says its frames came from ("Resource:"),
  // exactly as written there; "" when no list was read.
  std::string resource;
  std::filesystem::path listPath;
  // Every list file read, the first one's included.
  std::vector<std::filesystem::path> lists;
  std::vector<std::string> notes;  // worth saying, not wrong (a count that differs from the names)
};

struct PackInputError {
  std::string file;
  std::string what;
};

// A folder's list is its own list.txt, or the list.txt beside it whose names
// all lead into it (the frame folder export writes next to its list). A
// list file can also be named itself. Every name in a list must exist. A
// name ending in .json is a sheet's map.
std::optional<PackInputs> ResolvePackInputs(const QStringList& inputs, PackInputError& error);

// The file the first list names as its source: its "Resource:" as written
// there, a relative one from the list's folder; when that is no file (the
// page's ZIP names the file alone, or the folders moved since the export),
// the file of that name beside the list's folder, if there is one. `beside`
// says which was taken. Empty when no list was read.
std::filesystem::path ResourcePath(const PackInputs& inputs, bool& beside);

}  // namespace noxa::tool
