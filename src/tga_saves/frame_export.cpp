/*
 * Holds the steps both TGA exports share. ExportFrame decodes one frame to 24-bit BGR, puts a TGA
 * header before it, and writes the pair either at once or into a batch, reporting failures through
 * ReportWriteFailure. IsFrameSetFile and FrameSetInTheWayText keep a chosen name from replacing a
 * picture file. BeginSaving and EndSaving raise and lower the saving notice in the viewer state,
 * and each asks for a repaint.
 */
#include "tga_saves/frame_export.h"

#include <filesystem>

#include "format/decoding/frame_decode.h"
#include "format/pixels/pixel_buffer.h"
#include "format/reading/open_container.h"
#include "format/tga/tga_header.h"
#include "format/words/formatted_text.h"
#include "tga_saves/export_messages.h"
#include "viewer/viewer_state.h"

namespace noxa {

void ReportWriteFailure(const WriteResult& result, const std::string& path, UserInterface& ui) {
  if (result.DiskFull()) {
    ui.MessageBox(FormatText(kDiskFullText, path.c_str()), kApplicationName);
  } else {
    // Refused means the writer would not create the file at all; every other failure is a write
    // that did not finish.
    ui.MessageBox(result.Refused() ? kCantCreateFileText : kCantWriteFileText, kApplicationName);
  }
}

bool ExportFrame(ViewerState& state, UserInterface& ui, const std::string& path, const FrameEntry& frame,
                 WriteBatch* batch, bool& diskFull) {
  const DecodedPicture decoded = DecodePicture(*state.file, state.frames, frame, PixelFormat::Bgr24);
  if (!decoded) {
    ui.MessageBox(kCantCreateBufferText, kApplicationName);
    return false;
  }
  const Picture& picture = decoded.picture;
  const TgaHeader header = MakeTgaHeader(picture.width, picture.height);
  // Only width × height × kTgaBytesPerPixel bytes of the decoded buffer are written, exactly the
  // pixel area the header announces.
  const std::span<const std::uint8_t> pixels(picture.bytes.data(),
                                             std::size_t(FrameBytes(picture.width, picture.height, kTgaBytesPerPixel)));
  const WriteResult result = WriteExported(path, {header, pixels}, batch);
  // Set after every write, whether it succeeded or failed, so a caller's frame loop can stop at a
  // full disk.
  diskFull = result.DiskFull();
  if (result.Written()) return true;
  ReportWriteFailure(result, path, ui);
  return false;
}

bool IsFrameSetFile(const std::string& path) { return ContainerFormatAt(path) != ImageFormat::None; }

std::string FrameSetInTheWayText(const std::string& path) {
  return FormatText(kFrameSetInTheWayText, std::filesystem::path(path).filename().string().c_str());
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
