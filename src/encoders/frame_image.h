#pragma once
// A frame of an inspected container as a picture. The commands that make
// pictures (sheet, anim) take their frames from here, decoded by
// DecodeToPicture (format/bgr_picture.h) as every export's are.

#include <QImage>

#include "format/container_info.h"

namespace noxa::tool {

// The frame's pixels as export writes them, opaque (QImage::Format_RGB32,
// one 0xffRRGGBB word a pixel). A null image for a frame without pixels or
// of a size that cannot be decoded.
QImage FrameImage(ContainerInfo& info, const FrameEntry& row);

}  // namespace noxa::tool
