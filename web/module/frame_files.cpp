/*
 * Builds the exported frame files. FramePng and FrameTga each make one frame, returning either
 * bytes or a line that starts with the frame number. FramesZip runs the requested frames through
 * them in order and adds each good file under "<top>/<stem>/". It then adds list.txt and the
 * export record for the frames that were added. Refused frames go into `skipped` instead of ending
 * the ZIP.
 */
#include "frame_files.h"

#include <filesystem>

#include "format/decoding/frame_decode.h"
#include "format/lists/export_record.h"
#include "format/lists/frame_list.h"
#include "format/pixels/pixel_buffer.h"
#include "format/tga/tga_header.h"
#include "format/words/problem_text.h"
#include "image_files/frame_png.h"
#include "zip_file.h"

namespace noxa::web {
namespace {

// noxatool's words for a frame it does not export.
std::string Unexportable(int index) {
  // Used wherever FrameSizeAllowed rejects a frame's width and height.
  return "frame " + std::to_string(index) + ": " + ExportRefusalWords(PictureRefusal::TooLarge);
}

}  // namespace

MadeFile FramePng(ContainerInfo& info, int index, std::optional<TrueColour> transparent,
                  const std::function<void()>& working) {
  // `index` must be a valid position in info.frames; it is not checked here.
  const FrameEntry& row = info.frames[std::size_t(index)].entry;
  if (!FrameSizeAllowed(row.width, row.height)) return {{}, Unexportable(index)};
  MadeFile png;
  png.bytes = image_files::FramePng(info, row, transparent, png.error, working);
  // The encoder's own error text gets the frame prefix, so skipped entries read alike.
  if (!png.error.empty()) png.error = "frame " + std::to_string(index) + ": " + png.error;
  return png;
}

MadeFile FrameTga(ContainerInfo& info, int index) {
  const FrameEntry& row = info.frames[std::size_t(index)].entry;
  if (!FrameSizeAllowed(row.width, row.height)) return {{}, Unexportable(index)};
  const TgaHeader header = MakeTgaHeader(row.width, row.height);
  MadeFile tga{{header.begin(), header.end()}, {}};
  // A frame with a side of 0 has no pixels to decode, so the file is just the header.
  if (row.width == 0 || row.height == 0) return tga;
  const DecodedPicture decoded = DecodePicture(*info.file, info.set, row, PixelFormat::Bgr24);
  if (!decoded) return {{}, "frame " + std::to_string(index) + ": " + ExportRefusalWords(decoded.refusal)};
  tga.bytes.insert(tga.bytes.end(), decoded.picture.bytes.begin(), decoded.picture.bytes.end());
  return tga;
}

ZippedFrames FramesZip(ContainerInfo& info, const FramesRequest& request, const std::function<void(int, int)>& progress,
                       const std::function<void()>& working) {
  const std::string& name = request.name;
  const std::string stem = std::filesystem::path(name).stem().string();
  ZippedFrames made;
  // A slash, or a stem of "." or "..", would put entries outside the top folder, so nothing is
  // made.
  if (stem.empty() || stem == "." || stem == ".." || name.find('/') != std::string::npos) {
    made.zip.error = "its name would lead outside the ZIP's folder";
    return made;
  }
  // The top folder is not the file's own name, so that the ZIP unpacks
  // beside the file it was made from: "ball.tgp" gives "ball-tgp/".
  const std::string kind = std::filesystem::path(name).extension().string();
  // "ball.tgp" has stem "ball" and extension ".tgp", giving "ball-tgp". "ball" and "ball." have no
  // usable extension and give "ball-frames".
  const std::string top = stem + (kind.size() > 1 ? "-" + kind.substr(1) : "-frames");
  ZipFile zip(request.dosTime);
  std::string lines;
  std::vector<int> listed;
  const int count = int(request.frames.size());
  for (int done = 0; done < count; ++done) {
    const int index = request.frames[std::size_t(done)];
    const FrameEntry& row = info.frames[std::size_t(index)].entry;
    // A zero-sided frame of allowed size is forced to TGA, because PNG cannot hold it. Oversized
    // frames are not "empty", so they reach the maker and are refused there.
    const bool empty = FrameSizeAllowed(row.width, row.height) && (row.width == 0 || row.height == 0);
    const bool tga = request.tga || empty;
    const char* extension = tga ? ".tga" : ".png";
    const MadeFile file = tga ? FrameTga(info, index) : FramePng(info, index, request.transparent, working);
    if (!file.error.empty()) {
      made.skipped.push_back(file.error);
    } else {
      // One file that would push the ZIP past its 4 GiB limit fails the whole export, discarding
      // the frames already added.
      if (!zip.Add(top + "/" + stem + "/" + FrameFileName(index, extension, request.nameWidth), file.bytes)) {
        made.zip.error = "the ZIP file would pass 4 GiB";
        return made;
      }
      lines += FrameListLine(stem, index, extension, request.nameWidth);
      listed.push_back(index);
    }
    // Progress counts every requested frame, skipped ones included, so it reaches count/count.
    progress(done + 1, count);
  }
  // The header counts only the frames actually added, not the ones requested.
  const std::string list = FrameListHeader(name, int(listed.size())) + lines;
  zip.Add(top + "/list.txt", {reinterpret_cast<const std::uint8_t*>(list.data()), list.size()});
  const std::string record = ExportRecordJson(MakeExportRecord(info, name, listed));
  zip.Add(top + "/" + ExportRecordPath("list.txt").string(),
          {reinterpret_cast<const std::uint8_t*>(record.data()), record.size()});
  // Finish is called once, after all entries, to produce the ZIP's bytes.
  made.zip.bytes = zip.Finish();
  return made;
}

}  // namespace noxa::web
