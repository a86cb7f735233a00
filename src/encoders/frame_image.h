#pragma once
// A frame of an opened container as a picture for Qt's PNG writer, as
// the PNG export writes it, decoded in true colour by DecodeToTrueColour
// (format/true_colour_picture.h). Sheets and animations take their frames
// in RGBA instead (format/rgba_picture.h).

#include <QImage>

#include "format/container_info.h"

namespace noxa::tool {

// The frame's pixels in true colour, opaque (QImage::Format_RGB32,
// one 0xffRRGGBB word a pixel). A null image for a frame without pixels or
// of a size that cannot be decoded.
QImage FrameImage(ContainerInfo& info, const FrameEntry& row);

// A paletted (VIDEO 19) frame as an indexed picture (QImage::Format_Indexed8):
// the file's indices, and its palette in true colour as the colour table,
// so that two entries of one colour stay apart. Any other frame as
// FrameImage gives it.
QImage FrameIndexedImage(ContainerInfo& info, const FrameEntry& row);

}  // namespace noxa::tool
