#include "app/window/file_watch.h"

#include <QFileInfo>

namespace noxa::shell {
namespace {

constexpr int kQuietMilliseconds = 150;
// How many quiet spells a deleted file is waited for before the watch ends.
constexpr int kWaitsForAReplacement = 20;

}  // namespace

FileWatch::FileWatch(QObject* parent) : QObject(parent) {
  quiet_.setSingleShot(true);
  quiet_.setInterval(kQuietMilliseconds);
  connect(&watcher_, &QFileSystemWatcher::fileChanged, &quiet_, qOverload<>(&QTimer::start));
  connect(&quiet_, &QTimer::timeout, this, &FileWatch::Settled);
}

void FileWatch::Follow(const QString& path) {
  if (path != path_) {
    if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    quiet_.stop();
    waits_ = 0;
    path_ = path;
  }
  if (!path_.isEmpty() && !watcher_.files().contains(path_)) watcher_.addPath(path_);
}

// A file renamed over the watched one ends the watch on it: it is taken up
// again here, and a file that is gone (deleted, not yet replaced) is waited for.
void FileWatch::Settled() {
  if (path_.isEmpty()) return;
  if (!QFileInfo::exists(path_)) {
    if (++waits_ < kWaitsForAReplacement) quiet_.start();
    return;
  }
  waits_ = 0;
  Follow(path_);
  emit changed();
}

}  // namespace noxa::shell
