// noxatool diff: what differs between two frame sets. Its exit code says
// same or not, as diff's does: 0 the same, 1 they differ, 2 a usage error
// or an input that cannot be read.

#include <cstdio>

#include "format/comparing/difference_words.h"
#include "format/comparing/frame_set_difference.h"
#include "format/words/json_writer.h"
#include "tool/commands.h"

namespace noxa::tool {

namespace {
constexpr int kExitSame = 0;
constexpr int kExitDiffer = 1;
}  // namespace

int RunDiff(const CommandLine& line) {
  const QStringList files = line.Positionals();
  if (files.size() != 2) {
    line.Refuse("two files are needed, A and B");
    return kExitUsage;
  }
  ContainerInfo was = ReadContainerInfo(files[0].toStdString());
  ContainerInfo now = ReadContainerInfo(files[1].toStdString());
  bool readable = true;
  for (const auto& [name, info] : {std::pair<const QString&, const ContainerInfo&>{files[0], was}, {files[1], now}}) {
    if (info.file && info.set.container != ImageFormat::None) continue;
    ReportError(name, QString::fromStdString(info.problems.empty() ? "cannot be read" : info.problems.front()));
    readable = false;
  }
  if (!readable) return kExitUsage;
  const FrameSetDifference difference = CompareFrameSets(was, now);
  if (line.IsSet(kJsonRow)) {
    JsonWriter json(JsonLayout::QtIndented);
    WriteDifferenceJson(json, difference);
    std::fputs(json.Text().c_str(), stdout);
  } else {
    for (const std::string& fact : DifferenceLines(difference)) std::printf("%s\n", fact.c_str());
  }
  return difference.Same() ? kExitSame : kExitDiffer;
}

}  // namespace noxa::tool
