#include "image_files/sheet_files.h"

namespace noxa::image_files {
namespace {

std::string PartName(const std::string& stem, const std::string& extension, std::size_t part, std::size_t parts) {
  return parts == 1 ? stem + extension : stem + "-" + std::to_string(part) + extension;
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

SheetFilesResult MakeSheetFiles(ContainerInfo& info, std::span<const int> frames, const std::vector<SheetPart>& parts,
                                const std::vector<SheetTag>& tags, const SheetFilesJob& job) {
  std::vector<SheetMap> maps;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string name = PartName(job.filesStem, job.extension, i, parts.size());
    std::optional<SheetPicture> sheet = DrawSheetPart(info, frames, parts[i], job.choices, tags, name, job.frameDrawn);
    if (!sheet) return {SheetFilesEnd::Failed, name, "not enough memory to draw the sheet"};
    if (sheet->stopped) return {SheetFilesEnd::Stopped};
    if (job.emptyFrame) {
      for (const std::string& line : sheet->emptyFrames) job.emptyFrame(line);
    }
    std::string json = SheetMapJson(sheet->map);
    EncodedSheet image = job.encode(sheet->picture);
    if (!image.error.empty() || image.bytes.empty()) {
      return {SheetFilesEnd::Failed, name, image.error.empty() ? "the encoder refused the sheet" : image.error};
    }
    if (!job.take({name, std::move(image.bytes)})) return {SheetFilesEnd::Refused};
    if (!job.take({PartName(job.filesStem, ".json", i, parts.size()), Bytes(json)})) return {SheetFilesEnd::Refused};
    maps.push_back(std::move(sheet->map));
  }
  if (parts.size() > 1 && !job.take({job.filesStem + ".json", Bytes(MultiAtlasJson(maps))})) {
    return {SheetFilesEnd::Refused};
  }
  return {};
}

}  // namespace noxa::image_files
