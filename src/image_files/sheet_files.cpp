#include "image_files/sheet_files.h"

#include <algorithm>
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <system_error>

namespace noxa::image_files {

std::string PartName(const std::string& stem, const std::string& extension, std::size_t part, std::size_t parts) {
  return parts == 1 ? stem + extension : stem + "-" + std::to_string(part) + extension;
}

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

struct DrawnSheet {
  std::string name, mapName, json;
  SheetMap map;
  std::future<EncodedSheet> image;
};

// The sheet's image made on a thread of its own when the job runs several,
// on the calling thread (when asked for) otherwise or when no thread can be
// started.
std::future<EncodedSheet> EncodeAside(const SheetFilesJob& job, Picture picture) {
  // Shared, so that a thread that could not be started leaves it whole.
  auto drawn = std::make_shared<const Picture>(std::move(picture));
  auto encode = [&encoder = job.encode, drawn] { return encoder(*drawn); };
  if (job.jobs > 1) {
    try {
      return std::async(std::launch::async, encode);
    } catch (const std::system_error&) {
      // encoded below, on this thread
    }
  }
  return std::async(std::launch::deferred, std::move(encode));
}

}  // namespace

SheetFilesResult MakeSheetFiles(ContainerInfo& info, std::span<const int> frames, const std::vector<SheetPart>& parts,
                                const std::vector<SheetTag>& tags, const SheetFilesJob& job) {
  // Sheets drawn and waiting for their image, oldest first. Their encodes
  // finish before the return, whichever way it comes: the futures wait.
  std::deque<DrawnSheet> waiting;
  std::vector<SheetMap> maps;
  const auto takeOldest = [&]() -> std::optional<SheetFilesResult> {
    DrawnSheet sheet = std::move(waiting.front());
    waiting.pop_front();
    EncodedSheet image = sheet.image.get();
    if (!image.error.empty() || image.bytes.empty()) {
      return SheetFilesResult{SheetFilesEnd::Failed, sheet.name,
                              image.error.empty() ? "the encoder refused the sheet" : image.error};
    }
    if (!job.take({sheet.name, std::move(image.bytes)}) || !job.take({sheet.mapName, Bytes(sheet.json)})) {
      return SheetFilesResult{SheetFilesEnd::Refused};
    }
    maps.push_back(std::move(sheet.map));
    return std::nullopt;
  };
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string name = PartName(job.filesStem, job.extension, i, parts.size());
    std::optional<SheetPicture> sheet = DrawSheetPart(info, frames, parts[i], job.choices, tags, name, job.frameDrawn);
    if (!sheet) return {SheetFilesEnd::Failed, name, "not enough memory to draw the sheet"};
    if (sheet->stopped) return {SheetFilesEnd::Stopped};
    if (job.emptyFrame) {
      for (const std::string& line : sheet->emptyFrames) job.emptyFrame(line);
    }
    if (waiting.size() >= std::size_t(std::max(1, job.jobs))) {
      if (std::optional<SheetFilesResult> end = takeOldest()) return *end;
    }
    std::string json = SheetMapJson(sheet->map);
    waiting.push_back({name, PartName(job.filesStem, ".json", i, parts.size()), std::move(json), std::move(sheet->map),
                       EncodeAside(job, std::move(sheet->picture))});
  }
  while (!waiting.empty()) {
    if (std::optional<SheetFilesResult> end = takeOldest()) return *end;
  }
  if (parts.size() > 1 && !job.take({job.filesStem + ".json", Bytes(MultiAtlasJson(maps))})) {
    return {SheetFilesEnd::Refused};
  }
  return {};
}

}  // namespace noxa::image_files
