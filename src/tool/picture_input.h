#pragma once
// Pictures to pack: TGA files through our own reader, anything else (PNG
// first of all) through Qt's image readers.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "export/picture_packer.h"

namespace noxa::tool {

std::optional<Picture> ReadPicture(const std::filesystem::path& path, std::string& error);

// The pictures of a folder in frame order: by the number in their names
// (00.tga, 01.tga, ... 09.tga, 010.tga as the export writes them), then by name.
std::vector<std::filesystem::path> PicturesInFolder(const std::filesystem::path& folder);

}  // namespace noxa::tool
