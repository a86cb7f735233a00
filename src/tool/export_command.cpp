// noxatool export: every frame of every input as an image file, the inputs
// converted in parallel on all cores.

#include <cstdio>
#include <thread>

#include "format/palettes/palette_file.h"
#include "format/reading/open_container.h"
#include "qt_images/image_output.h"
#include "tool/commands.h"
#include "tool/container_export.h"
#include "tool/interruption.h"
#include "tool/progress_line.h"

namespace noxa::tool {
using qt_images::WriteWholeFile;
using qt_images::WrittenFile;

namespace {

// Each wrong argument is named on its own; returns false after reporting it.
bool ReadOptions(const CommandLine& line, ExportOptions& options, unsigned& workers) {
  QString output;
  if (!line.Read(kOutputRow, output)) return false;
  options.outputFolder = output.toStdString();
  const QString kind = line.Value(kFormatRow).toLower();
  // The value is compared after lowercasing, so "PNG" is accepted; any other value, an empty one
  // included, is refused.
  if (kind != "tga" && kind != "png") return line.Refuse("--format takes tga or png");
  options.kind = kind == "png" ? ImageKind::Png : ImageKind::Tga;
  if (!line.Read(kFramesRow, options.frames) || !line.Read(kNameWidthRow, options.nameWidth) ||
      !line.Read(kTransparentRow, options.transparent)) {
    return false;
  }
  options.overwrite = line.IsSet(kOverwriteRow);
  if (line.IsSet(kExportSourceRow)) {
    // --source fits a single input, so it is refused with zero or several positionals; a value
    // ending in a separator has an empty filename and is refused next.
    if (line.Positionals().size() != 1) return line.Refuse("--source takes one input file");
    options.source = line.Value(kExportSourceRow).toStdString();
    if (options.source.filename().empty()) return line.Refuse("--source takes a file's name");
  }
  if (options.transparent && options.kind != ImageKind::Png) {
    return line.Refuse("--transparent needs --format png: TGA files hold no alpha");
  }
  // The core count is the starting value for --jobs. hardware_concurrency may report 0, so the
  // default is at least 1.
  int jobs = int(std::max(1u, std::thread::hardware_concurrency()));
  if (!line.Read(kJobsRow, jobs)) return false;
  workers = unsigned(jobs);
  return true;
}

// One error for an output that cannot be a folder, before any work.
int PrepareOutputFolder(const std::filesystem::path& folder) {
  std::error_code error;
  // A path that exists but is a file is a usage error. A folder that cannot be made is a failure
  // of the run instead, with the system's message.
  if (std::filesystem::exists(folder, error) && !std::filesystem::is_directory(folder, error)) {
    ReportError(QString::fromStdString(folder.string()), "-o names something that is not a folder");
    return kExitUsage;
  }
  // Every missing parent is made as well; an existing folder leaves error clear, so the result is
  // kExitDone.
  std::filesystem::create_directories(folder, error);
  if (error) {
    ReportError(QString::fromStdString(folder.string()), QString::fromStdString(error.message()));
    return kExitSomeFailed;
  }
  return kExitDone;
}

// Sums over every input's ExportResult. errors also counts inputs that do not exist, and bytes is
// 64-bit because the sum over many files can pass an int.
struct Totals {
  int inputs = 0, frames = 0, files = 0, emptyAsTga = 0, errors = 0;
  std::uint64_t bytes = 0;
};

void PrintSummary(const Totals& totals) {
  // Each count drops its "s" only when it is exactly 1, e.g. "1 input file, 0 frames".
  std::printf("noxatool export: %d input file%s, %d frame%s, %d file%s written (%llu bytes), %d error%s", totals.inputs,
              totals.inputs == 1 ? "" : "s", totals.frames, totals.frames == 1 ? "" : "s", totals.files,
              totals.files == 1 ? "" : "s", static_cast<unsigned long long>(totals.bytes), totals.errors,
              totals.errors == 1 ? "" : "s");
  if (totals.emptyAsTga > 0) {
    std::printf("; %d frame%s with a side of 0 written as TGA, which PNG cannot hold", totals.emptyAsTga,
                totals.emptyAsTga == 1 ? "" : "s");
  }
  std::printf("\n");
}

std::vector<ExportResult> ExportWithProgress(const Discovery& found, const ExportOptions& options, unsigned workers,
                                             bool progressLines) {
  ExportProgress progress;
  // line is declared after progress, so it is destroyed first and never reads counters that are
  // gone. Its lambda reads the atomic counters that ExportContainers advances from its workers.
  ProgressLine line(progressLines, [&progress] {
    return "files " + std::to_string(progress.filesDone.load()) + "/" + std::to_string(progress.files.load()) + ", " +
           FramesText(progress.framesDone.load(), progress.frames.load());
  });
  return ExportContainers(found.files, options, workers, progress);
}

// Files of other bytes that export did not replace, each named, even with
// --quiet: the exit code alone would not say which.
void PrintLeftFiles(const std::vector<std::filesystem::path>& left) {
  if (left.empty()) return;
  std::printf(
      "noxatool export: %zu file%s left as %s (other bytes than export would write; --overwrite "
      "replaces them):\n",
      left.size(), left.size() == 1 ? "" : "s", left.size() == 1 ? "it was" : "they were");
  for (const std::filesystem::path& path : left) std::printf("  %s\n", path.c_str());
}

// --palette FILE: the one input's palette, and nothing else.
int WritePaletteAlone(const CommandLine& line) {
  const std::filesystem::path file = line.Value(kExportPaletteRow).toStdString();
  const std::optional<PaletteFileKind> kind = PaletteFileKindOf(file.extension().string());
  // The comma operator drops Refuse's result and returns kExitUsage. The checks run in order:
  // extension, one input, opening, VIDEO.
  if (!kind) return line.Refuse("--palette FILE must end in .gpl, .act or .pal"), kExitUsage;
  if (line.Positionals().size() != 1) return line.Refuse("--palette takes one input file"), kExitUsage;
  const QString input = line.Positionals().front();
  const OpenedContainer opened = OpenContainer(input.toStdString());
  if (!opened.file) return ReportError(input, QString::fromStdString(opened.FailureText())), kExitSomeFailed;
  // Only a set whose VIDEO is kVideo8 carries a palette; any other is refused.
  if (opened.set.video != kVideo8) {
    return ReportError(input, QString("has no palette: its VIDEO is %1, not 19").arg(opened.set.video)),
           kExitSomeFailed;
  }
  // The palette is named after the input's stem, e.g. "dir/hero.tgp" gives "hero".
  const std::string bytes =
      PaletteFileBytes(opened.set.palette, *kind, std::filesystem::path(input.toStdString()).stem().string());
  MakeFolderFor(file);
  const WrittenFile written = WriteWholeFile(file, bytes.data(), bytes.size());
  if (!written.error.empty()) {
    return ReportError(QString::fromStdString(file.string()), QString::fromStdString(written.error)), kExitSomeFailed;
  }
  // --quiet silences only this success line; errors still go through ReportError.
  if (!line.IsSet(kQuietRow)) std::printf("noxatool export: %s written (%zu bytes)\n", file.c_str(), bytes.size());
  return kExitDone;
}

}  // namespace

int RunExport(const CommandLine& line) {
  // --palette replaces the frame export entirely: none of the other options is read.
  if (line.IsSet(kExportPaletteRow)) return WritePaletteAlone(line);
  ExportOptions options;
  unsigned workers = 1;
  if (!ReadOptions(line, options, workers)) return kExitUsage;
  std::error_code ignored;
  // Recorded before PrepareOutputFolder makes the folder, so that a folder made by this run can be
  // removed when nothing was written into it.
  const bool folderMade = !std::filesystem::exists(options.outputFolder, ignored);
  if (const int exit = PrepareOutputFolder(options.outputFolder); exit != kExitDone) return exit;

  std::vector<std::filesystem::path> inputs;
  for (const QString& input : line.Positionals()) inputs.emplace_back(input.toStdString());
  const Discovery found = DiscoverInputs(inputs);
  Totals totals;
  // Missing inputs count as errors but do not stop the export of the inputs that were found.
  for (const std::string& missing : found.errors) {
    ReportError(QString::fromStdString(missing), "no such file or folder");
    ++totals.errors;
  }
  // Set before the export starts, so the workers see an interrupt through options.stop.
  CatchInterrupts();
  options.stop = &InterruptFlag();
  const std::vector<ExportResult> results = ExportWithProgress(found, options, workers, line.IsSet(kProgressRow));
  bool framesMissing = false;
  std::vector<std::filesystem::path> left;
  // results[i] is read as belonging to found.files[i], so each error is reported under that
  // input's path.
  for (std::size_t i = 0; i < results.size(); ++i) {
    left.insert(left.end(), results[i].leftAsTheyWere.begin(), results[i].leftAsTheyWere.end());
    for (const std::string& error : results[i].errors) {
      ReportError(QString::fromStdString(found.files[i].path.string()), QString::fromStdString(error));
      ++totals.errors;
    }
    framesMissing = framesMissing || results[i].framesMissing;
    totals.frames += results[i].framesWritten, totals.files += results[i].filesWritten;
    totals.bytes += results[i].bytesWritten, totals.emptyAsTga += results[i].emptyFramesAsTga;
  }
  totals.inputs = int(found.files.size());
  // A folder made for an export that wrote nothing is not left behind (a
  // folder that holds anything is not removed).
  if (folderMade && totals.files == 0) std::filesystem::remove(options.outputFolder, ignored);
  // An interrupted run returns before the summary and the list of left files, naming only the
  // frames written.
  if (Interrupted()) {
    const std::string written = "after " + std::to_string(totals.frames) + " frames; no file was left half-written";
    return ReportInterrupted("export", written.c_str());
  }
  if (!line.IsSet(kQuietRow)) {
    PrintSummary(totals);
    for (const std::filesystem::path& skipped : found.skipped) {
      std::printf("  skipped %s: not a TBF, TGP or TAF file\n", skipped.string().c_str());
    }
  }
  PrintLeftFiles(left);
  // Missing frames take precedence: the run returns kExitUsage even when errors or left files also
  // occurred.
  if (framesMissing) return kExitUsage;
  // Otherwise a single error or a single left file is enough for kExitSomeFailed.
  return totals.errors > 0 || !left.empty() ? kExitSomeFailed : kExitDone;
}

}  // namespace noxa::tool
