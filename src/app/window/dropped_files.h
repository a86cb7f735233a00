#pragma once
// What a file manager drops on the window: a list of URLs, of which the
// local files are taken. A dropped file is told by its first bytes, never
// by its name: a TBF, TGP or TAF file is opened; a picture (PNG or WebP by
// their signatures, TGA when its reader takes it) goes into the set on
// show; anything else is refused with a line that says so.

#include <optional>

#include <QString>
#include <QStringList>

#include "format/editing/edited_frame_set.h"

class QMimeData;

namespace noxa::shell {

// The local files named by the drop, in its order; empty when there is none.
QStringList DroppedLocalFiles(const QMimeData* data);

enum class DroppedKind { FrameSet, Picture, Neither };

struct DroppedFile {
  DroppedKind kind = DroppedKind::Neither;
  std::optional<PictureIn> picture;  // a picture's pixels, once read
  QString refusal;                   // why a picture or a file that is neither is not taken
};

// Reads the file at `path` as far as telling its kind needs: the signature
// of a frame set, the whole of a picture.
DroppedFile ReadDroppedFile(const QString& path);

}  // namespace noxa::shell
