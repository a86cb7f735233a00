#pragma once
// The plain words noxatool prints beside the formats' own (VIDEO 19,
// pakFlag 1), for readers who do not know the formats.

#include <cstdint>
#include <span>
#include <string>

namespace noxa {

// "16-bit colour", "8-bit palette", or "no decoder" for another VIDEO value.
const char* ColourWords(int video);

// "run-length coded" or "raw". Paletted frames are always pairs of count
// and index, whatever their pakFlag says.
const char* CodingWords(int video, int pakFlag);

// A count with its noun: "1 colour", "3 colours" (`many` is `one` with an
// "s" unless given).
std::string Counted(long long count, const std::string& one, const std::string& many = "");

// "3, 10-12": the numbers in the order given, each rising run joined.
std::string NumberRuns(std::span<const int> numbers);

// Eight lower-case hexadecimal digits: "0a1b2c3d", as checksums are written.
std::string Hex8(std::uint32_t value);

// "frame 3", "frames 3-5", "frames 1, 4, 7-9": frame numbers in the words of
// the change names, in frame order, each once.
std::string FrameNumbersText(std::span<const int> frames);

// The frames in the order given, as a move puts them: "frames 3, 1",
// "frames 7-9, 2"; each rising run joined.
std::string FrameOrderText(std::span<const int> frames);

}  // namespace noxa
