#pragma once
// The plain words noxatool prints beside the formats' own (VIDEO 19,
// pakFlag 1), for readers who do not know the formats.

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

}  // namespace noxa
