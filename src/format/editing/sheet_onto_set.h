#pragma once
// A sheet's frames put onto an edited set, as noxatool edit --from-sheet,
// the window's Frames from Sheet and the page's sheet all put them: the
// map's frames, in its order, replace frames 0 onwards; where the counts
// differ and the caller agrees, frames past the set's are added and frames
// past the map's deleted. All of it is one change, or none of it: a frame
// refused leaves the set and its undo and redo lists as they were.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "format/coding/colour_taking.h"
#include "format/editing/edited_frame_set.h"
#include "format/sheets/sheet_map_reader.h"

namespace noxa {

// The frame's rectangle cut out of its sheet's picture, as the editing model
// takes a picture (an Index8 sheet's palette goes with it); nothing, with
// `error` saying so, when the rectangle leaves the picture.
std::optional<PictureIn> CutSheetRectangle(const PictureIn& sheet, const SheetMapFrame& frame, std::string& error);

// What the caller decides and hears while a sheet goes onto a set.
struct SheetOntoSet {
  ColourOptions colours;
  // The sheet's picture of the map's frame `index`, read once per sheet by
  // the caller; null when it cannot be had (the caller says why).
  std::function<const PictureIn*(const SheetMapFrame& frame, std::size_t index)> sheetOf;
  // The map has `mapped` frames and the set `count`: true lets the set take
  // the map's count. Unset: refused.
  std::function<bool(int mapped, int count)> takeCount;
  // Colours a paletted set lacks (the refusal lists them): true takes the
  // nearest entries for this change and every one after it. Unset: the
  // refusal stands.
  std::function<bool(const EditResult& refused)> takeNearest;
  // Each change that applied, in order (a replacement that left its frame
  // as it was too).
  std::function<void(const EditResult& result)> applied;
};

struct SheetOntoSetOutcome {
  enum class Stop {
    None,       // done: the changes are one change, named for the map
    Count,      // the counts differ and takeCount said no
    Picture,    // sheetOf gave no picture
    Rectangle,  // a rectangle leaves its picture: `error`
    Declined,   // takeNearest said no
    Refused,    // an operation refused: `refused`
  };
  Stop stop = Stop::None;
  std::size_t frame = 0;  // the map's frame at fault (Picture, Rectangle)
  std::string error;
  EditResult refused;
  bool made = false;  // the set changed (a change was kept for undo)
};

// The map's `frames` onto `set` as one change named `name` ("Frames from
// sheet.json"). Every rectangle is cut before the set is touched.
SheetOntoSetOutcome PutSheetOntoSet(EditedFrameSet& set, std::span<const SheetMapFrame> frames, const std::string& name,
                                    SheetOntoSet& how);

}  // namespace noxa
