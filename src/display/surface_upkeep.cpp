#include "display/surface_upkeep.h"

#include "viewer/surface_operations.h"
#include "viewer/viewer_state.h"

namespace noxa {

void RestoreSurfaces(ViewerState& state) {
  if (!state.primarySurface || !state.primarySurface->IsLost()) return;
  state.primarySurface->Restore();
  // A background lost with the screen would otherwise never be blitted again.
  if (state.backgroundSurface && state.backgroundSurface->IsLost()) {
    state.backgroundSurface->Restore();
    ClearSurface(*state.backgroundSurface);
  }
  if (!state.imageSurface || !state.imageSurface->IsLost()) return;
  state.imageSurface->Restore();
  if (state.pixelBuffer) {
    UploadPixels(*state.imageSurface, state.pixelBuffer.get(), state.width, state.height, state.bitsPerPixel);
  }
}

}  // namespace noxa
