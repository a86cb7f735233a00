#pragma once
// The plain words noxatool prints beside the formats' own (VIDEO 19,
// pakFlag 1), for readers who do not know the formats.

namespace noxa {

// "16-bit colour", "8-bit palette", or "no decoder" for another VIDEO value.
const char* ColourWords(int video);

// "run-length coded" or "raw". Paletted frames are always pairs of count
// and index, whatever their pakFlag says.
const char* CodingWords(int video, int pakFlag);

}  // namespace noxa
