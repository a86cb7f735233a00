#pragma once
// Keeping the display's surfaces usable for painting: surfaces the display
// reclaimed are mended before a paint.

namespace noxa {

struct ViewerState;

// Run before every paint: when the primary surface was lost, restores it,
// restores and clears a lost background and, when the image surface was lost
// too, restores that and uploads the current frame's pixels again (no
// decoding). Nothing else is looked at while the primary surface is not lost.
void RestoreSurfaces(ViewerState& state);

}  // namespace noxa
