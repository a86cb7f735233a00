// Opens any bytes as an image file, as the viewer's Open leaves the state,
// and exports every frame through the export core that Save one and Save all
// share: decoded again at 24 bits and written as a TGA file to /dev/null.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "export/frame_export.h"
#include "export/output_file.h"
#include "viewer/frame_set.h"
#include "viewer/pixel_buffer.h"
#include "viewer/viewer_state.h"

namespace {

// Same reasoning as the containers target: a 30-byte file can claim 32767
// frames of up to 2^27 pixels each, so each input gets a budget of buffer bytes
// (each frame costing at least kFrameCost) and the frames past it are skipped.
// A frame the export refuses before allocating costs only kFrameCost.
constexpr std::int64_t kBudgetBytes = std::int64_t(4) << 20;
constexpr std::int64_t kFrameCost = 16 << 10;

// Answers nothing and shows nothing: the export core asks for no dialog,
// only for message boxes and repaints.
class SilentUserInterface : public noxa::UserInterface {
 public:
  void MessageBox(const std::string&, const std::string&, noxa::MessageIcon) override {}
  std::optional<noxa::ChosenFile> OpenFileDialog(const noxa::FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> SaveFileDialog(const noxa::FileDialogRequest&) override { return std::nullopt; }
  int GotoFrameDialog(int currentFrame, int) override { return currentFrame; }
  void RequestRepaint() override {}
};

// The state an Open of these bytes leaves behind: a TBF as a single picture,
// a TGP or TAF as a frame set with its table, count, VIDEO and palette.
void OpenBytes(noxa::ViewerState& state, const std::uint8_t* data, std::size_t size) {
  state.file = noxa::FileStream::FromBytes(std::vector<std::uint8_t>(data, data + size));
  noxa::FrameSet set = noxa::ReadFrameSet(*state.file);
  state.fileOpen = set.container != noxa::ImageFormat::None;
  state.multiFrame = set.container == noxa::ImageFormat::Tgp || set.container == noxa::ImageFormat::Taf;
  state.frames.video = set.video;
  state.frames.numFrames = set.numFrames;
  state.frames.frameTable = std::move(set.frameTable);
  state.frames.palette = set.palette;
  state.width = set.picture.width;
  state.height = set.picture.height;
  state.compressed = set.picture.pakFlag != 0;
}

// What Save all hands the export core for row `index`, and what Save one
// hands it for a single picture.
std::vector<noxa::FrameSource> FramesToExport(const noxa::ViewerState& state) {
  if (!state.fileOpen) return {};
  if (!state.multiFrame) return {{state.width, state.height, state.compressed, noxa::kFrameHeaderSize}};
  std::vector<noxa::FrameSource> frames;
  for (int i = 0; i < state.frames.numFrames && std::size_t(i) < state.frames.frameTable.size(); ++i) {
    const noxa::FrameEntry& row = state.frames.frameTable[std::size_t(i)];
    frames.push_back({row.width, row.height, row.pakFlag != 0 ? 1 : 0, row.dataOffset});
  }
  return frames;
}

std::int64_t CostOf(const noxa::FrameSource& frame) {
  const std::int64_t bytes = noxa::FrameBytes(frame.width, frame.height, 3);
  if (bytes < 0 || bytes > noxa::kMaxPixelBufferBytes) return kFrameCost;
  return bytes < kFrameCost ? kFrameCost : bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  noxa::ViewerState state;
  OpenBytes(state, data, size);
  SilentUserInterface ui;
  std::int64_t budget = kBudgetBytes;
  for (const noxa::FrameSource& frame : FramesToExport(state)) {
    const std::int64_t cost = CostOf(frame);
    if (cost > budget) continue;
    budget -= cost;
    noxa::OutputFile out("/dev/null");
    state.compressed = frame.compressed;
    noxa::ExportFrame(state, ui, out, frame);
  }
  return 0;
}
