#pragma once
// Exporting every frame of one container as the viewer's Save all does:
// <output>/<relative folder>/<file name>/list.txt, and each frame as
// <file name without extension>/0<index> in that folder.

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "tool/frame_selection.h"
#include "tool/image_output.h"
#include "tool/input_discovery.h"

namespace noxa::tool {

struct ExportOptions {
  std::filesystem::path outputFolder;
  ImageKind kind = ImageKind::Tga;
  FrameSelection frames;
};

struct ExportResult {
  int framesWritten = 0;
  std::vector<std::string> errors;  // each names what is wrong; the file is named by the caller
};

// Writes nothing outside options.outputFolder. `framesDone` counts frames as
// they are written, for a progress display.
ExportResult ExportContainer(const InputFile& input, const ExportOptions& options, std::atomic<int>& framesDone);

struct ExportProgress {
  std::atomic<int> files{0};
  std::atomic<int> filesDone{0};
  std::atomic<int> framesDone{0};
};

// Exports every input on `workers` threads, each taking the next input until
// none is left; the results are in the order of the inputs.
std::vector<ExportResult> ExportContainers(const std::vector<InputFile>& inputs, const ExportOptions& options,
                                           unsigned workers, ExportProgress& progress);

}  // namespace noxa::tool
