/*
 * Keeps the recent-file list, most recent first and capped at kMaxEntries. It also turns a path
 * into the text a menu shows: the bare name when the file lies in the current folder, otherwise
 * the path shortened from the left behind "/...". For the menu, every "&" is doubled and a
 * numbered mnemonic is put in front. Paths are split only at "/".
 */
#include "app/settings/recent_file_list.h"

namespace noxa::shell {
namespace {

constexpr QChar kSeparator = u'/';
const QString kEllipsis = QStringLiteral("/...");

QString FolderOf(const QString& path) {
  const int slash = path.lastIndexOf(kSeparator);
  if (slash < 0) return QString();
  // A file in the root gives "/", so it still matches a currentDir of "/".
  return slash == 0 ? QString(kSeparator) : path.left(slash);
}

// With no slash, lastIndexOf gives -1, so mid(0) returns the whole path.
QString NameOf(const QString& path) { return path.mid(path.lastIndexOf(kSeparator) + 1); }

// Drops leading folders, one at a time, behind "/..." until the rest fits.
QString Abbreviate(const QString& path, int maxLength) {
  if (path.size() <= maxLength) return path;
  const QString name = NameOf(path);
  // When not even "/.../name" fits, only the bare name is returned.
  if (kEllipsis.size() + 1 + name.size() > maxLength) return name;
  // The search starts at index 1 so that a leading "/" is never a cut point.
  int cut = path.indexOf(kSeparator, 1);
  // Trace with "/a/bb/ccc/name.txt" (18 characters) and a maximum of 14. A cut at 2 gives 4+16=20
  // and a cut at 5 gives 4+13=17, both too long. A cut at 9 gives 4+9=13, so the result is
  // "/.../name.txt".
  while (cut >= 0 && kEllipsis.size() + (path.size() - cut) > maxLength) {
    cut = path.indexOf(kSeparator, cut + 1);
  }
  return cut < 0 ? name : kEllipsis + path.mid(cut);
}

}  // namespace

void RecentFileList::Add(const QString& path) {
  if (path.isEmpty()) return;
  // Removing before prepending moves an equal path to the top, so the list never holds duplicates.
  entries_.removeAll(path);
  entries_.prepend(path);
  while (entries_.size() > kMaxEntries) entries_.removeLast();
}

void RecentFileList::Remove(int index) {
  if (index >= 0 && index < entries_.size()) entries_.removeAt(index);
}

QString RecentFileDisplayName(const QString& path, const QString& currentDir, int maxLength) {
  // This is an exact string comparison, so a currentDir with a trailing slash never matches.
  if (!currentDir.isEmpty() && FolderOf(path) == currentDir) return NameOf(path);
  return Abbreviate(path, maxLength);
}

QString RecentFileMenuText(int number, const QString& path, const QString& currentDir) {
  QString name = RecentFileDisplayName(path, currentDir);
  // The doubling is done before the prefix is added, so only the leading "&" becomes a mnemonic.
  name.replace(u'&', QStringLiteral("&&"));
  return QStringLiteral("&%1 ").arg(number) + name;
}

}  // namespace noxa::shell
