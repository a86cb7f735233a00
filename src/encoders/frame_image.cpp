#include "encoders/frame_image.h"

#include "format/true_colour_picture.h"
#include "encoders/image_output.h"

namespace noxa::tool {

QImage FrameImage(ContainerInfo& info, const FrameEntry& row) {
  const std::optional<TrueColourPicture> picture = DecodeToTrueColour(*info.file, info.set, row);
  return picture ? TrueColourImage(*picture) : QImage();
}

}  // namespace noxa::tool
