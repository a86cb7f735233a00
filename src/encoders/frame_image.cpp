#include "encoders/frame_image.h"

#include "format/bgr_picture.h"
#include "encoders/image_output.h"

namespace noxa::tool {

QImage FrameImage(ContainerInfo& info, const FrameEntry& row) {
  const std::optional<BgrPicture> picture = DecodeToPicture(*info.file, info.set, row);
  return picture ? BgrImage(*picture) : QImage();
}

}  // namespace noxa::tool
