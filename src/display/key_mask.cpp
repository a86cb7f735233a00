/*
 * Finds the frame on show, decodes it a second time into the values the file stores (palette
 * indices or 5-6-5 words) and marks each pixel equal to the key. FrameOnShow picks the row,
 * MakeKeyMask decodes and marks, and KeyMaskCache keys its last mask by file, stream position,
 * size, video kind and key, so repeated paints skip the decode.
 */
#include "display/key_mask.h"

#include <new>
#include <optional>

#include "format/decoding/decoders.h"
#include "format/decoding/key_colour.h"
#include "viewer/frame_loading.h"
#include "viewer/viewer_state.h"

namespace noxa {

std::optional<FrameEntry> FrameOnShow(const ViewerState& state) {
  if (state.fileOpen != 1 || !state.file) return std::nullopt;
  std::optional<FrameEntry> row;
  if (state.multiFrame == 1) {
    if (HasFrameRow(state, state.currentFrame)) row = state.frames.frameTable[std::size_t(state.currentFrame)];
  } else if (state.frames.container == ImageFormat::Tbf) {
    row = FrameOf(state.frames, 0);
  }
  // A row whose size differs from the one on show, or a size of 0 or less, gives none.
  if (!row || row->width != state.width || row->height != state.height || state.width <= 0 || state.height <= 0) {
    return std::nullopt;
  }
  return row;
}

namespace {

bool IsPaletted(const ViewerState& state) { return state.frames.video == kVideo8; }

void MarkKey(KeyMask& mask, const std::vector<std::uint8_t>& stored, bool paletted, std::uint32_t key) {
  const std::size_t pixels = mask.hidden.size();
  for (std::size_t i = 0; i < pixels; ++i) {
    // Paletted frames store one byte a pixel; 16-bit frames two, low byte first: bytes 0x1f, 0xf8
    // give 0xf81f.
    const std::uint32_t value = paletted ? stored[i] : std::uint32_t(stored[2 * i] | stored[2 * i + 1] << 8);
    mask.hidden[i] = value == key ? 1 : 0;
    mask.any = mask.any || value == key;
  }
}

std::uint32_t KeyFor(const ViewerState& state, const ViewLook& look) {
  return IsPaletted(state) ? look.indexKey : look.wordKey;
}

}  // namespace

KeyMask MakeKeyMask(ViewerState& state, const ViewLook& look) {
  const std::optional<FrameEntry> row = FrameOnShow(state);
  if (!row || !HasKey(state.frames.video)) return {};
  const PixelFormat format = IsPaletted(state) ? PixelFormat::Index8 : PixelFormat::Rgb565;
  const std::size_t pixels = std::size_t(row->width) * std::size_t(row->height);
  KeyMask mask{row->width, row->height, {}, false};
  std::vector<std::uint8_t> stored;
  try {
    // Short memory gives an empty mask rather than an exception.
    stored.resize(pixels * std::size_t(BytesPerPixelOf(format)));
    mask.hidden.resize(pixels);
  } catch (const std::bad_alloc&) {
    return {};
  }
  DecodeFrame(*state.file, state.frames, StreamOf(*row),
              {.format = format, .width = row->width, .height = row->height, .pixels = stored});
  MarkKey(mask, stored, IsPaletted(state), KeyFor(state, look));
  return mask;
}

KeyMaskCache::Identity KeyMaskCache::IdentityOf(const ViewerState& state, const ViewLook& look) {
  const std::optional<FrameEntry> row = FrameOnShow(state);
  if (!row) return {};
  const PixelStream stream = StreamOf(*row);
  return {state.file.get(), stream.offset,      stream.coded,       row->width,
          row->height,      state.frames.video, KeyFor(state, look)};
}

const KeyMask& KeyMaskCache::For(ViewerState& state, const ViewLook& look) {
  const Identity identity = IdentityOf(state, look);
  // The first call always decodes; later calls decode only when a field of the identity, the key
  // included, changed.
  if (!known_ || !(identity == identity_)) {
    mask_ = MakeKeyMask(state, look);
    identity_ = identity;
    known_ = true;
  }
  return mask_;
}

}  // namespace noxa
