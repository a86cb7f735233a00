#include "tool/frame_image.h"

#include "export/frame_decode.h"
#include "tool/image_output.h"

namespace noxa::tool {

QImage FrameImage(ContainerInfo& info, const FrameEntry& row) {
  const PixelBuffer bgr = DecodeFrameAt24(*info.file, info.set.video, info.set.palette,
                                          {row.width, row.height, row.pakFlag, row.dataOffset});
  return bgr ? BgrImage(row.width, row.height, bgr.get()) : QImage();
}

}  // namespace noxa::tool
