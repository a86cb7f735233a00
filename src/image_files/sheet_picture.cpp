/*
 * Draws one part of a sprite sheet into a zero-filled Rgba32 picture and builds that part's map
 * alongside it. DrawSheetPart sizes the picture from the part's grid, then takes each place in
 * turn: it decodes the frame, clears the chosen colour, asks PlaceOnSheet for the frame's cell and
 * copies the frame there through DrawAt. Every frame gets a cell in the map, even one that failed
 * to decode, and that one also gets a warning line. The stop flag is looked at before each frame.
 */
#include "image_files/sheet_picture.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "format/decoding/frame_decode.h"
#include "format/words/problem_text.h"

namespace noxa::image_files {
namespace {

// The frame's opaque pixels at (x, y); its clear ones leave the sheet
// transparent.
void DrawAt(Picture& sheet, const Picture& frame, int x, int y) {
  // Byte offsets are computed in size_t at four bytes a pixel, so a wide sheet's offsets are not
  // limited to int.
  const std::size_t sheetRow = std::size_t(sheet.width) * 4, frameRow = std::size_t(frame.width) * 4;
  for (std::int32_t row = 0; row < frame.height; ++row) {
    std::uint8_t* to = sheet.bytes.data() + std::size_t(y + row) * sheetRow + std::size_t(x) * 4;
    const std::uint8_t* from = frame.bytes.data() + std::size_t(row) * frameRow;
    for (std::int32_t column = 0; column < frame.width; ++column, to += 4, from += 4) {
      // Only pixels with nonzero alpha are copied, so a clear frame pixel leaves the sheet's
      // zeroed bytes and reads 0, 0, 0, 0 whatever colour the frame stored under it.
      if (from[3] != 0) std::memcpy(to, from, 4);
    }
  }
}

}  // namespace

std::optional<SheetPicture> DrawSheetPart(ContainerInfo& info, std::span<const int> frames, const SheetPart& part,
                                          const SheetChoices& choices, const std::vector<SheetTag>& tags,
                                          const std::string& imageName, const std::function<void()>& frameDrawn) {
  const SheetGrid& grid = part.grid;
  SheetPicture sheet;
  Picture& picture = sheet.picture;
  picture.format = PixelFormat::Rgba32;
  // An empty grid still gives a 1 x 1 picture, which keeps the at-least-1-x-1 rule of
  // SheetPicture.
  picture.width = std::int32_t(std::max<std::int64_t>(1, grid.Width()));
  picture.height = std::int32_t(std::max<std::int64_t>(1, grid.Height()));
  try {
    // Zero-filling makes every undrawn pixel transparent black; an allocation that fails returns
    // nothing instead of letting bad_alloc escape.
    picture.bytes.assign(std::size_t(picture.width) * std::size_t(picture.height) * 4, 0);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  sheet.map = {.layout = choices.layout,
               .imageName = imageName,
               .width = picture.width,
               .height = picture.height,
               .frameMilliseconds = choices.frameMilliseconds,
               .tags = TagsOnPart(tags, part.first, part.count),
               .cells = {}};
  const int nameWidth = choices.nameWidth > 0 ? choices.nameWidth : SortingNameWidth(int(info.frames.size()));
  for (int place = 0; place < part.count; ++place) {
    // A stopped sheet is returned as drawn so far, with the stopped flag set and the map holding
    // only the cells placed.
    if (choices.stop && *choices.stop) {
      sheet.stopped = true;
      return sheet;
    }
    // `place` counts from the part's start, so part.first offsets it into `frames`, and that entry
    // is the index into info.frames.
    const int index = frames[std::size_t(part.first + place)];
    const FrameEntry& entry = info.frames[std::size_t(index)].entry;
    DecodedPicture frame = DecodePicture(*info.file, info.set, entry, PixelFormat::Rgba32);
    if (!frame) {
      sheet.emptyFrames.push_back("frame " + std::to_string(index) + ": " + EmptyFrameWords(frame.refusal));
    }
    if (frame && choices.transparent) ClearColour(frame.picture, *choices.transparent);
    // Negative stored sizes are clamped to 0 before placing, so the cell always gets a size of at
    // least 0.
    const FrameSize size{std::max<int>(0, entry.width), std::max<int>(0, entry.height)};
    const SheetCell cell = PlaceOnSheet(grid, place, index, size, choices.stem, nameWidth);
    if (frame && !frame.picture.Empty()) DrawAt(picture, frame.picture, cell.x, cell.y);
    sheet.map.cells.push_back(cell);
    if (frameDrawn) frameDrawn();
  }
  return sheet;
}

}  // namespace noxa::image_files
