#pragma once
// A sprite sheet drawn: the frames of a container in a grid of equal cells,
// each at its cell's top left, transparent around them, and the map that
// says where each lies. The tool and the page draw their sheets here.

#include <atomic>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "format/pixels/picture.h"
#include "format/sheets/sheet_map.h"
#include "format/sheets/sheet_split.h"
#include "format/words/container_info.h"

namespace noxa::image_files {

struct SheetChoices {
  std::string stem;  // the file's name without its extension: the frames are named "<stem>/<index>"
  SheetMapLayout layout = SheetMapLayout::Noxa;
  int frameMilliseconds = 0;
  int nameWidth = 0;                      // 0: SortingNameWidth of the file's frame count
  std::optional<TrueColour> transparent;  // pixels of this colour (SameStoredColour) clear
  // Set from outside (an interrupt): no further frame is drawn. May be null.
  const std::atomic<bool>* stop = nullptr;
};

struct SheetPicture {
  Picture picture;  // Rgba32, at least 1 x 1
  SheetMap map;
  // A line for each frame with pixels that could not be decoded and is left
  // empty on the sheet: "frame N: left empty: " and why.
  std::vector<std::string> emptyFrames;
  bool stopped = false;  // stopped before its last frame: picture and map unfinished
};

// The sheet of `part`, one of SplitSheet's parts for the frames `frames`
// (indices into info.frames, in their places' order), whose size passed
// FrameSizeAllowed; `tags` by places on the whole sheet, `imageName` the
// name the map gives its picture. `frameDrawn` after each frame, and
// choices.stop looked at before each. A clear pixel is drawn as 0, 0, 0, 0,
// as drawing over transparency leaves it. Nothing when memory is short.
std::optional<SheetPicture> DrawSheetPart(ContainerInfo& info, std::span<const int> frames, const SheetPart& part,
                                          const SheetChoices& choices, const std::vector<SheetTag>& tags,
                                          const std::string& imageName, const std::function<void()>& frameDrawn = {});

}  // namespace noxa::image_files
