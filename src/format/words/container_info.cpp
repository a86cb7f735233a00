#include "format/words/container_info.h"

#include <map>
#include <tuple>
#include <utility>

#include "format/words/problem_text.h"

namespace noxa {
namespace {

// The decode's report, as the viewer's decode of the frame would meet it.
DecodeReport MeasureFrame(FileStream& file, const FrameSet& set, const FrameEntry& entry) {
  const FrameDestination measure{PixelFormat::None, entry.width, entry.height, {}};
  return DecodeFrame(file, set, StreamOf(entry), measure);
}

}  // namespace

bool ContainerInfo::Damaged() const {
  if (!file || set.container == ImageFormat::None || !problems.empty()) return true;
  for (const FrameInfo& frame : frames) {
    if (!frame.problems.empty()) return true;
  }
  return false;
}

const char* FormatName(ImageFormat format) {
  switch (format) {
    case ImageFormat::Tbf: return "TBF";
    case ImageFormat::Tgp: return "TGP";
    case ImageFormat::Taf: return "TAF";
    case ImageFormat::None: break;
  }
  return "unknown";
}

ContainerInfo ReadContainerInfo(const std::string& path) { return ContainerInfoOf(path, OpenContainer(path)); }

ContainerInfo ContainerInfoOf(const std::string& path, OpenedContainer opened) {
  ContainerInfo info;
  info.path = path;
  info.file = std::move(opened.file);
  info.set = std::move(opened.set);
  // Of a cut file, what it holds: its frames as they lie, not a table read
  // from its pixels.
  TakeFramesFollowedFromTheStart(info.set);
  if (!opened.Recognised()) {
    info.problems.push_back(opened.FailureText());
    return info;
  }
  // Rows alike are decoded once: a table of thousands of rows pointing at one
  // large frame costs one decode, not thousands.
  std::map<std::tuple<int, int, int, std::int32_t>, DecodeReport> decoded;
  std::vector<DecodeReport> reports;
  for (int i = 0; i < FrameCountOf(info.set); ++i) {
    const FrameEntry row = FrameOf(info.set, i);
    const auto key = std::make_tuple(int(row.pakFlag), int(row.width), int(row.height), row.dataOffset);
    auto found = decoded.find(key);
    if (found == decoded.end()) found = decoded.emplace(key, MeasureFrame(*info.file, info.set, row)).first;
    reports.push_back(found->second);
  }
  ProblemWords words = DescribeProblems(info.set, reports);
  info.problems = std::move(words.file);
  for (std::size_t i = 0; i < reports.size(); ++i) {
    info.frames.push_back({FrameOf(info.set, int(i)), reports[i], std::move(words.frames[i])});
  }
  return info;
}

std::vector<std::string> ProblemLines(const ContainerInfo& info) {
  std::vector<std::string> lines = info.problems;
  for (std::size_t i = 0; i < info.frames.size(); ++i) {
    for (const std::string& problem : info.frames[i].problems) {
      lines.push_back("frame " + std::to_string(i) + ": " + problem);
    }
  }
  return lines;
}

}  // namespace noxa
