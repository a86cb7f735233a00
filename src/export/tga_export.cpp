#include "export/tga_export.h"

#include "viewer/viewer_state.h"

namespace noxa {

TgaHeader MakeTgaHeader(int width, int height) {
  (void)width, (void)height;
  return {};  // placeholder until the export lands
}

// Placeholders until the export lands: they do nothing and say nothing.
void OnSaveOneTga(ViewerState&, UserInterface&) {}
void OnSaveAllTga(ViewerState&, UserInterface&) {}

}  // namespace noxa
