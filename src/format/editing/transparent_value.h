#pragma once
// The colour a user names for the clear pixels of pictures taken into a
// set, as the set stores it: what noxatool edit's --transparent and the
// page's Transparent colour field both give the editing model.

#include <cstdint>
#include <optional>

#include "format/editing/edited_frame_set.h"

namespace noxa {

// A 16-bit set's 5-6-5 word of `colour`, or the lowest entry of a
// paletted set's palette with that colour (compared at the palette's six
// bits); nothing when the palette has no such entry.
std::optional<std::uint32_t> StoredTransparent(const EditedFrameSet& set, TrueColour colour);

}  // namespace noxa
