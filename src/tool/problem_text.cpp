/*
 * Turns each kind of ReadProblem into one line of text with its number filled in.
 */
#include "tool/problem_text.h"

#include <cstdio>

namespace noxa::tool {
namespace {

// Both numbers are always passed, and a format with one %lld ignores the second; any text past 159
// characters is cut off.
std::string Format(const char* format, long long a, long long b = 0) {
  char text[160];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

std::string ProblemText(const ReadProblem& problem) {
  switch (problem.kind) {
    case ReadProblem::Kind::NegativeCount:
      return Format("frame count %lld is negative", problem.value);
    case ReadProblem::Kind::OffsetTablePastFile:
      // The table needs four bytes per frame, so a count of 10 needs 40 bytes.
      return Format("frame count %lld needs an offset table of %lld bytes, more than the file holds", problem.value,
                    4 * problem.value);
    case ReadProblem::Kind::HeaderPastFile:
      return Format("frame header offset %lld is past the end of the file", problem.value);
    case ReadProblem::Kind::NextRecordPastFile:
      return Format("the next record's offset %lld is past the end of the file", problem.value);
  }
  return "unknown problem";
}

}  // namespace noxa::tool
