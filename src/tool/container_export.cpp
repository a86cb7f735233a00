#include "tool/container_export.h"

#include <thread>

#include "export/frame_decode.h"
#include "export/frame_list.h"
#include "export/output_file.h"
#include "tool/frame_source.h"

namespace noxa::tool {
namespace {

std::string FirstProblem(const ContainerInfo& info) {
  if (!info.problems.empty()) return info.problems.front();
  for (std::size_t i = 0; i < info.frames.size(); ++i) {
    if (!info.frames[i].problems.empty()) return "frame " + std::to_string(i) + ": " + info.frames[i].problems.front();
  }
  return {};
}

void ExportFrames(ContainerInfo& info, const std::filesystem::path& folder, const std::string& name,
                  const ExportOptions& options, ExportResult& result, std::atomic<int>& framesDone) {
  const std::filesystem::path listPath = folder / "list.txt";
  const std::filesystem::path frameFolder = FrameFolder(listPath, name);
  std::error_code error;
  std::filesystem::create_directories(frameFolder, error);
  OutputFile list(listPath.string());
  list.Write(FrameListHeader(std::filesystem::absolute(info.path).string(), int(info.frames.size())));
  const char* extension = Extension(options.kind);
  for (std::size_t i = 0; i < info.frames.size(); ++i) {
    if (!options.frames.Contains(int(i))) continue;
    const FrameEntry& row = info.frames[i].entry;
    list.Write(FrameListLine(name, int(i), extension));
    const PixelBuffer pixels = DecodeFrameAt24(*info.file, info.set.video, info.set.palette,
                                               {row.width, row.height, row.pakFlag, row.dataOffset});
    if (!pixels) {
      result.errors.push_back("frame " + std::to_string(i) + ": its size cannot be exported");
    } else if (!WriteImage(options.kind, FramePath(frameFolder, int(i), extension), row.width, row.height,
                           pixels.get())) {
      result.errors.push_back("frame " + std::to_string(i) + ": cannot write " +
                              FramePath(frameFolder, int(i), extension).string());
    } else {
      ++result.framesWritten;
      ++framesDone;
    }
  }
  if (!list.Close()) result.errors.push_back("cannot write " + listPath.string());
}

}  // namespace

ExportResult ExportContainer(const InputFile& input, const ExportOptions& options, std::atomic<int>& framesDone) {
  ExportResult result;
  ContainerInfo info = InspectContainer(input.path.string());
  if (!info.file || info.set.container == ImageFormat::None) {
    result.errors.push_back(info.problems.front());
    return result;
  }
  // Damage is reported once; what can be read is exported all the same, as
  // the viewer shows it (black where the stream does not reach).
  if (info.Damaged()) result.errors.push_back("damaged: " + FirstProblem(info));

  const std::filesystem::path folder = options.outputFolder / input.relativeFolder / input.path.filename();
  const std::string name = input.path.stem().string();
  if (name.empty() || name == "." || name == ".." || !IsInside(folder / name, options.outputFolder)) {
    result.errors.push_back("its name would lead outside the output folder; skipped");
    return result;
  }
  ExportFrames(info, folder, name, options, result, framesDone);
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
        results[i] = ExportContainer(inputs[i], options, progress.framesDone);
        ++progress.filesDone;
      }
    });
  }
  threads.clear();  // joins
  return results;
}

}  // namespace noxa::tool
