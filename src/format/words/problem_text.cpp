#include "format/words/problem_text.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "format/pixels/pixel_buffer.h"

namespace noxa {

std::string FormatNumbers(const char* format, long long a, long long b) {
  char text[160];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

namespace {

// TGP rows that point at the header of an earlier row, or into the offset
// table itself: said once for the file, not once for each of thousands of
// rows.
void CheckSharedHeaders(const FrameSet& set, std::vector<std::string>& problems) {
  const std::vector<FrameEntry>& table = set.frameTable;
  const std::int64_t tableStart = set.fileLength - 4 * std::int64_t(table.size());
  std::unordered_map<std::int32_t, int> firstAt;
  long long shared = 0, firstShared = -1, inTable = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::int32_t offset = table[i].recordOffset;
    if (!firstAt.emplace(offset, int(i)).second && shared++ == 0) firstShared = (long long)i;
    if (offset >= tableStart && offset < set.fileLength) ++inTable;
  }
  if (shared == 1) {
    problems.push_back(FormatNumbers("frame %lld shares the frame header of an earlier frame", firstShared));
  } else if (shared > 1) {
    problems.push_back(FormatNumbers("%lld frames share the frame header of an earlier frame (the first: frame %lld)",
                                     shared, firstShared));
  }
  if (inTable == 1) problems.push_back("1 frame has its header inside the offset table");
  if (inTable > 1) problems.push_back(FormatNumbers("%lld frames have their header inside the offset table", inTable));
}

// A TAF record whose chain leads back to a record already read: the frames
// from there on repeat earlier ones. The reader stops at the count, so the
// loop is never followed forever; it is said once.
void CheckRecordChain(const FrameSet& set, std::size_t rowsRead, std::vector<std::string>& problems) {
  const std::vector<FrameEntry>& table = set.frameTable;
  std::unordered_map<std::int64_t, int> frameAt;
  std::int64_t at = kTafDirectoryOffset;
  for (std::size_t i = 0; i < std::min(rowsRead, table.size()); ++i) {
    const auto [earlier, fresh] = frameAt.emplace(at, int(i));
    if (!fresh) {
      problems.push_back(
          FormatNumbers("the record chain loops back: frame %lld's record is frame %lld's; the frames "
                        "from there on repeat",
                        (long long)i, earlier->second));
      return;
    }
    at = NextTafRecordAt(at, table[i].recordOffset);
  }
}

// A number as a reader writes it, in groups of three: 5,000.
std::string Grouped(long long value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  for (std::ptrdiff_t at = std::ptrdiff_t(digits.size()) - 3; at > 0; at -= 3) digits.insert(std::size_t(at), ",");
  return value < 0 ? "-" + digits : digits;
}

std::string EndedEarlyText(const DecodeReport& report, const FrameEntry& frame, std::int64_t fileLength) {
  const long long pixels = (long long)std::max<int>(0, frame.width) * std::max<int>(0, frame.height);
  const long long black = std::max(0LL, pixels - (long long)report.pixelsDecoded);
  const std::string rest = black == 1 ? "the last pixel is black" : "the last " + Grouped(black) + " pixels are black";
  // The byte is said as every other line says a place in the file, without
  // groups, so that one line and the next give it alike.
  return "the file ends at byte " + std::to_string(fileLength) + "; " + rest;
}

}  // namespace

namespace {

// `layout`: the rows are where a file holds its frames, so that headers
// shared between frames and the record chain can be looked at.
ProblemWords Describe(const FrameSet& set, std::span<const DecodeReport> reports, bool layout) {
  ProblemWords words;
  for (std::size_t i = 0; i < reports.size(); ++i) {
    const FrameEntry frame = FrameOf(set, int(i));
    std::vector<std::string> texts = SizeProblems(frame);
    for (std::string& text : StreamProblems(reports[i], frame, set.fileLength)) texts.push_back(std::move(text));
    words.frames.push_back(std::move(texts));
  }
  // Each of the reader's findings goes with the file or the frame it names.
  for (const ReadProblem& problem : set.problems) {
    const bool ofFrame = problem.frame >= 0 && std::size_t(problem.frame) < words.frames.size();
    (ofFrame ? words.frames[std::size_t(problem.frame)] : words.file).push_back(ProblemText(problem));
  }
  if (!reports.empty() && reports.front().noDecoder) words.file.push_back(NoDecoderText(set.video));
  // A cut file's rows past the cut are empty, not shared or looping.
  const auto missing = std::find_if(set.problems.begin(), set.problems.end(),
                                    [](const ReadProblem& p) { return p.kind == ReadProblem::Kind::MissingFrame; });
  const bool cut = missing != set.problems.end();
  if (layout && set.container == ImageFormat::Tgp && !cut) CheckSharedHeaders(set, words.file);
  if (layout && set.container == ImageFormat::Taf) {
    CheckRecordChain(set, cut ? std::size_t(std::max(0, missing->frame)) : set.frameTable.size(), words.file);
  }
  return words;
}

ProblemWords DescribeOne(const FrameSet& set, int index, const DecodeReport& report, bool layout) {
  // The other pictures are measured as whole, so that only the reader's
  // findings speak of them; a missing decoder is the file's, seen in any.
  std::vector<DecodeReport> reports(std::size_t(std::max(0, FrameCountOf(set))),
                                    DecodeReport{.noDecoder = report.noDecoder});
  if (index < 0 || std::size_t(index) >= reports.size()) return {};
  reports[std::size_t(index)] = report;
  ProblemWords all = Describe(set, reports, layout);
  return {std::move(all.file), {std::move(all.frames[std::size_t(index)])}};
}

}  // namespace

ProblemWords DescribeProblems(const FrameSet& set, std::span<const DecodeReport> reports) {
  return Describe(set, reports, true);
}

ProblemWords DescribeFrameProblems(const FrameSet& set, int index, const DecodeReport& report) {
  return DescribeOne(set, index, report, true);
}

ProblemWords DescribeChangedFrameProblems(const FrameSet& set, int index, const DecodeReport& report) {
  return DescribeOne(set, index, report, false);
}

std::string ProblemText(const ReadProblem& problem) {
  switch (problem.kind) {
    case ReadProblem::Kind::NegativeCount: return FormatNumbers("frame count %lld is negative", problem.value);
    case ReadProblem::Kind::OffsetTablePastFile:
      return FormatNumbers("frame count %lld needs an offset table of %lld bytes, more than the file holds",
                           problem.value, 4 * problem.value);
    case ReadProblem::Kind::HeaderPastFile:
      return FormatNumbers("frame header offset %lld is past the end of the file", problem.value);
    case ReadProblem::Kind::NextRecordPastFile:
      if (problem.value < 0) {
        return FormatNumbers(
            "the next record's offset %lld is before the start of the file; the next record is read "
            "from right after this one",
            problem.value);
      }
      return FormatNumbers("the next record's offset %lld is past the end of the file", problem.value);
    case ReadProblem::Kind::EndsInFileHeader:
      return FormatNumbers("the file ends at byte %lld, inside its 8-byte header", problem.end);
    case ReadProblem::Kind::EndsInHeader:
      return FormatNumbers("the file ends at byte %lld, inside frame %lld's header", problem.end, problem.value);
    case ReadProblem::Kind::EndsInStream:
      return FormatNumbers("the file ends at byte %lld, inside frame %lld's pixels", problem.end, problem.value);
    case ReadProblem::Kind::EndsInTable:
      return FormatNumbers("the file ends at byte %lld, inside the offset table after the last frame", problem.end);
    case ReadProblem::Kind::MissingFrame: return "missing: the file ends before it";
    case ReadProblem::Kind::EndsInTafHeader:
      return FormatNumbers("the file ends at byte %lld, inside its header and palette, before the first frame",
                           problem.end);
  }
  return "unknown problem";
}

std::vector<std::string> SizeProblems(const FrameEntry& frame) {
  if (frame.width < 0 || frame.height < 0)
    return {FormatNumbers("negative size %lld x %lld", frame.width, frame.height)};
  if (!FrameSizeAllowed(frame.width, frame.height)) {
    return {FormatNumbers("size %lld x %lld is beyond the largest frame shown or exported (2^27 pixels)", frame.width,
                          frame.height)};
  }
  return {};
}

const char* ExportRefusalWords(PictureRefusal refusal) {
  return refusal == PictureRefusal::OutOfMemory ? "not enough memory to export it" : "its size cannot be exported";
}

const char* EmptyFrameWords(PictureRefusal refusal) {
  return refusal == PictureRefusal::OutOfMemory ? "left empty: not enough memory to decode it"
                                                : "left empty: its size is negative or more than 2^27 pixels";
}

std::vector<std::string> StreamProblems(const DecodeReport& report, const FrameEntry& frame, std::int64_t fileLength) {
  std::vector<std::string> texts;
  if (report.streamOutsideFile) {
    texts.push_back(FormatNumbers("pixel stream offset %lld is past the end of the file", frame.dataOffset));
  }
  if (report.endedEarly) texts.push_back(EndedEarlyText(report, frame, fileLength));
  if (report.runCut) texts.push_back("a run passes the end of the frame");
  return texts;
}

std::string NoDecoderText(int video) {
  return FormatNumbers("VIDEO %lld has no decoder: its frames show black", video);
}

}  // namespace noxa
