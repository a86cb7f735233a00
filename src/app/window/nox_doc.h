#pragma once
// The document of the single-document window. It holds nothing but its
// title and path: opening a file as the document reads nothing from it, and
// it is never modified itself. The changes made to the frame set on show,
// and the question before closing drops them, are the window's editing's
// (app/editing/window_editing.h).

#include <QString>

class CNOXDoc {
 public:
  enum class OpenResult { Opened, NotFound, Failed };

  CNOXDoc();

  // Back to the state of a new document: the default title, no path.
  void OnNewDocument();
  // Checks that `path` can be opened for reading; on success the title
  // becomes the file's name without its folder.
  OpenResult OnOpenDocument(const QString& path);

  const QString& GetTitle() const { return title_; }
  const QString& GetPathName() const { return pathName_; }
  bool IsModified() const { return false; }

 private:
  QString title_;
  QString pathName_;
};
