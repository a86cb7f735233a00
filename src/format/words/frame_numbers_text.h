#pragma once
// Frame numbers in the words of the changes and the lists that name them.

#include <span>
#include <string>

namespace noxa {

// The frames in the order given, as a move puts them: "frames 3, 1",
// "frames 7-9, 2"; each rising run joined.
std::string FrameOrderText(std::span<const int> frames);

// "frame 3", "frames 3-5", "frames 1, 4, 7-9": the frames sorted, each
// once.
std::string FrameNumbersText(std::span<const int> frames);

}  // namespace noxa
