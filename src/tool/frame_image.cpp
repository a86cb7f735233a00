/*
 * Decodes one frame of an opened container into a 24-bit blue, green, red buffer of the frame's
 * size and wraps it as a QImage; when the buffer has no pixels, an empty QImage is returned and
 * nothing is decoded.
 */
#include "tool/frame_image.h"

#include "export/frame_buffer.h"
#include "tool/image_output.h"

namespace noxa::tool {

QImage FrameImage(ContainerInfo& info, const FrameEntry& row) {
  const FrameBuffer bgr = NewFrameBuffer(PixelFormat::Bgr24, row.width, row.height);
  if (!bgr.pixels) return QImage();
  DecodeFrame(*info.file, info.set, StreamOf(row), bgr.destination);
  return BgrImage(row.width, row.height, bgr.pixels.get());
}

}  // namespace noxa::tool
