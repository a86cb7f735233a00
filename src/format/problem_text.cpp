/*
 * Turns the reader's and decoder's findings into the one-line sentences the tool prints, each
 * built through FormatNumbers. ProblemText words one ReadProblem. SizeProblems and StreamProblems
 * each give a list that is empty when nothing is wrong.
 */
#include "format/problem_text.h"

#include <cstdio>

#include "format/pixel_buffer.h"

namespace noxa::tool {

std::string FormatNumbers(const char* format, long long a, long long b) {
  char text[160];
  // Both numbers are always passed, and a format with one %lld ignores the second. Text beyond 159
  // characters is cut off.
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

std::string ProblemText(const ReadProblem& problem) {
  switch (problem.kind) {
    case ReadProblem::Kind::NegativeCount:
      return FormatNumbers("frame count %lld is negative", problem.value);
    case ReadProblem::Kind::OffsetTablePastFile:
      // Each offset table row is 4 bytes, so a count of 10 reports 40 bytes.
      return FormatNumbers("frame count %lld needs an offset table of %lld bytes, more than the file holds", problem.value,
                    4 * problem.value);
    case ReadProblem::Kind::HeaderPastFile:
      return FormatNumbers("frame header offset %lld is past the end of the file", problem.value);
    case ReadProblem::Kind::NextRecordPastFile:
      // A negative next offset is worded apart from one past the end.
      if (problem.value < 0) {
        return FormatNumbers("the next record's offset %lld is before the start of the file; the next record is read "
                             "from right after this one",
                             problem.value);
      }
      return FormatNumbers("the next record's offset %lld is past the end of the file", problem.value);
  }
  // Reached for any kind the switch does not name, such as the cut-file kinds the reader records.
  return "unknown problem";
}

std::vector<std::string> SizeProblems(const FrameEntry& frame) {
  if (frame.width < 0 || frame.height < 0) return {FormatNumbers("negative size %lld x %lld", frame.width, frame.height)};
  // Negative sizes are reported first, so FrameSizeAllowed only sees sizes of 0 or more.
  if (!FrameSizeAllowed(frame.width, frame.height)) {
    return {FormatNumbers("size %lld x %lld is beyond the largest frame shown or exported (2^27 pixels)", frame.width,
                   frame.height)};
  }
  return {};
}

std::vector<std::string> StreamProblems(const DecodeReport& report, const FrameEntry& frame) {
  std::vector<std::string> texts;
  if (report.streamOutsideFile) {
    texts.push_back(FormatNumbers("pixel stream offset %lld is past the end of the file", frame.dataOffset));
  }
  if (report.endedEarly) texts.push_back("the pixel stream ends before the frame is full");
  if (report.runCut) texts.push_back("a run passes the end of the frame");
  return texts;
}

std::string NoDecoderText(int video) { return FormatNumbers("VIDEO %lld has no decoder: its frames show black", video); }

}  // namespace noxa::tool
