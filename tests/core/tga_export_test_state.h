#pragma once
// Viewer states for the export tests, filled as an Open of a fixture file
// would leave them, and the 24-bit pictures the export must write.

#include <filesystem>
#include <string>
#include <vector>

#include "export/tga_header.h"
#include "support/fakes.h"
#include "support/fixtures.h"
#include "viewer/decoders.h"
#include "viewer/viewer_state.h"

namespace noxa::test {

// Writes `bytes` as `name` in `folder` and opens it as the viewer would:
// a TBF as a picture, a TGP or TAF as a frame set on frame 0, anything else
// leaves the state Unshown with the picture fields as they were.
inline void OpenFixture(ViewerState& state, const TempFolder& folder, const std::string& name, const Bytes& bytes) {
  const std::string path = folder.Write(name, bytes);
  const ChosenFile chosen = ChooseFile(path);
  state.file = FileStream::Open(path);
  state.filePath = chosen.path;
  state.fileName = chosen.name;
  state.fileExt = chosen.extension;
  state.fileOpen = 0;
  state.multiFrame = 0;
  const FrameSet set = ReadFrameSet(*state.file);
  if (set.format == ImageFormat::None) return;
  state.fileOpen = 1;
  state.currentFrame = 0;
  state.video = set.video;
  if (set.format == ImageFormat::Tbf) {
    state.numFrames = 0;
    state.width = set.tbfHeader.width;
    state.height = set.tbfHeader.height;
    state.compressed = set.tbfHeader.pakFlag != 0;
    return;
  }
  state.multiFrame = 1;
  state.numFrames = set.frameCount;
  state.frameTable = set.frames;
  if (set.format == ImageFormat::Taf && set.video != kVideo16) state.palette = set.palette;
  if (!set.frames.empty()) {
    state.width = set.frames[0].width;
    state.height = set.frames[0].height;
    state.compressed = set.frames[0].pakFlag != 0;
  }
}

// Shows frame `index` of the frame set as Next or Go to frame would.
inline void ShowFrame(ViewerState& state, int index) {
  const FrameEntry& row = state.frameTable.at(std::size_t(index));
  state.currentFrame = index;
  state.width = row.width;
  state.height = row.height;
  state.compressed = row.pakFlag != 0;
}

// The TGA file the export must write: the header, then the pixels as the
// decoders give them at 24 bits from `offset` of `fileBytes`.
inline Bytes ExpectedTga(const Bytes& fileBytes, std::int64_t offset, int width, int height, int video,
                         int compressed, const Palette& palette = {}) {
  const TgaHeader header = MakeTgaHeader(width, height);
  Bytes out(header.begin(), header.end());
  Bytes pixels(std::size_t(width) * std::size_t(height) * 3, 0);
  auto file = FileStream::FromBytes(fileBytes);
  file->Seek(offset);
  if (video == kVideo16) DecodeFrame16(*file, width, height, 24, compressed, pixels);
  if (video == kVideo8) DecodeFrame8(*file, width, height, 24, palette, pixels);
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

// The frame set's row `index` exported.
inline Bytes ExpectedFrameTga(const ViewerState& state, const Bytes& fileBytes, int index) {
  const FrameEntry& row = state.frameTable.at(std::size_t(index));
  return ExpectedTga(fileBytes, row.dataOffset, row.width, row.height, state.video, row.pakFlag != 0,
                     state.palette);
}

inline std::vector<UiEvent::Kind> EventKinds(const FakeUserInterface& ui) {
  std::vector<UiEvent::Kind> kinds;
  for (const UiEvent& event : ui.events) kinds.push_back(event.kind);
  return kinds;
}

}  // namespace noxa::test
