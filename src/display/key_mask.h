#pragma once
// Which pixels of the frame on show store the key colour. The shown pixels
// cannot tell: two palette entries may hold one colour, and the display's
// depth may merge words. So the frame is decoded once more, into the values
// the file stores, and compared there, as noxatool's --transparent does.

#include <cstdint>
#include <optional>
#include <vector>

#include "format/containers/frame_table.h"

#include "display/view_look.h"

namespace noxa {

struct ViewerState;
class FileStream;

struct KeyMask {
  std::int32_t width = 0, height = 0;
  std::vector<std::uint8_t> hidden;  // one a pixel, rows from the top; 1 where the key is
  bool any = false;                  // at least one pixel is hidden
};

// The row whose pixels are on show: the frame table's current row, or a
// TBF's one picture; none when its size is not the size on show (a load
// that failed part-way), since the mask must match the image pixel for pixel.
std::optional<FrameEntry> FrameOnShow(const ViewerState& state);

// The mask of the frame on show for the key `look` names (the word key for a
// 16-bit set, the index key for a paletted one). Empty when no frame is on
// show, the set has no decoder, or memory is short. Decodes through the
// viewer's file, which DecodeFrame seeks itself.
KeyMask MakeKeyMask(ViewerState& state, const ViewLook& look);

// Keeps the last mask while the frame on show and the key stay the same, so
// that a paint decodes only after the frame changed.
class KeyMaskCache {
 public:
  const KeyMask& For(ViewerState& state, const ViewLook& look);
  // The frame on show may have changed in place (a reload): the next For
  // decodes again.
  void Forget() { known_ = false; }

 private:
  struct Identity {
    const FileStream* file = nullptr;
    std::int64_t offset = 0;
    bool coded = false;
    std::int32_t width = 0, height = 0;
    int video = 0;
    std::uint32_t key = 0;
    friend bool operator==(const Identity&, const Identity&) = default;
  };
  static Identity IdentityOf(const ViewerState& state, const ViewLook& look);

  bool known_ = false;
  Identity identity_;
  KeyMask mask_;
};

}  // namespace noxa
