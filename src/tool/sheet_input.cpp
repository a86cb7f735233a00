#include "tool/sheet_input.h"

#include "pack/pack_pictures.h"
#include "tool/picture_input.h"

namespace noxa::tool {

std::optional<PictureToPack> SheetCutter::Cut(const SheetFrame& frame, std::optional<QRgb> transparent,
                                              std::string& error) {
  if (!image_ || path_ != frame.image) {
    path_ = frame.image;
    image_ = ReadImageFile(frame.image, error);
    if (!image_) {
      error = frame.image.string() + ", its sheet: " + error;
      return std::nullopt;
    }
  }
  const SheetMapFrame rectangle{"", frame.name, frame.x, frame.y, frame.width, frame.height};
  return pack::CutSheetPicture(*image_, rectangle, frame.image.filename().string(), transparent, error);
}

}  // namespace noxa::tool
