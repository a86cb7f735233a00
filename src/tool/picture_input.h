#pragma once
// Pictures to pack: TGA files through our own reader, WebP through libwebp,
// anything else (PNG first of all) through Qt's image readers.

#include <QRgb>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "format/coding/picture_packer.h"
#include "format/tga/tga_reader.h"

namespace noxa::tool {

// The game's pixels have no transparency: fully transparent pixels take
// `transparent`, and without it the picture is refused (`error` says how
// many there are), so a cut-out background never turns into some colour
// unasked.
std::optional<PictureToPack> ReadPicture(const std::filesystem::path& path, std::optional<QRgb> transparent,
                                         std::string& error);

// The two steps of ReadPicture, for a picture that holds several frames (a
// sheet): the file as it is, alpha and all, then one frame's picture of it.
std::optional<BgrImage> ReadImageFile(const std::filesystem::path& path, std::string& error);
std::optional<PictureToPack> FramePicture(BgrImage image, std::optional<QRgb> transparent, std::string& error);

struct FolderPictures {
  std::vector<std::filesystem::path> files;
  std::string error;  // two pictures with one number, or one with none; files is then empty
};

// The PNG and TGA pictures of a folder in frame order, by the numbers in
// their names as OrderPicturesByNumber reads them.
FolderPictures PicturesInFolder(const std::filesystem::path& folder);

}  // namespace noxa::tool
