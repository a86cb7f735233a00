#pragma once
// What the page's pack reads, from the files the user chose (a ZIP unpacked
// into its entries): the frames of a list file, as noxatool pack reads a
// folder exported with its list; the frames of sheets, as it reads their
// maps; or else the pictures by the numbers in their names, as it reads a
// folder of pictures.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "format/containers/container_writer.h"
#include "format/sheets/sheet_map_reader.h"
#include "format/tga/tga_reader.h"

namespace noxa::web {

struct PackSource {
  std::string name;  // as chosen, or a ZIP entry's path ("/" between folders)
  std::vector<std::uint8_t> bytes;
  // A picture read as soon as its file came, while the next files were
  // still being read (its bytes then let go): its pixels, or its 16-bit
  // frame coded at once, or else why it cannot be read or packed, said only
  // if the pack comes to it. Not read: read at the pack.
  bool read = false;
  std::optional<BgrImage> image;
  std::optional<EncodedFrame> frame;
  std::size_t nearest = 0;  // the frame's pixels changed to the nearest colour
  std::string unreadable;
};

// A frame to pack: a picture, or a rectangle of a sheet's picture.
struct PackItem {
  const PackSource* file = nullptr;  // the picture, or the sheet's picture
  const PackSource* map = nullptr;   // the sheet's JSON, for a frame of a sheet
  std::optional<SheetMapFrame> onSheet;
};

struct PackOrder {
  std::vector<PackItem> pictures;  // in frame order
  std::string resource;            // the list's "Resource:", "" without a list
  std::vector<std::string> notes;  // worth saying, not wrong
};

// The list file nearest the top (list.txt, in any folder) decides when
// there is one: each name in it must be among the sources, beside the
// list (or, for a list chosen without its folder, by the picture's own
// name). Without one, the sheets' maps (.json, by their names) give their
// frames; without those, every PNG and TGA picture is taken by its number.
// Nothing, with `error` a line naming what is wrong, otherwise.
std::optional<PackOrder> OrderPackSources(const std::vector<PackSource>& sources, std::string& error);

}  // namespace noxa::web
