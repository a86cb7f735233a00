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
#include "format/unread_header_bytes.h"

namespace noxa::tool {
namespace {

QJsonArray ProblemsJson(const std::vector<std::string>& problems) {
  QJsonArray array;
  for (const std::string& p : problems) array.append(QString::fromStdString(p));
  return array;
}

// Runs of bytes no decoder reads, each where it lies and as hex digits.
QJsonArray UnreadJson(const std::vector<UnreadBytes>& runs) {
  QJsonArray array;
  for (const UnreadBytes& run : runs) {
    const QByteArray bytes(reinterpret_cast<const char*>(run.bytes.data()), qsizetype(run.bytes.size()));
    array.append(QJsonObject{{"fileOffset", qint64(run.fileOffset)},
                             {"headerOffset", run.headerOffset},
                             {"hex", QString::fromLatin1(bytes.toHex())}});
  }
  return array;
}

// The file header's unread bytes, and a VIDEO 16 TAF's palette, which its
// decoder never reads either.
std::vector<UnreadBytes> FileUnread(const ContainerInfo& info) {
  std::vector<UnreadBytes> runs = FileHeaderUnreadBytes(*info.file, info.set);
  if (info.set.container == ImageFormat::Taf && info.set.video != kVideo8 && info.file->Seek(kTafPaletteOffset)) {
    UnreadBytes palette{kTafPaletteOffset, int(kTafPaletteOffset), std::vector<std::uint8_t>(sizeof(Palette))};
    palette.bytes.resize(info.file->Read(palette.bytes.data(), palette.bytes.size()));
    if (!palette.bytes.empty()) runs.push_back(std::move(palette));
  }
  return runs;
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
  object["unreadBytes"] = UnreadJson(FileUnread(info));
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
                              {"unreadBytes", UnreadJson(FrameHeaderUnreadBytes(*info.file, info.set, int(i)))},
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
