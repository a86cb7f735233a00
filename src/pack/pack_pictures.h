#pragma once
// Pictures as pack takes them, whatever read them (noxatool through Qt, the
// page through libpng): the frame's colours, an indexed picture's own
// indices, and a colour for fully transparent pixels, which the game's
// frames cannot hold.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "format/coding/picture_packer.h"
#include "format/editing/edited_frame_set.h"
#include "format/sheets/sheet_map_reader.h"
#include "format/tga/tga_reader.h"

namespace noxa::pack {

// A colour as 0xRRGGBB (the top byte is not read, so a QRgb serves).
using RgbColour = std::uint32_t;

// The picture to pack from a picture file's pixels. Fully transparent
// pixels take `transparent`; without it the picture is refused (`error`
// says how many there are and how to choose their colour), so a cut-out
// background never turns into some colour unasked. Partly transparent
// pixels (an edge drawn smooth) keep their colour, opaque, and are counted
// (PictureToPack::partlyClear) for a line that says so. Refused too past
// the largest frame.
std::optional<PictureToPack> FramePicture(BgrImage image, std::optional<RgbColour> transparent, std::string& error);

// The picture in `bytes` as pack reads it: TGA through our reader (by
// `isTga`, the file's extension, as TGA has no signature), PNG and WebP
// through the picture reader without Qt.
std::optional<BgrImage> ReadPackImage(std::span<const std::uint8_t> bytes, bool isTga, std::string& error);

// The frame `frame` of a sheet, cut out of the sheet's picture `sheet` (read
// from the file `sheetName`) as pack takes a picture; refused when the
// rectangle leaves the picture.
std::optional<PictureToPack> CutSheetPicture(const BgrImage& sheet, const SheetMapFrame& frame,
                                             const std::string& sheetName, std::optional<RgbColour> transparent,
                                             std::string& error);

}  // namespace noxa::pack
