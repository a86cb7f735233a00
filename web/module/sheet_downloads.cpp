/*
 * Builds sprite sheet files for the frames a request picks. MakeSheetFiles checks the choices,
 * reads the animation tags and plans the parts from the chosen frames' sizes. It then hands
 * image_files::MakeSheetFiles a job whose callbacks encode each sheet, count progress and collect
 * the files. Any refusal returns an error with no files; the plan's warning and the empty-frame
 * lines ride along on success.
 */
#include "sheet_downloads.h"

#include <algorithm>
#include <filesystem>

#include "choice_words.h"
#include "format/pixels/pixel_buffer.h"
#include "image_files/png_writer.h"
#include "image_files/sheet_picture.h"
#include "image_files/webp_still.h"
#include "tool_options/sheet_plan.h"
#include "tool_options/sheet_tags.h"

namespace noxa::web {
namespace {

// Returns "" when the choices are usable, else a line naming the first bad one.
std::string CheckChoices(const SheetRequest& request) {
  if (!InRange(request.fps, tool::kFpsRow)) return RangeText("the frame rate", tool::kFpsRow);
  if (request.nameWidth != 0 && !InRange(request.nameWidth, tool::kNameWidthRow)) {
    return RangeText("the name width", tool::kNameWidthRow) + " (or 0 for the width that sorts)";
  }
  if (request.maxSize < 0) return "the largest sheet size cannot be negative (0 makes one sheet)";
  if (request.columns < 0) return tool::WrongValueText(tool::kColumnsRow, tool::Naming::Field);
  if (request.padding < 0) return tool::WrongValueText(tool::kPaddingRow, tool::Naming::Field);
  return "";
}

}  // namespace

SheetFiles MakeSheetFiles(ContainerInfo& info, const SheetRequest& request,
                          const std::function<void(int, int)>& progress, const std::function<void()>& working) {
  SheetFiles made;
  if (std::string error = CheckChoices(request); !error.empty()) return {{}, error};
  const std::string stem = std::filesystem::path(request.name).stem().string();
  // The frames on the sheet, not the file's, set the tags' range and the progress total.
  const int count = int(request.frames.size());
  std::vector<SheetTag> tags;
  if (std::string error = tool::ReadSheetTags(request.tags, stem, count, tags, "the animation "); !error.empty()) {
    return {{}, error};
  }
  std::vector<FrameEntry> rows;
  rows.reserve(info.frames.size());
  for (const FrameInfo& frame : info.frames) rows.push_back(frame.entry);
  tool::SheetPlan plan = tool::PlanSheet(tool::SheetSizesOf(rows, request.frames), request.columns, request.padding,
                                         request.maxSize, tool::Naming::Field);
  if (!plan.refused.empty()) return {{}, plan.refused};
  if (!plan.tooLarge.empty()) return {{}, plan.tooLarge};
  // The warning names the page's fields, as the window's Export dialog's does.
  made.warning = plan.warning;
  // Progress in frames' worth of the work, counted in tenths of a frame so
  // that the bar keeps the pace of the clock: drawing a frame is a tenth of
  // its share, encoding it into its sheet the rest (the WebP encoder says
  // how far it is; a PNG sheet counts once written). The sheets are encoded
  // one after another, in the order of their parts.
  constexpr long long kDrawTenths = 1, kEncodeTenths = 9;
  long long tenths = 0;
  std::size_t encodes = 0;
  const auto report = [&] { progress(int(tenths / (kDrawTenths + kEncodeTenths)), count); };
  // The frame time is 1000 / fps rounded to the nearest millisecond: 12 fps gives (166 + 1) / 2 =
  // 83.
  const image_files::SheetFilesJob job{
      .filesStem = stem,
      .extension = request.webp ? ".webp" : ".png",
      .encode = [&](const Picture& sheet) -> image_files::EncodedSheet {
        // This sheet's share is nine tenths for each frame in its part; encodes counts the sheets
        // so far, held at the last part. A part of 4 frames gets 36 tenths: from before = 44, 50
        // percent gives 62, reported as 6 frames.
        const long long before = tenths,
                        share = kEncodeTenths * plan.parts[std::min(encodes++, plan.parts.size() - 1)].count;
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (request.webp) {
          bytes = image_files::EncodeLosslessWebp(sheet, [&](int percent) {
            tenths = before + share * percent / 100;
            report();
          });
        } else {
          bytes = image_files::EncodePng(sheet, error, working);
        }
        // The full share is counted whatever the encoder last reported, and all at once for PNG,
        // which reports no percent.
        tenths = before + share;
        report();
        // Empty bytes are the encoders' only sign of failure here.
        if (bytes.empty() && request.webp) {
          return {.error = "the WebP encoder refused the sheet (WebP holds up to 16383 pixels on a side)"};
        }
        if (bytes.empty()) return {.error = "not enough memory to encode the sheet"};
        return {.bytes = std::move(bytes)};
      },
      .choices = {.stem = stem,
                  .layout = request.layout,
                  .frameMilliseconds = (2000 / request.fps + 1) / 2,
                  .nameWidth = request.nameWidth,
                  .transparent = request.transparent},
      .frameDrawn =
          [&] {
            tenths += kDrawTenths;
            report();
          },
      .emptyFrame = [&](const std::string& line) { made.emptyFrames.push_back(line); },
      .take =
          [&](NamedFile&& file) {
            // Every file is kept, in the order it is handed over.
            made.files.push_back(std::move(file));
            return true;
          }};
  const image_files::SheetFilesResult result = image_files::MakeSheetFiles(info, request.frames, plan.parts, tags, job);
  // On any other end the files made so far are dropped and only the error is returned.
  if (result.end != image_files::SheetFilesEnd::Done) return {{}, result.error};
  return made;
}

}  // namespace noxa::web
