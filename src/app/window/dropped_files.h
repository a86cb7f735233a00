#pragma once
// What a file manager drops on the window: a list of URLs, of which the
// first local file is the one opened.

#include <QString>

class QMimeData;

namespace noxa::shell {

// The first local file named by the drop, or empty when there is none.
QString FirstDroppedFile(const QMimeData* data);

}  // namespace noxa::shell
