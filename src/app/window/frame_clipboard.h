#pragma once
// Edit > Copy: the frame on show on the clipboard, as PNG bytes and as the
// toolkit's own image, so that paint programs and chat windows alike take it.

#include "display/frame_copy.h"

namespace noxa::shell {

void PutFrameOnClipboard(const CopiedFrame& frame);

}  // namespace noxa::shell
