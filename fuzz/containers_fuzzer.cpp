// Opens any bytes through the viewer's Open and steps through the frames
// with Next, Previous and Go to frame, as a user would, at each display
// depth, each frame shown checked against the decoders' portable paths; then
// inspects the file as noxatool info does.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "format/decoding/decoders.h"
#include "format/decoding/processor_paths.h"
#include "format/words/container_info.h"
#include "fuzz_viewer.h"
#include "viewer/frame_loading.h"

namespace {

// Steps enough to wrap around a small set, and no more for a large one.
constexpr int kMostSteps = 12;
constexpr int kMostInspectedFrames = 64;

// Stops the run when the portable paths decode the frame on show otherwise
// than the viewer's decode did.
void CheckPortablePaths(noxa::ViewerState& state) {
  if (noxa::DefaultPathChoice() == noxa::PathChoice::Portable || !state.imageSurface || !state.pixelBuffer ||
      state.pixelBufferSize <= 0)
    return;
  noxa::PixelStream stream{noxa::kFrameHeaderSize, state.compressed != 0};
  if (state.multiFrame) {
    if (!noxa::HasFrameRow(state, state.currentFrame)) return;
    stream = noxa::StreamOf(state.frames.frameTable[std::size_t(state.currentFrame)]);
  }
  std::vector<std::uint8_t> portable(std::size_t(state.pixelBufferSize));
  noxa::DecodeFrame(
      *state.file, state.frames, stream,
      {noxa::PixelFormatOfDepth(state.bitsPerPixel), state.width, state.height, portable, noxa::PathChoice::Portable});
  if (!std::equal(portable.begin(), portable.end(), state.pixelBuffer.get())) __builtin_trap();
}

void StepThrough(noxa::fuzz::FuzzViewer& viewer) {
  noxa::ViewerState& state = viewer.state;
  const int count = state.frames.numFrames;
  CheckPortablePaths(state);
  for (int i = 0; i < kMostSteps && i <= count; ++i) {
    noxa::OnNextFrame(state, viewer.ui);
    CheckPortablePaths(state);
  }
  noxa::OnPrevFrame(state, viewer.ui);
  // The last frame, then numbers the dialog can hand back outside the set.
  viewer.ui.gotoAnswers = {count - 1, -1, count, count / 2};
  for (int i = 0; i < 4; ++i) noxa::OnGotoFrame(state, viewer.ui);
  CheckPortablePaths(state);
  noxa::OnFrameInfo(state, viewer.ui);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = noxa::fuzz::WriteInput(data, size);
  int frames = 0;
  for (std::uint32_t bitsPerPixel : {16u, 24u, 32u}) {
    noxa::fuzz::FuzzViewer viewer(bitsPerPixel);
    viewer.Open(path);
    StepThrough(viewer);
    frames = viewer.state.frames.numFrames;
  }
  // Info reads every frame's stream to its end, each up to the whole file:
  // a set claiming thousands of frames is left to the viewer's steps.
  if (frames <= kMostInspectedFrames) noxa::ReadContainerInfo(path);
  return 0;
}
