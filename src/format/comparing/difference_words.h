#pragma once
// A frame set difference in words a modder reads, one fact a line, and as
// JSON with the same facts.

#include <string>
#include <vector>

#include "format/comparing/frame_set_difference.h"
#include "format/words/json_writer.h"

namespace noxa {

// The lines that say what differs; none when the files are the same. The
// damage of each file comes first, after "was: " and "now: ".
std::vector<std::string> DifferenceLines(const FrameSetDifference& difference);

// {"same": ..., "was": {...}, "now": {...}, "frames": [...], ...}.
void WriteDifferenceJson(JsonWriter& json, const FrameSetDifference& difference);

}  // namespace noxa
