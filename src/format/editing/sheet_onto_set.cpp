/*
 * Cuts each mapped frame's rectangle out of its sheet, then applies the replace, insert and delete
 * operations to the set inside one EditGroup, which is committed only when every operation has
 * applied. CutSheetRectangle copies rows byte for byte, so a cut keeps its sheet's format, palette
 * and clear entries. PutSheetOntoSet gathers every picture before the group is opened, so a
 * missing sheet or a bad rectangle stops with the set untouched. A refusal or a declined colour
 * choice returns before Commit is reached.
 */
#include "format/editing/sheet_onto_set.h"

#include <algorithm>
#include <vector>

#include "format/editing/edit_group.h"

namespace noxa {

std::optional<PictureIn> CutSheetRectangle(const PictureIn& sheet, const SheetMapFrame& frame, std::string& error) {
  const Picture& whole = sheet.picture;
  // Rejects empty or negative rectangles and any that reach past the right or bottom edge; for
  // example, x 60 with width 10 on a 64-wide picture fails because 70 > 64.
  if (frame.width <= 0 || frame.height <= 0 || frame.x < 0 || frame.y < 0 || frame.x + frame.width > whole.width ||
      frame.y + frame.height > whole.height) {
    error = "frame " + frame.name + " (" + std::to_string(frame.width) + " x " + std::to_string(frame.height) + " at " +
            std::to_string(frame.x) + "," + std::to_string(frame.y) + ") leaves the sheet's picture of " +
            std::to_string(whole.width) + " x " + std::to_string(whole.height);
    return std::nullopt;
  }
  PictureIn cut;
  cut.palette = sheet.palette;
  cut.clearEntries = sheet.clearEntries;
  cut.picture = {whole.format, std::int32_t(frame.width), std::int32_t(frame.height), {}};
  const std::size_t pixel = std::size_t(BytesPerPixelOf(whole.format));
  cut.picture.bytes.reserve(cut.picture.RowBytes() * std::size_t(frame.height));
  for (std::int32_t y = 0; y < cut.picture.height; ++y) {
    // Each row starts frame.x pixels in: at 2 bytes per pixel and x 5, the slice begins at byte 10
    // and spans one row of the cut.
    const auto row = whole.Row(std::int32_t(frame.y) + y).subspan(std::size_t(frame.x) * pixel, cut.picture.RowBytes());
    cut.picture.bytes.insert(cut.picture.bytes.end(), row.begin(), row.end());
  }
  return cut;
}

SheetOntoSetOutcome PutSheetOntoSet(EditedFrameSet& set, std::span<const SheetMapFrame> frames, const std::string& name,
                                    SheetOntoSet& how) {
  using Stop = SheetOntoSetOutcome::Stop;
  SheetOntoSetOutcome outcome;
  const auto stop = [&outcome](Stop why, std::size_t frame = 0) {
    outcome.stop = why;
    outcome.frame = frame;
    return outcome;
  };
  const int count = set.FrameCount();
  const int mapped = int(frames.size());
  // Differing counts need the caller's consent, and an unset takeCount counts as no.
  if (mapped != count && !(how.takeCount && how.takeCount(mapped, count))) return stop(Stop::Count);
  std::vector<PictureIn> pictures;
  pictures.reserve(frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // An unset sheetOf is treated like a sheet that could not be had.
    const PictureIn* sheet = how.sheetOf ? how.sheetOf(frames[i], i) : nullptr;
    if (sheet == nullptr) return stop(Stop::Picture, i);
    std::optional<PictureIn> cut = CutSheetRectangle(*sheet, frames[i], outcome.error);
    if (!cut) return stop(Stop::Rectangle, i);
    pictures.push_back(std::move(*cut));
  }
  // Each operation, asked again with the nearest colours when the caller
  // takes them; a refusal ends the group, which takes back all it made.
  const auto apply = [&](const std::function<EditResult(const ColourOptions&)>& operation) {
    EditResult result = operation(how.colours);
    // Retries at most once, and only when the refusal lists missing colours, nearest was not
    // already on and takeNearest is set; nearest is stored in `how`, so it holds for every later
    // operation too.
    if (!result.applied && !result.missing.empty() && !how.colours.nearest && how.takeNearest) {
      if (!how.takeNearest(result)) return stop(Stop::Declined), false;
      how.colours.nearest = true;
      result = operation(how.colours);
    }
    if (!result.applied) {
      outcome.refused = std::move(result);
      return stop(Stop::Refused), false;
    }
    if (how.applied) how.applied(result);
    return true;
  };
  EditGroup group(set, name);
  // Frames present in both the set and the map are replaced in order.
  for (int i = 0; i < std::min(count, mapped); ++i) {
    const PictureIn& picture = pictures[std::size_t(i)];
    if (!apply([&](const ColourOptions& colours) { return set.Replace(i, picture, colours); })) return outcome;
  }
  if (mapped > count) {
    // The pictures from index `count` on are the extra ones: with mapped 5 and count 3, pictures 3
    // and 4 are inserted at position 3.
    const std::span<const PictureIn> added(pictures.data() + count, std::size_t(mapped - count));
    if (!apply([&](const ColourOptions& colours) { return set.Insert(count, added, colours); })) return outcome;
  }
  if (mapped < count) {
    std::vector<int> past;
    // Frames from `mapped` to count - 1 go in a single Delete, which takes no colour options.
    for (int frame = mapped; frame < count; ++frame) past.push_back(frame);
    if (!apply([&](const ColourOptions&) { return set.Delete(past); })) return outcome;
  }
  // Reached only when every operation applied; `made` is whatever Commit reports.
  outcome.made = group.Commit();
  return outcome;
}

}  // namespace noxa
