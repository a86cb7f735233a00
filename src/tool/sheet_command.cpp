// noxatool sheet: the frames of a file on one sheet (or, past --max-size,
// several), in a grid of equal cells, with a JSON map beside each giving each
// frame's rectangle, its duration and the animations.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <thread>

#include "format/pixels/pixel_buffer.h"
#include "format/sheets/sheet_map.h"
#include "format/sheets/sheet_split.h"
#include "format/words/container_info.h"
#include "format/words/plain_words.h"
#include "image_files/png_writer.h"
#include "image_files/sheet_files.h"
#include "image_files/webp_still.h"
#include "qt_images/existing_picture.h"
#include "qt_images/image_output.h"
#include "qt_images/transparent_pixels.h"
#include "system_files/file_writer.h"
#include "tool/commands.h"
#include "tool/interruption.h"
#include "tool/progress_line.h"
#include "tool/sheet_input.h"
#include "tool_options/frame_selection.h"
#include "tool_options/sheet_plan.h"
#include "tool_options/sheet_tags.h"

namespace noxa::tool {
using qt_images::TrueColourOf;
using qt_images::WrittenFile;

namespace {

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
  encoded.bytes = image_files::EncodePng(picture, encoded.error);
  return encoded;
}

bool Written(const WrittenFile& written, const std::filesystem::path& path) {
  if (written.error.empty()) return true;
  ReportError(QString::fromStdString(path.string()), QString::fromStdString(written.error));
  return false;
}

enum class SheetsWritten { All, Failed, Interrupted };

// A file in the way: one of other bytes where a file of this run goes.
struct InTheWay {
  std::filesystem::path path;
  std::string why;
};

// A map in the way that names pictures, none of them one this run writes,
// belongs to another sheet (a PNG sheet beside the WebP sheet of one name):
// said so, since replacing it parts that sheet from its map.
std::string WhyInTheWay(const std::filesystem::path& path, const std::vector<std::filesystem::path>& pictures) {
  std::string generic = "left as it was: it holds other bytes than would be written (--overwrite replaces it)";
  if (path.extension() != ".json") return generic;
  std::string error;
  const std::optional<std::vector<SheetFrame>> frames = ReadSheetMap(path, error);
  if (!frames || frames->empty()) return generic;
  for (const SheetFrame& frame : *frames) {
    for (const std::filesystem::path& picture : pictures) {
      if (frame.image.filename() == picture.filename()) return generic;
    }
  }
  const std::string other = frames->front().image.filename().string();
  return "left as it was: it is the map of " + other + ", another sheet (--overwrite replaces it, leaving " + other +
         " without its map)";
}

// A run's files, each written whole under a temporary name beside its place
// as it is made, and put in their places only at the end, when every one is
// made and none is in the way: a sheet's picture and its map (and every part
// of a split sheet) are written together or not at all. A file of the very
// bytes already there (for a PNG, of the very pixels) is not written again.
class StagedFiles {
 public:
  explicit StagedFiles(bool overwrite) : overwrite_(overwrite) {}

  // Empty when staged, or when the same bytes stand there; else the error.
  std::string Stage(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    if (path.extension() != ".json") pictures_.push_back(path);
    if (!overwrite_) {
      switch (image_files::CompareExistingPicture(path, bytes)) {
        case ExistingFile::Same: return "";
        case ExistingFile::Different: inTheWay_.push_back({path, ""}); return "";
        case ExistingFile::None: break;
      }
    }
    return batch_.Add(path.string(), bytes).Why();
  }

  // The files of other bytes met, each with why it is in the way.
  std::vector<InTheWay> InTheWayOfThem() const {
    std::vector<InTheWay> found = inTheWay_;
    for (InTheWay& file : found) file.why = WhyInTheWay(file.path, pictures_);
    return found;
  }

  // Puts every staged file in its place; on a failure takes away again the
  // files this run made where nothing stood, and returns the file and why.
  std::optional<std::pair<std::string, std::string>> Commit() {
    std::vector<bool> stood;
    for (const std::string& path : batch_.Pending()) {
      std::error_code error;
      stood.push_back(std::filesystem::exists(path, error));
    }
    const WriteResult placed = batch_.Commit();
    if (placed.Written()) return std::nullopt;
    std::error_code ignored;
    for (std::size_t i = 0; i < batch_.Placed().size(); ++i) {
      if (!stood[i]) std::filesystem::remove(batch_.Placed()[i], ignored);
    }
    return std::pair{placed.written, placed.Why()};
  }

 private:
  bool overwrite_;
  WriteBatch batch_{nullptr, true};  // not yet committed: removed when the run ends
  std::vector<InTheWay> inTheWay_;
  std::vector<std::filesystem::path> pictures_;  // every picture of the run, for WhyInTheWay
};

// Each sheet, then its map (OUT itself for one sheet; OUT-0, OUT-1, ... for
// several), then the multi-atlas map of several, all staged and put in
// place together; errors and the files in the way are reported. An
// interrupt stops the drawing of the frames and leaves nothing; one that
// comes once the last frame is drawn is too late to stop anything.
SheetsWritten WriteSheets(ContainerInfo& info, const std::vector<int>& frames, const std::vector<SheetPart>& parts,
                          const SheetRequest& request, const std::vector<SheetTag>& tags,
                          std::atomic<int>& framesDone) {
  MakeFolderFor(request.output);
  StagedFiles staged(request.overwrite);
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
            return Written(WrittenFile{.error = staged.Stage(path, file.bytes)}, path);
          }};
  const image_files::SheetFilesResult result = image_files::MakeSheetFiles(info, frames, parts, tags, job);
  switch (result.end) {
    case image_files::SheetFilesEnd::Done: break;
    case image_files::SheetFilesEnd::Stopped: return SheetsWritten::Interrupted;
    case image_files::SheetFilesEnd::Refused: return SheetsWritten::Failed;
    case image_files::SheetFilesEnd::Failed:
      Written(WrittenFile{.error = result.error}, pathOf(result.file));
      return SheetsWritten::Failed;
  }
  const std::vector<InTheWay> inTheWay = staged.InTheWayOfThem();
  for (const InTheWay& file : inTheWay) {
    ReportError(QString::fromStdString(file.path.string()), QString::fromStdString(file.why));
  }
  if (!inTheWay.empty()) return SheetsWritten::Failed;
  if (const auto failed = staged.Commit()) {
    ReportError(QString::fromStdString(failed->first), QString::fromStdString(failed->second + "; no file written"));
    return SheetsWritten::Failed;
  }
  return SheetsWritten::All;
}

// The line sheet ends with, as every command that writes ends with its own.
std::string SummaryLine(const SheetRequest& request, std::size_t frames, const std::vector<SheetPart>& parts) {
  std::int64_t width = 0, height = 0;
  for (const SheetPart& part : parts) {
    width = std::max(width, part.grid.Width());
    height = std::max(height, part.grid.Height());
  }
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  std::filesystem::path map = request.output;
  map.replace_extension(".json");
  if (parts.size() == 1) {
    return request.output.string() + ": " + Counted((long long)frames, "frame") + " on one sheet of " + size +
           "; its map " + map.string();
  }
  const auto part = [&](std::size_t index) {
    return image_files::PartName(request.output.stem().string(), request.output.extension().string(), index,
                                 parts.size());
  };
  std::filesystem::path first = request.output;
  first.replace_filename(part(0));
  return first.string() + " to " + part(parts.size() - 1) + ": " + Counted((long long)frames, "frame") + " on " +
         std::to_string(parts.size()) + " sheets of at most " + size + ", each with its map; " + map.string() +
         " maps them all";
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

  std::vector<FrameEntry> rows;
  rows.reserve(info.frames.size());
  for (const FrameInfo& frame : info.frames) rows.push_back(frame.entry);
  const SheetPlan plan = PlanSheet(SheetSizesOf(rows, picked.frames), request.columns, request.padding, request.maxSize,
                                   Naming::CommandLine);
  if (!plan.refused.empty()) return line.Refuse(QString::fromStdString(plan.refused)), kExitUsage;
  if (!plan.tooLarge.empty()) return ReportError(request.file, QString::fromStdString(plan.tooLarge)), kExitSomeFailed;
  if (!plan.warning.empty()) ReportError(request.file, QString::fromStdString("warning: " + plan.warning));
  CatchInterrupts();
  std::atomic<int> framesDone{0};
  ProgressLine progress(request.progressLines,
                        [&] { return FramesText(framesDone.load(), int(picked.frames.size())); });
  const SheetsWritten written = WriteSheets(info, picked.frames, plan.parts, request, tags, framesDone);
  progress.Finish();
  if (written == SheetsWritten::Interrupted) return ReportInterrupted("sheet", "no sheet was left");
  if (written == SheetsWritten::Failed) return kExitSomeFailed;
  std::printf("%s\n", SummaryLine(request, picked.frames.size(), plan.parts).c_str());
  // The first problem says what is black.
  if (const std::vector<std::string> problems = ProblemLines(info); !problems.empty()) {
    ReportError(request.file,
                QString::fromStdString("damaged: " + problems.front() + "; the sheet shows what could be read"));
  }
  if (!picked.missing.empty()) return kExitUsage;
  return info.Damaged() ? kExitSomeFailed : kExitDone;
}

}  // namespace noxa::tool
