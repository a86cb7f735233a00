// noxatool info: what each file holds, frame by frame, and what is wrong
// with it.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "tool/commands.h"
#include "format/container_info.h"
#include "tool/input_discovery.h"
#include "format/plain_words.h"

namespace noxa::tool {
namespace {

QJsonArray ProblemsJson(const std::vector<std::string>& problems) {
  QJsonArray array;
  for (const std::string& p : problems) array.append(QString::fromStdString(p));
  return array;
}

QJsonObject ContainerJson(const ContainerInfo& info) {
  QJsonObject object{{"file", QString::fromStdString(info.path)},
                     {"container", FormatName(info.set.container)},
                     {"problems", ProblemsJson(info.problems)},
                     {"damaged", info.Damaged()}};
  if (info.set.container == ImageFormat::None) return object;
  object["video"] = info.set.video;
  object["colour"] = ColourWords(info.set.video);
  object["frameCount"] = info.set.container == ImageFormat::Tbf ? 1 : info.set.numFrames;
  QJsonArray frames;
  for (std::size_t i = 0; i < info.frames.size(); ++i) {
    const FrameInfo& f = info.frames[i];
    frames.append(QJsonObject{{"index", int(i)},
                              {"pakFlag", f.entry.pakFlag},
                              {"coding", CodingWords(info.set.video, f.entry.pakFlag)},
                              {"width", f.entry.width},
                              {"height", f.entry.height},
                              {"offset", f.entry.dataOffset},
                              {"streamBytes", qint64(f.stream.bytesRead)},
                              {"streamOutsideFile", f.stream.streamOutsideFile},
                              {"streamEndedEarly", f.stream.endedEarly},
                              {"runCut", f.stream.runCut},
                              {"noDecoder", f.stream.noDecoder},
                              {"problems", ProblemsJson(f.problems)}});
  }
  object["frames"] = frames;
  return object;
}

void PrintText(const ContainerInfo& info) {
  const char* path = info.path.c_str();
  if (info.set.container == ImageFormat::None) {
    std::printf("%s: %s\n", path, info.problems.empty() ? "unknown" : info.problems.front().c_str());
    return;
  }
  std::printf("%s: %s, VIDEO %d (%s), %d frame%s\n", path, FormatName(info.set.container), info.set.video,
              ColourWords(info.set.video), int(info.frames.size()), info.frames.size() == 1 ? "" : "s");
  for (const std::string& p : info.problems) std::printf("  problem: %s\n", p.c_str());
  for (std::size_t i = 0; i < info.frames.size(); ++i) {
    const FrameInfo& f = info.frames[i];
    std::printf("  frame %zu: pakFlag %d (%s), %d x %d, stream at %d, %lld bytes\n", i, f.entry.pakFlag,
                CodingWords(info.set.video, f.entry.pakFlag), f.entry.width, f.entry.height, f.entry.dataOffset,
                static_cast<long long>(f.stream.bytesRead));
    for (const std::string& p : f.problems) std::printf("    problem: %s\n", p.c_str());
  }
}

}  // namespace

int RunInfo(const CommandLine& line) {
  const bool json = line.IsSet(kJsonRow);
  std::vector<std::filesystem::path> inputs;
  for (const QString& input : line.Positionals()) inputs.emplace_back(input.toStdString());
  const Discovery found = DiscoverInputs(inputs);
  int result = kExitDone;
  for (const std::string& missing : found.errors) {
    ReportError(QString::fromStdString(missing), "no such file or folder");
    result = kExitSomeFailed;
  }
  QJsonArray all;
  for (const InputFile& input : found.files) {
    const QString file = QString::fromStdString(input.path.string());
    const ContainerInfo info = InspectContainer(input.path.string());
    if (info.Damaged()) {
      result = kExitSomeFailed;
      const std::string first = !info.problems.empty() ? info.problems.front() : "damaged (see its frames)";
      ReportError(file, QString::fromStdString(first));
    }
    if (json) {
      all.append(ContainerJson(info));
    } else {
      PrintText(info);
    }
  }
  if (json) std::fputs(QJsonDocument(all).toJson(QJsonDocument::Indented).constData(), stdout);
  return result;
}

}  // namespace noxa::tool
