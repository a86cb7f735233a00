#pragma once
// A sheet's JSON as pack reads it: the frames of its map
// (format/sheets/sheet_map_reader.h) cut out of the sheet's picture (or pictures,
// for a split sheet) in the sheet's order, so that a sheet edited in an
// image editor packs back into a container.

#include <QRgb>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "format/coding/picture_packer.h"
#include "format/editing/edited_frame_set.h"
#include "format/sheets/sheet_map_reader.h"
#include "format/tga/tga_reader.h"

namespace noxa::tool {

// Cuts frames out of their sheets, reading each sheet once while its frames
// follow one another.
class SheetCutter {
 public:
  // The frame as pack takes a picture (fully transparent pixels as
  // ReadPicture gives them); refused when the rectangle leaves the image.
  std::optional<PictureToPack> Cut(const SheetFrame& frame, std::optional<QRgb> transparent, std::string& error);

 private:
  std::filesystem::path path_;
  std::optional<BgrImage> image_;
};

}  // namespace noxa::tool
