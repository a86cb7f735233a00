#pragma once
// The window's export runs noxatool export on the file on show, so that both
// write the very same files. Where a file of other bytes is in the way (a
// frame edited since the last export), the window asks before replacing it.

#include <QString>
#include <QStringList>

class QWidget;

namespace noxa {
class UserInterface;
}

namespace noxa::shell {

// $NOXA_NOXATOOL when set, else the noxatool beside the running program,
// else the one on the PATH.
QString NoxatoolPath();

// `options` as ExportDlg::Arguments gives them. The outcome (noxatool's
// summary, or what went wrong) is shown through `ui`.
void RunWindowExport(QWidget* parent, UserInterface& ui, const QString& file, const QStringList& options);

}  // namespace noxa::shell
