#pragma once
// The list of recently used files: full paths, most recent first, at most
// four. It knows nothing of where it is kept.

#include <QString>
#include <QStringList>

namespace noxa::shell {

class RecentFileList {
 public:
  static constexpr int kMaxEntries = 4;

  // Puts `path` at the top; an equal entry moves up, the oldest falls off.
  void Add(const QString& path);
  // Out-of-range indexes are ignored.
  void Remove(int index);

  const QStringList& Entries() const { return entries_; }
  bool IsEmpty() const { return entries_.isEmpty(); }

 private:
  QStringList entries_;
};

// The path as a menu shows it: only the file name when it lies in
// `currentDir`, otherwise the path shortened from the left to at most
// `maxLength` characters ("/.../folder/name"), or the bare file name when even
// that is too long.
QString RecentFileDisplayName(const QString& path, const QString& currentDir, int maxLength = 30);

// "&1 name": the entry's number (from 1), then its display name with every
// "&" doubled so that none becomes a mnemonic.
QString RecentFileMenuText(int number, const QString& path, const QString& currentDir);

}  // namespace noxa::shell
