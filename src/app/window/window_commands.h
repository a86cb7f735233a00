#pragma once
// The commands of the command table that act on the window itself rather
// than on the viewer state: the main frame implements them, and the table
// names them here, so that the table knows nothing of the frame.

#include "display/view_look.h"
#include "display/view_zoom.h"

namespace noxa::shell {

// What a row hands to a handler that serves a family of rows: the zoom each
// View > Zoom row picks, the backdrop each background row picks.
struct CommandArgument {
  ZoomMode zoomMode = ZoomMode::Automatic;
  int zoomFactor = 1;  // ZoomMode::Factor only
  ViewBackdrop backdrop = ViewBackdrop::Black;
};

class WindowCommands {
 public:
  // File
  virtual void OnFileOpen() = 0;
  virtual void OnExport() = 0;
  virtual void OnAppExit() = 0;
  virtual void OnSaveFrameSet() = 0;
  virtual void OnSaveFrameSetAs() = 0;
  // Edit
  virtual void OnCopyFrame() = 0;
  // Edit: changing the frame set
  virtual void OnUndo() = 0;
  virtual void OnRedo() = 0;
  virtual void OnPasteFrame() = 0;
  virtual void OnReplaceFrame() = 0;
  virtual void OnInsertFrames() = 0;
  virtual void OnDeleteFrames() = 0;
  virtual void OnDuplicateFrame() = 0;
  virtual void OnMoveFrames() = 0;
  virtual void OnReverseFrames() = 0;
  virtual void OnFramesFromSheet() = 0;
  virtual void OnEditPalette() = 0;
  // View: the bars and the docks
  virtual void OnViewToolbar() = 0;
  virtual bool IsToolbarShown() const = 0;
  virtual void OnViewStatusBar() = 0;
  virtual bool IsStatusBarShown() const = 0;
  virtual void OnViewFrameOverview() = 0;
  virtual bool IsFrameOverviewShown() const = 0;
  virtual void OnViewFrameInformation() = 0;
  virtual bool IsFrameInformationShown() const = 0;
  // View: playing
  virtual void OnPlayPause() = 0;
  virtual bool IsPlaying() const = 0;
  virtual void OnPlayFaster() = 0;
  virtual void OnPlaySlower() = 0;
  // View: the view's size and look
  virtual void OnZoom(const CommandArgument& zoom) = 0;
  virtual bool IsZoom(const CommandArgument& zoom) const = 0;
  virtual void OnBackdrop(const CommandArgument& backdrop) = 0;
  virtual bool IsBackdrop(const CommandArgument& backdrop) const = 0;
  virtual void OnKeyTransparent() = 0;
  virtual bool IsKeyTransparent() const = 0;
  virtual void OnChooseKeyColour() = 0;
  virtual void OnStatusLineShown() = 0;
  virtual void OnTryPalette() = 0;
  virtual bool IsStatusLineShown() const = 0;
  // Help: the About box belongs to the application; the window passes it on.
  virtual void OnAppAbout() = 0;

 protected:
  ~WindowCommands() = default;
};

}  // namespace noxa::shell
