// noxatool export: every frame of every input as an image file, the inputs
// converted in parallel on all cores.

#include <unistd.h>

#include <QCommandLineParser>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "tool/command_line.h"
#include "tool/commands.h"
#include "tool/container_export.h"
#include "tool/transparent_colour.h"

namespace noxa::tool {
namespace {

// Set by Ctrl+C or a termination request: the workers finish the frame in
// hand (so no file is left half-written) and begin no other. A second
// Ctrl+C ends the process at once.
std::atomic<bool> interrupted{false};

void OnInterrupt(int) { interrupted = true; }

void CatchInterrupts() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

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

struct Options {
  QCommandLineOption output{{"o", "output"}, "The folder to write into (made when missing).", "OUTDIR"};
  QCommandLineOption format{"format", "tga (default) or png (lossless, the same colours).", "FORMAT", "tga"};
  QCommandLineOption frames{"frames", "Frames to export, e.g. 0-9,12 (default: all); naming a frame a file "
                                      "does not have is an error.", "LIST"};
  QCommandLineOption nameWidth{"name-width", "Frame numbers padded with zeros to N digits (000.png, 001.png, "
                                             "..., 010.png), which sort by name; default: the viewer's names "
                                             "(00, 01, ..., 09, 010).", "N"};
  QCommandLineOption transparent = TransparentOption(
      "PNG only: pixels of COLOR (#ff00ff, 255,0,255 or a name such as magenta; compared as the game stores "
      "colours, at 5-6-5 precision) become fully transparent.");
  QCommandLineOption jobs{{"j", "jobs"}, "Inputs converted at once (default: one per core).", "N"};
  QCommandLineOption quiet{{"q", "quiet"}, "No summary line at the end."};
};

// A whole number from `low` to `high`, or nothing.
std::optional<int> Number(const QString& text, int low, int high) {
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok && value >= low && value <= high ? std::optional<int>(value) : std::nullopt;
}

// Each wrong argument is named on its own; returns false after reporting it.
bool ReadOptions(const QCommandLineParser& parser, const Options& o, ExportOptions& options, unsigned& workers) {
  const auto refuse = [](const char* what) { return ReportError("export", what), false; };
  if (!parser.isSet(o.output)) return refuse("-o OUTDIR is required");
  options.outputFolder = parser.value(o.output).toStdString();
  const QString kind = parser.value(o.format).toLower();
  if (kind != "tga" && kind != "png") return refuse("--format takes tga or png");
  options.kind = kind == "png" ? ImageKind::Png : ImageKind::Tga;
  if (parser.isSet(o.frames)) {
    const auto selection = FrameSelection::Parse(parser.value(o.frames).toStdString());
    if (!selection) return refuse("--frames takes a list such as 0-9,12");
    options.frames = *selection;
  }
  if (parser.isSet(o.nameWidth)) {
    const auto width = Number(parser.value(o.nameWidth), 1, 9);
    if (!width) return refuse("--name-width takes a whole number from 1 to 9");
    options.nameWidth = *width;
  }
  if (!ReadTransparentOption(parser, o.transparent, "export", options.transparent)) return false;
  if (options.transparent && options.kind != ImageKind::Png) {
    return refuse("--transparent needs --format png: TGA files hold no alpha");
  }
  workers = std::max(1u, std::thread::hardware_concurrency());
  if (parser.isSet(o.jobs)) {
    const auto jobs = Number(parser.value(o.jobs), 1, 1024);
    if (!jobs) return refuse("--jobs takes a whole number from 1 to 1024");
    workers = unsigned(*jobs);
  }
  return true;
}

// One error for an output that cannot be a folder, before any work.
int PrepareOutputFolder(const std::filesystem::path& folder) {
  std::error_code error;
  if (std::filesystem::exists(folder, error) && !std::filesystem::is_directory(folder, error)) {
    ReportError(QString::fromStdString(folder.string()), "-o names something that is not a folder");
    return kExitUsage;
  }
  std::filesystem::create_directories(folder, error);
  if (error) {
    ReportError(QString::fromStdString(folder.string()), QString::fromStdString(error.message()));
    return kExitSomeFailed;
  }
  return kExitOk;
}

struct Totals {
  int inputs = 0, frames = 0, files = 0, emptyAsTga = 0, errors = 0;
  std::uint64_t bytes = 0;
};

void PrintSummary(const Totals& totals) {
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

std::vector<ExportResult> ExportWithProgress(const Discovery& found, const ExportOptions& options, unsigned workers) {
  ExportProgress progress;
  std::atomic<bool> finished{false};
  std::jthread progressLine;
  if (isatty(STDERR_FILENO)) progressLine = std::jthread([&] { ShowProgress(progress, finished); });
  std::vector<ExportResult> results = ExportContainers(found.files, options, workers, progress);
  finished = true;
  return results;
}

}  // namespace

int RunExport(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Exports every frame of every input as a 24-bit TGA file (the bytes the viewer's Save all writes) with the "
      "same list file: OUTDIR/<file>/list.txt and OUTDIR/<file>/<name>/0<index>.tga. A folder is searched "
      "recursively for TBF, TGP and TAF files; each input keeps its place below the common folder of the "
      "inputs, so no two share an output folder. Each file is written under a temporary name and renamed when "
      "whole; the list file comes last and names exactly the frames written.");
  const Options o;
  parser.addOptions({o.output, o.format, o.frames, o.nameWidth, o.transparent, o.jobs, o.quiet});
  parser.addPositionalArgument("INPUT", "Files or folders.", "INPUT...");
  if (auto exit = ParseOrExit(parser, "export", arguments, 1)) return *exit;
  ExportOptions options;
  unsigned workers = 1;
  if (!ReadOptions(parser, o, options, workers)) return kExitUsage;
  if (const int exit = PrepareOutputFolder(options.outputFolder); exit != kExitOk) return exit;

  std::vector<std::filesystem::path> inputs;
  for (const QString& input : parser.positionalArguments()) inputs.emplace_back(input.toStdString());
  const Discovery found = DiscoverInputs(inputs);
  Totals totals;
  for (const std::string& missing : found.errors) {
    ReportError(QString::fromStdString(missing), "no such file or folder");
    ++totals.errors;
  }
  CatchInterrupts();
  options.stop = &interrupted;
  const std::vector<ExportResult> results = ExportWithProgress(found, options, workers);
  bool nonePicked = !results.empty();
  for (std::size_t i = 0; i < results.size(); ++i) {
    for (const std::string& error : results[i].errors) {
      ReportError(QString::fromStdString(found.files[i].path.string()), QString::fromStdString(error));
      ++totals.errors;
    }
    nonePicked = nonePicked && results[i].nonePicked;
    totals.frames += results[i].framesWritten, totals.files += results[i].filesWritten;
    totals.bytes += results[i].bytesWritten, totals.emptyAsTga += results[i].emptyFramesAsTga;
  }
  totals.inputs = int(found.files.size());
  if (interrupted) {
    std::fprintf(stderr, "noxatool export: interrupted after %d frames; no file was left half-written\n",
                 totals.frames);
    return 130;
  }
  if (!parser.isSet(o.quiet)) PrintSummary(totals);
  if (nonePicked) return kExitUsage;
  return totals.errors > 0 ? kExitSomeFailed : kExitOk;
}

}  // namespace noxa::tool
