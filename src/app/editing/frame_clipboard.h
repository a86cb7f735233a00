#pragma once
// The clipboard of the window's editing. Edit > Copy puts the frame on show
// there, as PNG bytes and as the toolkit's own image, so that paint programs
// and chat windows alike take it; Paste takes a picture from it.

#include <optional>

#include "display/frame_copy.h"
#include "format/editing/edited_frame_set.h"

namespace noxa::shell {

// `frame` as CopyFrameOnShow gives it.
void PutFrameOnClipboard(const Picture& frame);

// The picture on the clipboard as the model takes one: true colour, a pixel
// clear only where it is wholly transparent. Nothing when it holds none.
std::optional<PictureIn> PictureOnClipboard();

}  // namespace noxa::shell
