#include "export/frame_export.h"

#include <span>

#include "export/export_messages.h"
#include "export/tga_header.h"
#include "viewer/decoders.h"
#include "viewer/viewer_state.h"

namespace noxa {
namespace {

// Leaves `pixels` as allocated (black) when the seek fails: reading on from
// wherever the file stood would put another frame's bytes in this one.
void DecodeAt24(ViewerState& state, const FrameSource& frame, std::span<std::uint8_t> pixels) {
  FileStream& file = *state.file;
  if (!file.Seek(frame.dataOffset)) return;
  if (state.video == kVideo16) {
    DecodeFrame16(file, frame.width, frame.height, 24, frame.compressed, pixels);
  } else if (state.video == kVideo8) {
    DecodeFrame8(file, frame.width, frame.height, 24, state.palette, pixels);
  }
}

}  // namespace

bool ExportFrame(ViewerState& state, UserInterface& ui, OutputFile& out, const FrameSource& frame) {
  const TgaHeader header = MakeTgaHeader(frame.width, frame.height);
  // Negative and oversized frames get no buffer, as a failed allocation. Two
  // negative sides would make a positive product, so the sides are looked at.
  const bool negative = frame.width < 0 || frame.height < 0;
  const std::int64_t size = negative ? -1 : FrameBytes(frame.width, frame.height, kTgaBytesPerPixel);
  const PixelBuffer pixels = AllocatePixelBuffer(size);
  if (!pixels) {
    ui.MessageBox(kCantCreateBufferText, kApplicationName);
    out.Close();
    return false;
  }
  DecodeAt24(state, frame, std::span<std::uint8_t>(pixels.get(), std::size_t(size)));
  out.Write(header.data(), header.size());
  out.Write(pixels.get(), std::size_t(size));
  if (!out.Close()) {
    ui.MessageBox(kCantWriteFileText, kApplicationName);
    return false;
  }
  return true;
}

bool CheckCreated(const OutputFile& out, UserInterface& ui) {
  if (out.IsOpen()) return true;
  ui.MessageBox(kCantCreateFileText, kApplicationName);
  return false;
}

void BeginSaving(ViewerState& state, UserInterface& ui) {
  state.savingText = kSavingText;
  state.savingFlag = 1;
  ui.RequestRepaint();
}

void EndSaving(ViewerState& state, UserInterface& ui) {
  state.savingFlag = 0;
  ui.RequestRepaint();
}

}  // namespace noxa
