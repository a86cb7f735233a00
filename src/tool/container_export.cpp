#include "tool/container_export.h"

#include <thread>

#include "format/decoding/frame_decode.h"
#include "format/lists/export_record.h"
#include "format/lists/frame_list.h"
#include "format/tga/export_size.h"
#include "format/words/container_info.h"
#include "format/words/problem_text.h"
#include "image_files/frame_png.h"
#include "qt_images/transparent_pixels.h"

namespace noxa::tool {
using qt_images::Extension;
using qt_images::WriteTgaImage;
using qt_images::WriteWholeFile;
using qt_images::WrittenFile;

namespace {

std::string FirstProblem(const ContainerInfo& info) {
  if (!info.problems.empty()) return info.problems.front();
  for (std::size_t i = 0; i < info.frames.size(); ++i) {
    if (!info.frames[i].problems.empty()) return "frame " + std::to_string(i) + ": " + info.frames[i].problems.front();
  }
  return {};
}

// PNG cannot hold a picture with a side of 0, and leaving the frame out
// would lose it when the folder is packed again; such a frame is written as
// the viewer writes it, an 18-byte TGA file, and the list names that file.
ImageKind KindFor(const FrameEntry& row, ImageKind asked) {
  return asked == ImageKind::Png && (row.width == 0 || row.height == 0) ? ImageKind::Tga : asked;
}

struct FrameTarget {
  const std::filesystem::path& folder;
  const std::string& name;
};

// Before anything is written for an input: whether its frames and list fit
// on the disk of its folder. When they do not, one error names both figures.
bool FitsOnDisk(const ContainerInfo& info, const std::vector<int>& frames, const std::filesystem::path& folder,
                const std::string& name, const std::string& resource, std::int64_t recordBytes,
                const ExportOptions& options, ExportResult& result) {
  std::vector<FrameEntry> rows;
  rows.reserve(frames.size());
  for (int index : frames) rows.push_back(info.frames[std::size_t(index)].entry);
  const int last = frames.empty() ? 0 : frames.back();
  const ListFileSize list{std::int64_t(FrameListHeader(resource, int(frames.size())).size()),
                          std::int64_t(FrameListLine(name, last, ".tga", options.nameWidth).size())};
  const std::int64_t needed = ExportBytes(rows, options.kind, list) + recordBytes;
  SystemFreeSpace disks;
  const std::optional<std::int64_t> free = (options.disk ? *options.disk : disks).FreeBytes(folder);
  if (!free || needed <= *free) return true;
  result.errors.push_back("needs " + std::to_string(needed) + " bytes on disk but " + folder.string() + " has " +
                          std::to_string(*free) + " bytes free; nothing written");
  return false;
}

// Writes one frame; its list line is added only when the file is whole.
void ExportOneFrame(ContainerInfo& info, int index, const FrameTarget& target, const ExportOptions& options,
                    ExportResult& result, std::string& listLines, WriteBatch& batch) {
  const FrameEntry& row = info.frames[std::size_t(index)].entry;
  const ImageKind kind = KindFor(row, options.kind);
  const char* extension = Extension(kind);
  // TGA keeps the viewer's widening, whose bytes are the file's words; PNG
  // is in true colour, and a paletted frame's PNG keeps the file's indices.
  const std::filesystem::path path = FramePath(target.folder, index, extension, options.nameWidth);
  WrittenFile written;
  if (kind == ImageKind::Tga) {
    const DecodedPicture tga = DecodePicture(*info.file, info.set, row, PixelFormat::Bgr24);
    if (!tga) {
      result.errors.push_back("frame " + std::to_string(index) + ": " + ExportRefusalWords(tga.refusal));
      return;
    }
    written = WriteTgaImage(path, tga.picture, options.overwrite, &batch);
  } else {
    std::string refusal;
    const std::vector<std::uint8_t> png =
        image_files::FramePng(info, row, qt_images::TrueColourOf(options.transparent), refusal);
    if (png.empty()) {
      result.errors.push_back("frame " + std::to_string(index) + ": " + refusal);
      return;
    }
    written = WriteWholeFile(path, png.data(), png.size(), options.overwrite, &batch);
  }
  if (written.leftAsItWas) {
    result.leftAsTheyWere.push_back(path);
    listLines += FrameListLine(target.name, index, extension, options.nameWidth);
    return;
  }
  if (written.diskFull) {
    result.diskFull = true;
    result.errors.push_back("the disk is full: cannot write " + path.string() + " (" + written.error + "); " +
                            std::to_string(result.framesWritten) + " frames written, the rest not tried");
    return;
  }
  if (!written.error.empty()) {
    result.errors.push_back("frame " + std::to_string(index) + ": cannot write " + path.string() + ": " +
                            written.error);
    return;
  }
  ++result.framesWritten, ++result.filesWritten;
  result.bytesWritten += written.bytes;
  if (kind != options.kind) ++result.emptyFramesAsTga;
  listLines += FrameListLine(target.name, index, extension, options.nameWidth);
}

// True when the file holds `text` afterwards (once the batch is committed).
bool WriteListFile(const std::filesystem::path& path, const std::string& text, bool overwrite, ExportResult& result,
                   WriteBatch& batch) {
  const WrittenFile written = WriteWholeFile(path, text.data(), text.size(), overwrite, &batch);
  if (written.leftAsItWas) {
    result.leftAsTheyWere.push_back(path);
    return false;
  }
  if (!written.error.empty() && result.diskFull) return false;  // the full disk is already reported
  if (!written.error.empty()) {
    result.errors.push_back("cannot write " + path.string() + ": " + written.error);
    return false;
  }
  ++result.filesWritten;
  result.bytesWritten += written.bytes;
  return true;
}

// The list, then the record of the frames it names, which speaks for that
// list only: none is written beside a list left as it was.
void WriteList(const std::filesystem::path& listPath, const std::string& text, ExportRecord record,
               const std::vector<int>& listed, bool overwrite, ExportResult& result, WriteBatch& batch) {
  if (!WriteListFile(listPath, text, overwrite, result, batch)) return;
  // The frames listed are some of the record's, in the same order.
  std::vector<ExportedFrame> kept;
  kept.reserve(listed.size());
  auto next = record.frames.begin();
  for (const int frame : listed) {
    while (next != record.frames.end() && next->frame != frame) ++next;
    if (next != record.frames.end()) kept.push_back(*next);
  }
  record.frames = std::move(kept);
  WriteListFile(ExportRecordPath(listPath), ExportRecordJson(record), overwrite, result, batch);
}

void ExportFrames(ContainerInfo& info, const std::filesystem::path& folder, const std::string& name,
                  const std::string& resource, const std::vector<int>& frames, ExportRecord record,
                  const ExportOptions& options, ExportResult& result, ExportProgress& progress) {
  const std::filesystem::path listPath = folder / "list.txt";
  const std::filesystem::path frameFolder = FrameFolder(listPath, name);
  std::error_code error;
  std::filesystem::create_directories(frameFolder, error);
  if (error) {
    result.errors.push_back("cannot make the folder " + frameFolder.string() + ": " + error.message());
    return;
  }
  // The frames and the list are synced once and put in place together; an
  // interrupt puts the frames already whole in place, without the list.
  WriteBatch batch(nullptr, true);
  const auto commit = [&] {
    const WriteResult placed = batch.Commit();
    if (!placed.Written()) result.errors.push_back("cannot write " + placed.written + ": " + placed.error);
  };
  std::string listLines;
  std::vector<int> listed;
  for (int index : frames) {
    if (options.stop && *options.stop) {
      result.interrupted = true;
      return commit();
    }
    if (result.diskFull) break;
    const int before = result.framesWritten;
    const std::size_t linesBefore = listLines.size();
    ExportOneFrame(info, index, {frameFolder, name}, options, result, listLines, batch);
    if (listLines.size() != linesBefore) listed.push_back(index);
    progress.framesDone += result.framesWritten - before;
  }
  WriteList(listPath, FrameListHeader(resource, int(listed.size())) + listLines, std::move(record), listed,
            options.overwrite, result, batch);
  commit();
}

}  // namespace

ExportResult ExportContainer(const InputFile& input, const ExportOptions& options, ExportProgress& progress) {
  ExportResult result;
  ContainerInfo info = ReadContainerInfo(input.path.string());
  if (!info.file || info.set.container == ImageFormat::None) {
    result.errors.push_back(info.problems.front());
    return result;
  }
  // Damage is reported once; what can be read is exported all the same, as
  // the viewer shows it (black where the stream does not reach).
  if (info.Damaged()) result.errors.push_back("damaged: " + FirstProblem(info));

  // The file the frames are named after: the input, or the file it is a copy of.
  const std::filesystem::path& named = options.source.empty() ? input.path : options.source;
  const std::filesystem::path folder = options.outputFolder / input.relativeFolder / named.filename();
  const std::string name = named.stem().string();
  const std::string resource = std::filesystem::absolute(named).string();
  if (name.empty() || name == "." || name == ".." || !IsInside(folder / name, options.outputFolder)) {
    result.errors.push_back("its name would lead outside the output folder; skipped");
    return result;
  }
  const int frameCount = int(info.frames.size());
  const FrameSelection::Picked picked = options.frames.Pick(frameCount);
  if (!picked.missing.empty()) {
    result.errors.push_back(MissingFramesText(picked.missing, frameCount));
    result.framesMissing = true;
    if (picked.frames.empty()) return result;
  }
  ExportRecord record = MakeExportRecord(info, named.filename().string(), picked.frames);
  const std::int64_t recordBytes = std::int64_t(ExportRecordJson(record).size());
  if (!FitsOnDisk(info, picked.frames, folder, name, resource, recordBytes, options, result)) return result;
  progress.frames += int(picked.frames.size());
  ExportFrames(info, folder, name, resource, picked.frames, std::move(record), options, result, progress);
  return result;
}

std::vector<ExportResult> ExportContainers(const std::vector<InputFile>& inputs, const ExportOptions& options,
                                           unsigned workers, ExportProgress& progress) {
  progress.files = int(inputs.size());
  std::vector<ExportResult> results(inputs.size());
  std::atomic<std::size_t> next{0};
  std::vector<std::jthread> threads;
  for (unsigned w = 0; w < std::max(1u, workers); ++w) {
    threads.emplace_back([&] {
      for (std::size_t i = next++; i < inputs.size(); i = next++) {
        if (options.stop && *options.stop) break;  // no folder is made for an input not begun
        results[i] = ExportContainer(inputs[i], options, progress);
        ++progress.filesDone;
      }
    });
  }
  threads.clear();  // joins
  return results;
}

}  // namespace noxa::tool
