#pragma once
// A file's frames as sprite sheets with their JSON maps, as
// `noxatool sheet FILE -o <stem>.png|.webp` writes them for the same
// choices: one sheet, or past `maxSize` several (<stem>-0.png, ...) and the
// multi-atlas map <stem>.json of them all.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "format/pixels/pixel_format.h"
#include "format/sheets/sheet_map.h"
#include "format/words/container_info.h"
#include "image_files/sheet_files.h"

namespace noxa::web {

struct SheetRequest {
  std::string name;  // the opened file's name: its stem names the sheet files and the frames
  SheetMapLayout layout = SheetMapLayout::Noxa;
  bool webp = false;  // the sheets in lossless WebP, else PNG
  int fps = 12;
  std::vector<std::string> tags;  // the animations asked for, NAME=FROM-TO by places on the sheet
  int maxSize = 0;                // 0: one sheet
  int columns = 0;                // cells a row; 0: a square grid
  int padding = 0;                // pixels around and between cells
  std::vector<int> frames;        // the frames on the sheet, in its order
  int nameWidth = 0;              // 0: the width that sorts the frames' names
  std::optional<TrueColour> transparent;
};

using image_files::NamedFile;

// The files in the order noxatool writes them; `error` (and no files) when
// the choices cannot make a sheet, in words that name the choice.
struct SheetFiles {
  std::vector<NamedFile> files;
  std::string error;
  // A line for each frame left empty, in noxatool's words of its warning.
  std::vector<std::string> emptyFrames = {};
  // A sheet past the side many graphics cards load, in noxatool's words;
  // "" for none.
  std::string warning = {};
};
// `progress(done, frames)` as the work goes on, `done` in frames' worth of
// it (drawn and encoded) and rising to `frames`; `working` now and then while
// a PNG sheet is encoded.
SheetFiles MakeSheetFiles(ContainerInfo& info, const SheetRequest& request,
                          const std::function<void(int, int)>& progress, const std::function<void()>& working);

}  // namespace noxa::web
