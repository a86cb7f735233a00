#include "format/containers/unread_header_bytes.h"

#include <algorithm>
#include <initializer_list>

namespace noxa {
namespace {

struct Span {
  int from;
  int size;
};

// Reads each span of the header at `headerAt`; spans wholly past the file's
// end are left out.
std::vector<UnreadBytes> ReadSpans(FileStream& file, std::int64_t headerAt, std::initializer_list<Span> spans) {
  std::vector<UnreadBytes> runs;
  if (headerAt < 0) return runs;
  for (const Span& span : spans) {
    UnreadBytes run{headerAt + span.from, span.from, std::vector<std::uint8_t>(std::size_t(span.size))};
    if (!file.Seek(run.fileOffset)) continue;
    run.bytes.resize(file.Read(run.bytes.data(), run.bytes.size()));
    if (!run.bytes.empty()) runs.push_back(std::move(run));
  }
  return runs;
}

// A frame past the cut, once the frames are followed from the start, has
// no header in the file: its row is zero, and the bytes there are the file
// header's, not the frame's.
bool MissingFrame(const FrameSet& set, int index) {
  return FrameOf(set, index).recordOffset == 0 &&
         std::any_of(set.problems.begin(), set.problems.end(), [index](const ReadProblem& problem) {
           return problem.kind == ReadProblem::Kind::MissingFrame && problem.frame == index;
         });
}

}  // namespace

std::vector<UnreadBytes> FileHeaderUnreadBytes(FileStream& file, const FrameSet& set) {
  switch (set.container) {
    case ImageFormat::Tgp: return ReadSpans(file, 0, {{4, 2}});
    case ImageFormat::Taf: return ReadSpans(file, 0, {{8, 4}, {780, 7}});
    case ImageFormat::Tbf:
    case ImageFormat::None: break;
  }
  return {};
}

std::vector<UnreadBytes> FrameHeaderUnreadBytes(FileStream& file, const FrameSet& set, int index) {
  if (index < 0 || index >= FrameCountOf(set) || MissingFrame(set, index)) return {};
  switch (set.container) {
    case ImageFormat::Tbf: return ReadSpans(file, 0, {{4, 2}, {8, 4}});
    case ImageFormat::Tgp: return ReadSpans(file, FrameOf(set, index).recordOffset, {{0, 6}, {8, 4}});
    case ImageFormat::Taf:
    case ImageFormat::None: break;
  }
  return {};
}

}  // namespace noxa
