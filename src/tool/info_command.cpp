// noxatool info: what each file holds, frame by frame, and what is wrong
// with it.

#include <cstdio>

#include "format/comparing/stable_text.h"
#include "format/words/container_info.h"
#include "format/words/container_json.h"
#include "format/words/json_writer.h"
#include "format/words/plain_words.h"
#include "tool/commands.h"
#include "tool/input_discovery.h"

namespace noxa::tool {
namespace {

void PrintText(const ContainerInfo& info) {
  const char* path = info.path.c_str();
  // An unrecognised file gets one line, its first problem or "unknown", and no frame list.
  if (info.set.container == ImageFormat::None) {
    std::printf("%s: %s\n", path, info.problems.empty() ? "unknown" : info.problems.front().c_str());
    return;
  }
  std::printf("%s: %s, VIDEO %d (%s), %d frame%s\n", path, FormatName(info.set.container), info.set.video,
              ColourWords(info.set.video), int(info.frames.size()), info.frames.size() == 1 ? "" : "s");
  for (const std::string& p : info.problems) std::printf("  problem: %s\n", p.c_str());
  for (std::size_t i = 0; i < info.frames.size(); ++i) {
    const FrameInfo& f = info.frames[i];
    // bytesRead is cast to long long to match %lld whatever its own type is.
    std::printf("  frame %zu: pakFlag %d (%s), %d x %d, stream at %d, %lld bytes\n", i, f.entry.pakFlag,
                CodingWords(info.set.video, f.entry.pakFlag), f.entry.width, f.entry.height, f.entry.dataOffset,
                static_cast<long long>(f.stream.bytesRead));
    for (const std::string& p : f.problems) std::printf("    problem: %s\n", p.c_str());
  }
}

// A stable text of each file for git's textconv: no path, no error but one
// for a file that cannot be read, so that git shows a damaged file as read.
int PrintTextconv(const CommandLine& line) {
  int result = kExitDone;
  for (const QString& input : line.Positionals()) {
    ContainerInfo info = ReadContainerInfo(input.toStdString());
    // Only a file that could not be opened is an error here. A damaged but readable file is
    // printed like any other, so git still shows its content.
    if (!info.file) {
      ReportError(input, QString::fromStdString(info.problems.empty() ? "cannot be read" : info.problems.front()));
      result = kExitSomeFailed;
      continue;
    }
    std::fputs(StableText(info).c_str(), stdout);
  }
  // An unreadable input does not stop the others, but it leaves the exit code at kExitSomeFailed.
  return result;
}

}  // namespace

int RunInfo(const CommandLine& line) {
  const bool json = line.IsSet(kJsonRow);
  // --textconv is checked first, and asking for JSON with it is a usage error, before any file is
  // read.
  if (line.IsSet(kTextconvRow)) {
    if (json) {
      line.Refuse("--textconv and --json cannot be given together");
      return kExitUsage;
    }
    return PrintTextconv(line);
  }
  std::vector<std::filesystem::path> inputs;
  for (const QString& input : line.Positionals()) inputs.emplace_back(input.toStdString());
  const Discovery found = DiscoverInputs(inputs);
  int result = kExitDone;
  for (const std::string& missing : found.errors) {
    ReportError(QString::fromStdString(missing), "no such file or folder");
    result = kExitSomeFailed;
  }
  // Every file goes into one array that is printed once after the loop, so several inputs still
  // give a single JSON document. Errors go to ReportError meanwhile.
  JsonWriter all(JsonLayout::QtIndented);
  all.BeginArray();
  for (const InputFile& input : found.files) {
    const QString file = QString::fromStdString(input.path.string());
    const ContainerInfo info = ReadContainerInfo(input.path.string());
    // A damaged file is reported once, by its first problem, and is still printed in full below.
    if (info.Damaged()) {
      result = kExitSomeFailed;
      const std::string first = !info.problems.empty() ? info.problems.front() : "damaged (see its frames)";
      ReportError(file, QString::fromStdString(first));
    }
    if (json) {
      WriteContainerJson(all, info);
    } else {
      PrintText(info);
    }
  }
  if (json) std::fputs(all.End().Text().c_str(), stdout);
  return result;
}

}  // namespace noxa::tool
