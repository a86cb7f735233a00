#pragma once
// A frame set as a stable text, for git's textconv: what the file holds and
// nothing of where it lies (git hands over a temporary file), one line per
// frame with its size, coding and checksums of its pixels and of its stored
// bytes, the palette in lines of 16 entries, the bytes no decoder reads. Two
// versions' texts differ in the lines of what changed.

#include <string>

#include "format/words/container_info.h"

namespace noxa {

std::string StableText(ContainerInfo& info);

}  // namespace noxa
