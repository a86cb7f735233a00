#pragma once
// A sheet's JSON as pack reads it: the frames cut out of the sheet's
// picture (or pictures, for a split sheet) in the sheet's order, so that a
// sheet edited in an image editor packs back into a container. Every layout
// `noxatool sheet` writes is read (format/sheet_map.h), and Phaser's
// multi-atlas of a split sheet.

#include <QRgb>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "format/editing/edited_frame_set.h"
#include "format/picture_packer.h"
#include "format/tga_reader.h"

namespace noxa::tool {

struct SheetFrame {
  std::filesystem::path map;    // the JSON that names the frame
  std::filesystem::path image;  // the picture it is cut from
  std::string name;             // as the map names it, for messages
  long long x = 0, y = 0, width = 0, height = 0;
};

// The frames of the map at `path`, each image beside the map unless the
// map gives a full path. The hash layout's "frames" object is taken by each
// frame's place on the sheet (top to bottom, then left to right), which is
// the order sheet lays frames out in; its keys' order is not kept by JSON
// readers.
std::optional<std::vector<SheetFrame>> ReadSheetMap(const std::filesystem::path& path, std::string& error);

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
