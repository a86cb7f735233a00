/*
 * Tracks only the document's title and path: opening checks that the file exists and opens for
 * reading, and reads nothing from it.
 */
#include "app/window/nox_doc.h"

#include <QFile>
#include <QFileInfo>

#include "app/window/shell_strings.h"

CNOXDoc::CNOXDoc() { OnNewDocument(); }

void CNOXDoc::OnNewDocument() {
  title_ = QString::fromLatin1(noxa::shell::kDefaultDocumentTitle);
  pathName_.clear();
}

CNOXDoc::OpenResult CNOXDoc::OnOpenDocument(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return OpenResult::NotFound;
  QFile file(path);
  // A folder, or a file that won't open, fails and leaves the title and path as they were.
  if (info.isDir() || !file.open(QIODevice::ReadOnly)) return OpenResult::Failed;
  title_ = info.fileName();
  pathName_ = info.absoluteFilePath();
  return OpenResult::Opened;
}
