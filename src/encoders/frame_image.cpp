#include "encoders/frame_image.h"

#include "format/frame_buffer.h"
#include "encoders/image_output.h"

namespace noxa::tool {

QImage FrameImage(ContainerInfo& info, const FrameEntry& row) {
  const FrameBuffer bgr = NewFrameBuffer(PixelFormat::Bgr24, row.width, row.height);
  if (!bgr.pixels) return QImage();
  DecodeFrame(*info.file, info.set, StreamOf(row), bgr.destination);
  return BgrImage(row.width, row.height, bgr.pixels.get());
}

}  // namespace noxa::tool
