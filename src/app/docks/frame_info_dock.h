#pragma once
// The frame information dock: what the frame on show holds, the pixel under
// the pointer and, for a paletted set, its palette. It reads the file
// through a stream of its own, and only while it is shown.

#include <QDockWidget>
#include <string>

#include "viewer/frame_facts.h"

class QLabel;

namespace noxa {
struct ViewerState;
}

namespace noxa::shell {

class PaletteView;

class FrameInfoDock : public QDockWidget {
  Q_OBJECT

 public:
  FrameInfoDock(const ViewerState& state, QWidget* parent = nullptr);

  // Reads the frame on show again when it is another than the one shown
  // here (another file, frame or read of the file).
  void Follow();
  // The frame pixel under the pointer, or none (x < 0) beside the frame.
  void ShowPointer(int x, int y);

  QString Text() const;
  QString PointerText() const;
  QString PaletteEntryText() const;
  PaletteView* PaletteSwatches() const { return palette_; }

 private:
  // What tells one frame on show from another.
  struct Key {
    std::string path;
    int fileOpen = 0;
    int frame = 0;
    const void* file = nullptr;
    std::int64_t fileLength = 0;
    bool operator==(const Key&) const = default;
  };
  Key KeyOfShown() const;
  void Inspect();
  void ShowPaletteEntry(int index);

  const ViewerState& state_;
  FrameInspection inspection_;
  Key shown_;
  bool inspected_ = false;
  QLabel* text_ = nullptr;
  QLabel* pointer_ = nullptr;
  PaletteView* palette_ = nullptr;
  QLabel* paletteEntry_ = nullptr;
};

}  // namespace noxa::shell
