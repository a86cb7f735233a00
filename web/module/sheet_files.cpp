/*
 * Draws a file's frames, every one in file order, onto one or more sprite sheets and returns each
 * sheet's image and JSON map. The frames are split into parts by their sizes and maxSize. Each
 * part is drawn with DrawSheetPart, encoded as WebP or PNG and followed by its map, and several
 * parts add a multi-atlas map at the end. Progress counts frames as they are drawn; encoding adds
 * none.
 */
#include "sheet_files.h"

#include <algorithm>
#include <filesystem>
#include <numeric>

#include "image_files/sheet_picture.h"
#include "image_files/webp_still.h"
#include "format/pixel_buffer.h"
#include "choice_words.h"
#include "png_file.h"
#include "tool_options/sheet_tags.h"

namespace noxa::web {
namespace {

// Returns "" when frame rate, name width and largest size are usable, else a line naming the bad
// one.
std::string CheckChoices(const SheetRequest& request) {
  if (!InRange(request.fps, tool::kFpsRow)) return RangeText("the frame rate", tool::kFpsRow);
  if (request.nameWidth != 0 && !InRange(request.nameWidth, tool::kNameWidthRow)) {
    return RangeText("the name width", tool::kNameWidthRow) + " (or 0 for the width that sorts)";
  }
  if (request.maxSize < 0) return "the largest sheet size cannot be negative (0 makes one sheet)";
  return "";
}

// <stem>.png itself for one sheet; <stem>-0.png, <stem>-1.png, ... for several.
std::string PartName(const std::string& stem, const char* extension, std::size_t part, std::size_t parts) {
  // For stem "hero": "hero.png" with one part; part 1 of 3 is "hero-1.png".
  return parts == 1 ? stem + extension : stem + "-" + std::to_string(part) + extension;
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

SheetFiles MakeSheetFiles(ContainerInfo& info, const SheetRequest& request,
                          const std::function<void(int, int)>& progress, const std::function<void()>& working) {
  SheetFiles made;
  if (std::string error = CheckChoices(request); !error.empty()) return {{}, error};
  const std::string stem = std::filesystem::path(request.name).stem().string();
  // Frame indices 0 to count - 1, so the tags' range is the whole file.
  const int count = int(info.frames.size());
  std::vector<int> frames(info.frames.size());
  std::iota(frames.begin(), frames.end(), 0);
  std::vector<SheetTag> tags;
  if (std::string error = tool::ReadSheetTags(request.tags, stem, count, tags, "the animation "); !error.empty()) {
    return {{}, error};
  }

  std::vector<FrameSize> sizes;
  for (const FrameInfo& frame : info.frames) {
    // Negative sides count as 0.
    sizes.push_back({std::max<int>(0, frame.entry.width), std::max<int>(0, frame.entry.height)});
  }
  // No parts means a frame does not fit within maxSize.
  const std::optional<std::vector<SheetPart>> parts = SplitSheet(sizes, 0, 0, request.maxSize);
  if (!parts) {
    return {{}, "a frame is larger than the largest sheet size, " + std::to_string(request.maxSize) + " pixels"};
  }
  for (const SheetPart& part : *parts) {
    // Each part's whole grid is checked before anything is drawn.
    if (!FrameSizeAllowed(part.grid.Width(), part.grid.Height())) {
      return {{}, "the sheet would be too large; give a largest sheet size to split it"};
    }
  }
  const image_files::SheetChoices choices{.stem = stem,
                                     .layout = request.layout,
                                     .frameMilliseconds = (2000 / request.fps + 1) / 2,
                                     .nameWidth = request.nameWidth,
                                     .transparent = request.transparent};
  const char* extension = request.webp ? ".webp" : ".png";
  std::vector<SheetMap> maps;
  int drawn = 0;
  // drawn runs from 1 to count across all parts.
  const auto frameDrawn = [&] { progress(++drawn, count); };
  for (std::size_t i = 0; i < parts->size(); ++i) {
    const std::string name = PartName(stem, extension, i, parts->size());
    std::optional<image_files::SheetPicture> sheet =
        image_files::DrawSheetPart(info, frames, (*parts)[i], choices, tags, name, frameDrawn);
    if (!sheet) return {{}, "not enough memory to draw the sheet"};
    // An empty result is the only sign of failure from either encoder.
    std::vector<std::uint8_t> image =
        request.webp ? image_files::EncodeLosslessWebp(sheet->picture, working) : RgbaPng(sheet->picture, working);
    if (image.empty()) {
      return {{}, request.webp ? "the WebP encoder refused the sheet (WebP holds up to 16383 pixels on a side)"
                               : "not enough memory to encode the sheet"};
    }
    // Each sheet is followed by its own map: hero-0.png, hero-0.json, hero-1.png, and so on.
    made.files.push_back({name, std::move(image)});
    made.emptyFrames.insert(made.emptyFrames.end(), sheet->emptyFrames.begin(), sheet->emptyFrames.end());
    made.files.push_back({PartName(stem, ".json", i, parts->size()), Bytes(SheetMapJson(sheet->map))});
    maps.push_back(std::move(sheet->map));
  }
  // Only with several parts does <stem>.json list them all, written last.
  if (parts->size() > 1) made.files.push_back({stem + ".json", Bytes(MultiAtlasJson(maps))});
  return made;
}

}  // namespace noxa::web
