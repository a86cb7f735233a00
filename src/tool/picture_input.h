#pragma once
// Pictures to pack: TGA files through our own reader, anything else (PNG
// first of all) through Qt's image readers.

#include <QRgb>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "format/picture_packer.h"

namespace noxa::tool {

// The game's pixels have no transparency: fully transparent pixels take
// `transparent`, and without it the picture is refused (`error` says how
// many there are), so a cut-out background never turns into some colour
// unasked.
std::optional<Picture> ReadPicture(const std::filesystem::path& path, std::optional<QRgb> transparent,
                                   std::string& error);

struct FolderPictures {
  std::vector<std::filesystem::path> files;
  std::string error;  // two pictures with one number, or one with none; files is then empty
};

// The PNG and TGA pictures of a folder in frame order, by the numbers in
// their names as OrderPicturesByNumber reads them.
FolderPictures PicturesInFolder(const std::filesystem::path& folder);

}  // namespace noxa::tool
