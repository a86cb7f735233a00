// noxatool sheet: the frames of a file on one sheet (or, past --max-size,
// several), in a grid of equal cells, with a JSON map beside each giving each
// frame's rectangle, its duration and the animations.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "format/container_info.h"
#include "format/pixel_buffer.h"
#include "format/sheet_map.h"
#include "format/sheet_split.h"
#include "image_files/sheet_files.h"
#include "image_files/webp_still.h"
#include "qt_images/image_output.h"
#include "qt_images/transparent_pixels.h"
#include "tool/commands.h"
#include "tool/interruption.h"
#include "tool/progress_line.h"
#include "tool_options/frame_selection.h"
#include "tool_options/sheet_tags.h"

namespace noxa::tool {
using qt_images::QImageOf;
using qt_images::TrueColourOf;
using qt_images::WriteWholeFile;
using qt_images::WrittenFile;

namespace {

// Graphics cards and engines commonly refuse textures larger than this on a
// side, so a larger sheet gets a warning.
constexpr int kWarnedSheetSide = 4096;

// The sizes of the frames to lay out, a negative side taking no pixels.
std::vector<FrameSize> SizesOf(const ContainerInfo& info, const std::vector<int>& frames) {
  std::vector<FrameSize> sizes;
  for (int index : frames) {
    const FrameEntry& row = info.frames[std::size_t(index)].entry;
    sizes.push_back({std::max<int>(0, row.width), std::max<int>(0, row.height)});
  }
  return sizes;
}

struct SheetRequest {
  QString file;
  std::string stem;  // FILE's name without its extension: the frames' names and the animation of them all
  std::filesystem::path output;
  bool webp = false;
  int columns = 0, padding = 0;
  FrameSelection frames;
  SheetMapLayout layout = SheetMapLayout::Noxa;
  int frameMilliseconds = 0;
  std::vector<std::string> tags;  // each --tag as given
  int nameWidth = 0;              // 0: SortingNameWidth
  int maxSize = 0;                // 0: one sheet
  int jobs = 1;
  std::optional<QRgb> transparent;
  bool overwrite = false;
  bool progressLines = false;
};

// Each wrong argument is named on its own; returns false after reporting it.
bool ReadOptions(const CommandLine& line, SheetRequest& request) {
  if (line.Positionals().size() != 1) return line.Refuse("takes one FILE");
  request.file = line.Positionals().front();
  request.stem = std::filesystem::path(request.file.toStdString()).stem().string();
  QString output;
  if (!line.Read(kOutputRow, output)) return false;
  request.output = output.toStdString();
  const QString extension = QString::fromStdString(request.output.extension().string()).toLower();
  if (extension != ".png" && extension != ".webp") return line.Refuse("-o OUT must end in .png or .webp");
  request.webp = extension == ".webp";
  int fps = 0;
  if (!line.Read(kColumnsRow, request.columns) || !line.Read(kPaddingRow, request.padding) ||
      !line.Read(kFramesRow, request.frames) || !line.Read(kFpsRow, fps) ||
      !line.Read(kNameWidthRow, request.nameWidth) || !line.Read(kMaxSizeRow, request.maxSize)) {
    return false;
  }
  request.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
  if (!line.Read(kJobsRow, request.jobs)) return false;
  request.frameMilliseconds = (2000 / fps + 1) / 2;
  const std::optional<SheetMapLayout> layout = SheetMapLayoutNamed(line.Value(kJsonFormatRow).toStdString());
  if (!layout) return line.Refuse("--json-format takes noxa, hash, array or aseprite");
  request.layout = *layout;
  for (const QString& tag : line.Values(kTagRow)) request.tags.push_back(tag.toStdString());
  request.overwrite = line.IsSet(kOverwriteRow);
  request.progressLines = line.IsSet(kProgressRow);
  return line.Read(kTransparentRow, request.transparent);
}

image_files::SheetChoices Choices(const SheetRequest& request) {
  return {.stem = request.stem,
          .layout = request.layout,
          .frameMilliseconds = request.frameMilliseconds,
          .nameWidth = request.nameWidth,
          .transparent = TrueColourOf(request.transparent),
          .stop = &InterruptFlag()};
}

image_files::EncodedSheet EncodeWebp(const Picture& picture) {
  std::vector<std::uint8_t> bytes = image_files::EncodeLosslessWebp(picture);
  if (bytes.empty()) return {.error = "the WebP encoder refused the sheet"};
  return {.bytes = std::move(bytes)};
}

image_files::EncodedSheet EncodePng(const Picture& picture) {
  image_files::EncodedSheet encoded;
  encoded.bytes = qt_images::EncodedImage(QImageOf(picture), "png", encoded.error);
  return encoded;
}

bool Written(const WrittenFile& written, const std::filesystem::path& path) {
  if (written.error.empty()) return true;
  ReportError(QString::fromStdString(path.string()), QString::fromStdString(written.error));
  return false;
}

enum class SheetsWritten { All, Failed, Interrupted };

// The files this run has made where nothing stood before: what an
// interrupted run takes away again, so that no part of an unfinished set of
// sheets is left looking finished. A file that stood there before keeps its
// bytes (the same bytes, or, with --overwrite, the new ones, whole).
class MadeFiles {
 public:
  WrittenFile Write(const std::filesystem::path& path, const std::function<WrittenFile()>& write) {
    std::error_code error;
    const bool stood = std::filesystem::exists(path, error);
    WrittenFile written = write();
    if (written.error.empty() && !stood) made_.push_back(path);
    return written;
  }
  void RemoveAll() {
    std::error_code error;
    for (const std::filesystem::path& path : made_) std::filesystem::remove(path, error);
  }

 private:
  std::vector<std::filesystem::path> made_;
};

// Each sheet, then its map, each written whole as it is made (OUT itself
// for one sheet; OUT-0, OUT-1, ... for several), then the multi-atlas map of
// several; errors are reported. An interrupt stops the drawing of the
// frames and takes away the sheets already made; one that comes once the
// last frame is drawn is too late to stop anything.
SheetsWritten WriteSheets(ContainerInfo& info, const std::vector<int>& frames, const std::vector<SheetPart>& parts,
                          const SheetRequest& request, const std::vector<SheetTag>& tags,
                          std::atomic<int>& framesDone) {
  MakeFolderFor(request.output);
  MadeFiles made;
  const auto pathOf = [&](const std::string& name) {
    std::filesystem::path path = request.output;
    return path.replace_filename(name);
  };
  const image_files::SheetFilesJob job{
      .filesStem = request.output.stem().string(),
      .extension = request.output.extension().string(),
      .encode = request.webp ? EncodeWebp : EncodePng,
      .choices = Choices(request),
      .jobs = request.jobs,
      .frameDrawn = [&] { ++framesDone; },
      .emptyFrame =
          [&](const std::string& line) { ReportError(request.file, QString::fromStdString("warning: " + line)); },
      .take =
          [&](image_files::NamedFile&& file) {
            const std::filesystem::path path = pathOf(file.name);
            return Written(
                made.Write(
                    path,
                    [&] { return WriteWholeFile(path, file.bytes.data(), file.bytes.size(), request.overwrite); }),
                path);
          }};
  const image_files::SheetFilesResult result = image_files::MakeSheetFiles(info, frames, parts, tags, job);
  switch (result.end) {
    case image_files::SheetFilesEnd::Done: return SheetsWritten::All;
    case image_files::SheetFilesEnd::Stopped: made.RemoveAll(); return SheetsWritten::Interrupted;
    case image_files::SheetFilesEnd::Refused: return SheetsWritten::Failed;
    case image_files::SheetFilesEnd::Failed: Written(WrittenFile{.error = result.error}, pathOf(result.file)); break;
  }
  return SheetsWritten::Failed;
}

}  // namespace

int RunSheet(const CommandLine& line) {
  SheetRequest request;
  if (!ReadOptions(line, request)) return kExitUsage;

  ContainerInfo info = ReadContainerInfo(request.file.toStdString());
  if (!info.file || info.set.container == ImageFormat::None) {
    ReportError(request.file, QString::fromStdString(info.problems.front()));
    return kExitSomeFailed;
  }
  const int frameCount = int(info.frames.size());
  const FrameSelection::Picked picked = request.frames.Pick(frameCount);
  if (!picked.missing.empty()) {
    ReportError(request.file, QString::fromStdString(MissingFramesText(picked.missing, frameCount)));
    if (picked.frames.empty()) return kExitUsage;
  }
  std::vector<SheetTag> tags;
  const std::string tagError = ReadSheetTags(request.tags, request.stem, int(picked.frames.size()), tags);
  if (!tagError.empty()) return line.Refuse(QString::fromStdString(tagError)), kExitUsage;

  const std::vector<FrameSize> sizes = SizesOf(info, picked.frames);
  const std::optional<std::vector<SheetPart>> parts =
      SplitSheet(sizes, request.columns, request.padding, request.maxSize);
  if (!parts) {
    line.Refuse(QString("a cell with its padding is larger than --max-size %1").arg(request.maxSize));
    return kExitUsage;
  }
  for (const SheetPart& part : *parts) {
    if (!FrameSizeAllowed(part.grid.Width(), part.grid.Height())) {
      ReportError(request.file, "the sheet would be too large; try --columns or --max-size");
      return kExitSomeFailed;
    }
  }
  const SheetGrid& first = parts->front().grid;
  if (parts->size() == 1 && std::max(first.Width(), first.Height()) > kWarnedSheetSide) {
    ReportError(request.file, QString("warning: the sheet is %1 x %2, more than %3 pixels on a side, which many "
                                      "graphics cards cannot load; --max-size %3 splits it")
                                  .arg(first.Width())
                                  .arg(first.Height())
                                  .arg(kWarnedSheetSide));
  }
  CatchInterrupts();
  std::atomic<int> framesDone{0};
  ProgressLine progress(request.progressLines,
                        [&] { return FramesText(framesDone.load(), int(picked.frames.size())); });
  const SheetsWritten written = WriteSheets(info, picked.frames, *parts, request, tags, framesDone);
  progress.Finish();
  if (written == SheetsWritten::Interrupted) return ReportInterrupted("sheet", "no sheet was left");
  if (written == SheetsWritten::Failed) return kExitSomeFailed;
  if (info.Damaged()) ReportError(request.file, "damaged; the sheet shows what could be read");
  if (!picked.missing.empty()) return kExitUsage;
  return info.Damaged() ? kExitSomeFailed : kExitDone;
}

}  // namespace noxa::tool
