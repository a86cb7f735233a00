#pragma once
// What the reader and the decoder report, in plain words: the words noxatool
// prints, and what the window and the page say of a damaged file.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "format/containers/frame_set.h"
#include "format/decoding/decoders.h"
#include "format/pixels/picture.h"

namespace noxa {

// A problem's text: `format` with up to two numbers (%lld), cut at 159 bytes.
std::string FormatNumbers(const char* format, long long a, long long b = 0);

// Every problem the reader noted in `set` and every decode report (one per
// picture of the set, in its order), in words, each with the file or the
// frame it belongs to. A VIDEO without decoder is the file's, said once.
struct ProblemWords {
  std::vector<std::string> file;
  std::vector<std::vector<std::string>> frames;  // one list per report
};
ProblemWords DescribeProblems(const FrameSet& set, std::span<const DecodeReport> reports);

// The same words for one picture alone, `report` being its decode's: the
// file's words and those of picture `index` (below FrameCountOf), the one
// list in `frames`.
ProblemWords DescribeFrameProblems(const FrameSet& set, int index, const DecodeReport& report);
// The same for a set changed in memory and read without a save (see
// FrameSetReading): its rows are not where a file holds its frames, and a
// save lays out the table or record chain anew, so only what the frame's
// decode meets and the reader's findings are said.
ProblemWords DescribeChangedFrameProblems(const FrameSet& set, int index, const DecodeReport& report);

std::string ProblemText(const ReadProblem& problem);

// A frame whose size no buffer takes: a negative side, or beyond the limit.
std::vector<std::string> SizeProblems(const FrameEntry& frame);

// Why a frame has no picture (a refusal other than None), as noxatool and
// the page say it after "frame N: ". Export words: the frame is left out.
const char* ExportRefusalWords(PictureRefusal refusal);
// Words for a frame that a sheet or an animation leaves empty.
const char* EmptyFrameWords(PictureRefusal refusal);

// What the decode of `frame` met, one line for each thing; the missing
// decoder is left to NoDecoderText, as it is the file's. A stream that ends
// early is said with where the file ends (`fileLength`) and how many pixels
// are left black.
std::vector<std::string> StreamProblems(const DecodeReport& report, const FrameEntry& frame, std::int64_t fileLength);
std::string NoDecoderText(int video);

}  // namespace noxa
