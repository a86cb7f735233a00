#pragma once
// Watches the file on show, so that a file another program rewrites (noxatool
// pack, an editor's save) is read again at once. Writers replace a file in
// several steps (a temporary file renamed over it, or a write in pieces), so
// a change is reported once things have been quiet for a moment.

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace noxa::shell {

class FileWatch : public QObject {
  Q_OBJECT

 public:
  explicit FileWatch(QObject* parent = nullptr);

  // Watches `path` from now on (nothing for an empty path); watching the same
  // path again picks it up after a rename replaced it.
  void Follow(const QString& path);
  const QString& Path() const { return path_; }

 signals:
  // The followed file changed on disk and is there to be read.
  void changed();

 private:
  void Settled();

  QFileSystemWatcher watcher_;
  QTimer quiet_;
  QString path_;
  int waits_ = 0;
};

}  // namespace noxa::shell
