/*
 * Turns one frame-table row into the picture on show. LoadFrameRow copies the row's size and
 * compression flag into the state and drops the old surface, then runs the steps in order:
 * allocate an unset pixel buffer, create the surface, decode into the buffer and upload it. Each
 * setup step shows its own message and returns false, so the && stops at the first failure. The
 * steps share width, height, pixelBuffer and imageSurface in the state: width and height must be
 * set before allocating, and the buffer must exist before the surface, which may be built over it.
 */
#include "viewer/frame_loading.h"

#include <algorithm>
#include <span>

#include "format/decoding/decoders.h"
#include "format/words/formatted_text.h"
#include "viewer/surface_operations.h"
#include "viewer/viewer_state.h"

namespace noxa {
namespace {

constexpr const char* kPixelBufferFailure = "Error! Can`t Create DATA buffer!\nSize:%d\nX:%d\nY:%d\nBpp:%d\n";
constexpr const char* kSurfaceFailure = "Error!Can`t Create Surface!\n";

// The low 32 bits of a size, as the signed value the allocation message shows.
std::int32_t Wrap32(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

// Empty when there is no buffer or the kept size is not positive, so the fill and the decoder then
// write nothing. A live buffer is never above kMaxPixelBufferBytes, so its wrapped size equals its
// exact size.
std::span<std::uint8_t> PixelSpan(ViewerState& state) {
  if (!state.pixelBuffer || state.pixelBufferSize <= 0) return {};
  return {state.pixelBuffer.get(), std::size_t(state.pixelBufferSize)};
}

}  // namespace

bool HasFrameRow(const ViewerState& state, int frame) {
  return frame >= 0 && frame < state.frames.numFrames && std::size_t(frame) < state.frames.frameTable.size();
}

void ReleaseImageSurface(ViewerState& state) { state.imageSurface.reset(); }

void ForgetPicture(ViewerState& state) {
  ReleaseImageSurface(state);
  state.pixelBuffer.reset();
  state.width = 0;
  state.height = 0;
  state.compressed = 0;
  state.pixelBufferSize = 0;
}

bool AllocatePicturePixels(ViewerState& state, UserInterface& ui) {
  const int bytesPerPixel = BytesPerPixel(state.bitsPerPixel);
  // The decision takes the exact size; the 32-bit value is only kept and shown.
  const std::int64_t bytes = FrameBytes(state.width, state.height, bytesPerPixel);
  // Only the message uses this value. For example, 65536 x 65536 at 4 bytes is 2^34, whose low 32
  // bits are 0, so the message shows Size:0. A side of -10 by 10 at 2 bytes shows -200.
  state.pixelBufferSize = Wrap32(bytes);
  // The old buffer is freed before the new one is asked for, so the old and new buffers are never
  // held together.
  state.pixelBuffer.reset();
  state.pixelBuffer = AllocateFrameBuffer(state.width, state.height, bytesPerPixel, PixelFill::Unset);
  if (state.pixelBuffer) return true;
  ui.MessageBox(FormatText(kPixelBufferFailure, state.pixelBufferSize, state.width, state.height, bytesPerPixel),
                "Open Error!");
  return false;
}

bool CreateImageSurface(ViewerState& state, UserInterface& ui) {
  state.imageSurface = CreateFrameSurface(state);
  if (state.imageSurface) return true;
  ui.MessageBox(kSurfaceFailure, "ERROR! DDraw.");
  return false;
}

void DecodePicture(ViewerState& state, PixelStream stream) {
  const std::span<std::uint8_t> pixels = PixelSpan(state);
  const PixelFormat format = PixelFormatOfDepth(state.bitsPerPixel);
  // With no file or a depth that has no pixel format, the whole buffer is zeroed, which is black.
  if (!state.file || format == PixelFormat::None) {
    std::fill(pixels.begin(), pixels.end(), std::uint8_t{0});
    return;
  }
  DecodeFrame(*state.file, state.frames, stream,
              {.format = format, .width = state.width, .height = state.height, .pixels = pixels});
}

void UploadPicture(ViewerState& state, UserInterface& ui) {
  if (!UploadPixels(*state.imageSurface, state.pixelBuffer.get(), state.width, state.height, state.bitsPerPixel)) {
    ui.MessageBox("Some wrong!", kApplicationName);
  }
}

void LoadFrameRow(ViewerState& state, UserInterface& ui, AfterSetupFailure afterFailure) {
  // A missing row leaves nothing to show, whatever the failure mode.
  if (!HasFrameRow(state, state.currentFrame)) {
    ForgetPicture(state);
    ui.RequestRepaint();
    return;
  }
  // The row is copied, so later changes to the frame table do not affect this load.
  const FrameEntry row = state.frames.frameTable[std::size_t(state.currentFrame)];
  state.width = row.width;
  state.height = row.height;
  state.compressed = CompressedFlag(row.pakFlag);
  // Released before anything that can fail, so that a paint during a failure
  // message draws no image rather than the previous frame under the new size.
  ReleaseImageSurface(state);
  if (AllocatePicturePixels(state, ui) && CreateImageSurface(state, ui)) {
    DecodePicture(state, StreamOf(row));
    UploadPicture(state, ui);
  } else if (afterFailure == AfterSetupFailure::End) {
    return;
  }
  ui.RequestRepaint();
}

}  // namespace noxa
