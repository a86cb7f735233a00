// noxatool export: every frame of every input as an image file, the inputs
// converted in parallel on all cores.

#include <unistd.h>

#include <QCommandLineParser>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "tool/command_line.h"
#include "tool/commands.h"
#include "tool/container_export.h"

namespace noxa::tool {
namespace {

// Rewrites one line on the terminal until `finished` is set.
void ShowProgress(const ExportProgress& progress, const std::atomic<bool>& finished) {
  while (!finished) {
    std::fprintf(stderr, "\rfiles %d/%d, frames %d", progress.filesDone.load(), progress.files.load(),
                 progress.framesDone.load());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::fprintf(stderr, "\rfiles %d/%d, frames %d\n", progress.filesDone.load(), progress.files.load(),
               progress.framesDone.load());
}

}  // namespace

int RunExport(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Exports every frame of every input as a 24-bit TGA file (the bytes the viewer's Save all writes) with the "
      "same list file: OUTDIR/<file>/list.txt and OUTDIR/<file>/<name>/0<index>.tga. A folder is searched "
      "recursively for TBF, TGP and TAF files and its structure is kept below OUTDIR.");
  const QCommandLineOption output({"o", "output"}, "The folder to write into (made when missing).", "OUTDIR");
  const QCommandLineOption format("format", "tga (default) or png (lossless, the same colours).", "FORMAT", "tga");
  const QCommandLineOption frames("frames", "Frames to export, e.g. 0-9,12 (default: all).", "LIST");
  const QCommandLineOption jobs({"j", "jobs"}, "Inputs converted at once (default: one per core).", "N");
  parser.addOptions({output, format, frames, jobs});
  parser.addPositionalArgument("INPUT", "Files or folders.", "INPUT...");
  if (auto exit = ParseOrExit(parser, "export", arguments, 1)) return *exit;

  ExportOptions options;
  if (!parser.isSet(output)) return ReportError("export", "-o OUTDIR is required"), kExitUsage;
  options.outputFolder = parser.value(output).toStdString();
  const QString kind = parser.value(format).toLower();
  if (kind != "tga" && kind != "png") return ReportError("export", "--format takes tga or png"), kExitUsage;
  options.kind = kind == "png" ? ImageKind::Png : ImageKind::Tga;
  if (parser.isSet(frames)) {
    const auto selection = FrameSelection::Parse(parser.value(frames).toStdString());
    if (!selection) return ReportError("export", "--frames takes a list such as 0-9,12"), kExitUsage;
    options.frames = *selection;
  }
  unsigned workers = std::max(1u, std::thread::hardware_concurrency());
  if (parser.isSet(jobs)) workers = std::max(1, parser.value(jobs).toInt());

  std::vector<std::filesystem::path> inputs;
  for (const QString& input : parser.positionalArguments()) inputs.emplace_back(input.toStdString());
  const Discovery found = DiscoverInputs(inputs);
  int result = kExitOk;
  for (const std::string& missing : found.errors) {
    ReportError(QString::fromStdString(missing), "no such file or folder");
    result = kExitSomeFailed;
  }

  ExportProgress progress;
  std::atomic<bool> finished{false};
  std::jthread progressLine;
  if (isatty(STDERR_FILENO)) progressLine = std::jthread([&] { ShowProgress(progress, finished); });
  const std::vector<ExportResult> results = ExportContainers(found.files, options, workers, progress);
  finished = true;
  if (progressLine.joinable()) progressLine.join();

  for (std::size_t i = 0; i < results.size(); ++i) {
    for (const std::string& error : results[i].errors) {
      ReportError(QString::fromStdString(found.files[i].path.string()), QString::fromStdString(error));
      result = kExitSomeFailed;
    }
  }
  return result;
}

}  // namespace noxa::tool
