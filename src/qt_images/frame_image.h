#pragma once
// A frame of an opened container as a picture for Qt's PNG writer, as the
// PNG export writes it: in true colour, and a paletted frame with the file's
// own indices.

#include <QImage>

#include "format/container_info.h"
#include "format/picture.h"

namespace noxa::qt_images {

// A paletted (VIDEO 19) frame as an indexed picture (QImage::Format_Indexed8):
// the file's indices, and its palette in true colour as the colour table,
// so that two entries of one colour stay apart. Any other frame in true
// colour, opaque (QImage::Format_RGB32). A null image for a frame without
// pixels, or one that cannot be decoded: `refusal` then says why, or stays
// None for a side of 0.
QImage FrameIndexedImage(ContainerInfo& info, const FrameEntry& row, PictureRefusal& refusal);

}  // namespace noxa::qt_images
