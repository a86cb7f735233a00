#pragma once
// A folder's pictures put in frame order by the numbers in their names, for
// packing a folder that has no list file.

#include <string>
#include <string_view>
#include <vector>

namespace noxa {

struct NumberedPictures {
  std::vector<std::string> names;  // in frame order
  std::string error;               // two pictures with one number, or one with none; names is then empty
};

// The PNG and TGA pictures among `names` (the file names of a folder's
// files, any case of .png and .tga; the others are left out) in frame
// order: by the first number in their names (00.tga, 01.tga, ... 09.tga,
// 010.tga as export writes them). A folder holding "00.tga" and "00.png",
// or "00 copy.png", is refused: which of them is frame 0 is not for pack
// to guess.
NumberedPictures OrderPicturesByNumber(const std::vector<std::string>& names);

// The first run of digits in `stem` as a number, or -1 when it has none.
// Digits past the tenth are not read, so no name overflows.
long long FrameNumberIn(std::string_view stem);

}  // namespace noxa
