#pragma once
// Exporting the frames of one container as the viewer's Save all does:
// <output>/<relative folder>/<file name>/list.txt, and each frame as
// <file name without extension>/0<index> in that folder; beside the list,
// the record of where its frames came from (format/lists/export_record.h).

#include <QRgb>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "qt_images/image_output.h"
#include "system_files/free_space.h"
#include "tool/input_discovery.h"
#include "tool_options/frame_selection.h"

namespace noxa::tool {

struct ExportOptions {
  std::filesystem::path outputFolder;
  ImageKind kind = ImageKind::Tga;
  FrameSelection frames;
  int nameWidth = 0;                        // 0: the viewer's names, "0" and the index
  std::optional<QRgb> transparent;          // PNG only
  bool overwrite = false;                   // replace files of other bytes (see WriteWholeFile)
  const std::atomic<bool>* stop = nullptr;  // set from outside (an interrupt): no further frame is begun
  FreeSpace* disk = nullptr;                // asked before an input's first file is written; null: the real disks
  // The file the input stands for (--source), whose name the folder, the
  // frames, the list's Resource and the record take; empty: the input's own.
  std::filesystem::path source;
};

struct ExportResult {
  int framesWritten = 0;
  int filesWritten = 0;  // frames, the list file and its record
  std::uint64_t bytesWritten = 0;
  int emptyFramesAsTga = 0;    // frames with a side of 0 in a PNG export
  bool framesMissing = false;  // --frames named frames the file does not have (a usage error); the others are written
  bool interrupted = false;    // stopped before its last frame; no list was written
  bool diskFull = false;       // a full disk stopped it; the list names the frames written before
  std::vector<std::string> errors;  // each names what is wrong; the file is named by the caller
  // Files of other bytes left as they were (without --overwrite). A frame's
  // file left so is still named in the list: it is that frame's picture.
  std::vector<std::filesystem::path> leftAsTheyWere;
};

// How far an export has got, for a progress display.
struct ExportProgress {
  std::atomic<int> files{0};
  std::atomic<int> filesDone{0};
  std::atomic<int> frames{0};  // the frames to write of the inputs begun so far
  std::atomic<int> framesDone{0};
};

// Writes nothing outside options.outputFolder. The list is written after the
// frames and names exactly the frame files written, its count included, so
// a list on disk always tells the truth about its folder; its record follows
// it, under the same rule. `progress` counts the input's frames once they
// are known and then each frame written.
ExportResult ExportContainer(const InputFile& input, const ExportOptions& options, ExportProgress& progress);

// Exports every input on `workers` threads, each taking the next input until
// none is left; the results are in the order of the inputs.
std::vector<ExportResult> ExportContainers(const std::vector<InputFile>& inputs, const ExportOptions& options,
                                           unsigned workers, ExportProgress& progress);

}  // namespace noxa::tool
