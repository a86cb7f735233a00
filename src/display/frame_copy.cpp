#include "display/frame_copy.h"

#include <new>

#include "display/key_mask.h"
#include "format/true_colour_picture.h"
#include "viewer/viewer_state.h"

namespace noxa {

std::optional<CopiedFrame> CopyFrameOnShow(ViewerState& state, const ViewLook& look) {
  const std::optional<FrameEntry> row = FrameOnShow(state);
  if (!row) return std::nullopt;
  const std::optional<TrueColourPicture> picture = DecodeToTrueColour(*state.file, state.frames, *row);
  if (!picture) return std::nullopt;
  const KeyMask mask = look.keyTransparent ? MakeKeyMask(state, look) : KeyMask{};
  const std::size_t pixels = std::size_t(picture->width) * std::size_t(picture->height);
  const bool masked = mask.any && mask.hidden.size() == pixels;
  CopiedFrame copy{picture->width, picture->height, {}, masked};
  try {
    copy.rgba.resize(pixels * 4);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < pixels; ++i) {
    copy.rgba[4 * i] = picture->rgb[3 * i];
    copy.rgba[4 * i + 1] = picture->rgb[3 * i + 1];
    copy.rgba[4 * i + 2] = picture->rgb[3 * i + 2];
    copy.rgba[4 * i + 3] = masked && mask.hidden[i] ? 0 : 255;
  }
  return copy;
}

}  // namespace noxa
