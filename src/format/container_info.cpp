#include "format/container_info.h"

#include <cstdio>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "format/open_container.h"
#include "format/problem_text.h"
#include "format/pixel_buffer.h"

namespace noxa::tool {
namespace {

// TGP rows that point at the header of an earlier row, or into the offset
// table itself: said once for the file, not once for each of thousands of
// rows.
void CheckSharedHeaders(ContainerInfo& info) {
  const std::vector<FrameEntry>& table = info.set.frameTable;
  const std::int64_t tableStart = info.set.fileLength - 4 * std::int64_t(table.size());
  std::unordered_map<std::int32_t, int> firstAt;
  long long shared = 0, firstShared = -1, inTable = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::int32_t offset = table[i].recordOffset;
    if (!firstAt.emplace(offset, int(i)).second && shared++ == 0) firstShared = (long long)i;
    if (offset >= tableStart && offset < info.set.fileLength) ++inTable;
  }
  if (shared > 0) {
    info.problems.push_back(
        FormatNumbers("%lld frames share the frame header of an earlier frame (the first: frame %lld)", shared, firstShared));
  }
  if (inTable > 0) info.problems.push_back(FormatNumbers("%lld frames have their header inside the offset table", inTable));
}

// A TAF record whose chain leads back to a record already read: the frames
// from there on repeat earlier ones. The reader stops at the count, so the
// loop is never followed forever; it is said once.
void CheckRecordChain(ContainerInfo& info) {
  const std::vector<FrameEntry>& table = info.set.frameTable;
  std::unordered_map<std::int64_t, int> frameAt;
  std::int64_t at = kTafDirectoryOffset;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const auto [earlier, fresh] = frameAt.emplace(at, int(i));
    if (!fresh) {
      info.problems.push_back(FormatNumbers("the record chain loops back: frame %lld's record is frame %lld's; the frames "
                                     "from there on repeat",
                                     (long long)i, earlier->second));
      return;
    }
    at = table[i].recordOffset;
  }
}

// The decode's report, as the viewer's decode of the frame would meet it.
FrameInfo InspectFrame(FileStream& file, const FrameSet& set, const FrameEntry& entry) {
  FrameInfo frame{entry, {}, SizeProblems(entry)};
  const FrameDestination measure{PixelFormat::None, entry.width, entry.height, {}};
  frame.stream = DecodeFrame(file, set, StreamOf(entry), measure);
  for (std::string& text : StreamProblems(frame.stream, entry)) frame.problems.push_back(std::move(text));
  return frame;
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

ContainerInfo InspectContainer(const std::string& path) {
  ContainerInfo info;
  info.path = path;
  OpenedContainer opened = OpenContainer(path);
  info.file = std::move(opened.file);
  info.set = std::move(opened.set);
  if (!opened.Recognised()) {
    info.problems.push_back(OpenFailureText(opened.failure));
    return info;
  }
  // Rows alike are decoded once: a table of thousands of rows pointing at one
  // large frame costs one decode, not thousands.
  std::map<std::tuple<int, int, int, std::int32_t>, FrameInfo> decoded;
  for (int i = 0; i < FrameCountOf(info.set); ++i) {
    const FrameEntry row = FrameOf(info.set, i);
    const auto key = std::make_tuple(int(row.pakFlag), int(row.width), int(row.height), row.dataOffset);
    auto found = decoded.find(key);
    if (found == decoded.end()) found = decoded.emplace(key, InspectFrame(*info.file, info.set, row)).first;
    FrameInfo frame = found->second;
    frame.entry = row;
    info.frames.push_back(std::move(frame));
  }
  // Each of the reader's findings goes with the file or the frame it names;
  // a VIDEO without decoder is said once, for the file.
  for (const ReadProblem& problem : info.set.problems) {
    const bool ofFrame = problem.frame >= 0 && std::size_t(problem.frame) < info.frames.size();
    (ofFrame ? info.frames[std::size_t(problem.frame)].problems : info.problems).push_back(ProblemText(problem));
  }
  if (!info.frames.empty() && info.frames.front().stream.noDecoder) {
    info.problems.push_back(NoDecoderText(info.set.video));
  }
  if (info.set.container == ImageFormat::Tgp) CheckSharedHeaders(info);
  if (info.set.container == ImageFormat::Taf) CheckRecordChain(info);
  return info;
}

}  // namespace noxa::tool
