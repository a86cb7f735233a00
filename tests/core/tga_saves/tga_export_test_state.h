#pragma once
// Viewer states for the export tests, left by an Open of a fixture file, and
// the 24-bit pictures the export must write.

#include <filesystem>
#include <string>
#include <vector>

#include "format/decoding/decoders.h"
#include "format/tga/tga_header.h"
#include "support/fakes.h"
#include "support/fixtures.h"
#include "viewer/viewer_commands.h"
#include "viewer/viewer_state.h"

namespace noxa::test {

// Writes `bytes` as `name` in `folder` and opens it through the viewer's own
// Open, on a fake 32-bit display unless the state has one; what the Open
// says is not the export's and is dropped.
inline void OpenFixture(ViewerState& state, const TempFolder& folder, const std::string& name, const Bytes& bytes) {
  if (!state.directDraw) SetUpFakeDisplay(state, 32);
  FakeUserInterface ui;
  ui.openAnswers.push_back(ChooseFile(folder.Write(name, bytes)));
  OnFileOpen(state, ui);
}

// Shows frame `index` of the frame set through the viewer's Go to frame.
inline void ShowFrame(ViewerState& state, int index) {
  FakeUserInterface ui;
  ui.gotoAnswers.push_back(index);
  OnGotoFrame(state, ui);
}

// The TGA file the export must write: the header, then the pixels as the
// decoders give them at 24 bits from `offset` of `fileBytes`.
inline Bytes ExpectedTga(const Bytes& fileBytes, std::int64_t offset, int width, int height, int video, int compressed,
                         const Palette& palette = {}) {
  const TgaHeader header = MakeTgaHeader(width, height);
  Bytes out(header.begin(), header.end());
  Bytes pixels(std::size_t(width) * std::size_t(height) * 3, 0);
  auto file = FileStream::FromBytes(fileBytes);
  FrameSet set;
  set.video = video;
  set.palette = palette;
  DecodeFrame(*file, set, {offset, compressed != 0}, {PixelFormat::Bgr24, width, height, pixels});
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

// The frame set's row `index` exported.
inline Bytes ExpectedFrameTga(const ViewerState& state, const Bytes& fileBytes, int index) {
  const FrameEntry& row = state.frames.frameTable.at(std::size_t(index));
  return ExpectedTga(fileBytes, row.dataOffset, row.width, row.height, state.frames.video, row.pakFlag != 0,
                     state.frames.palette);
}

inline std::vector<UiEvent::Kind> EventKinds(const FakeUserInterface& ui) {
  std::vector<UiEvent::Kind> kinds;
  for (const UiEvent& event : ui.events) kinds.push_back(event.kind);
  return kinds;
}

}  // namespace noxa::test
