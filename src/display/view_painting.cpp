#include "display/view_painting.h"

#include "viewer/viewer_state.h"

namespace noxa {

void PaintView(ViewerState& state, ViewCanvas& canvas) {
  (void)state, (void)canvas;  // placeholder until view painting lands
}

}  // namespace noxa
