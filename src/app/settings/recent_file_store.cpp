/*
 * Reads and writes the recent-file list and the dialogs' starting folder through a QSettings, such
 * as the one OpenProgramSettings opens. Loading feeds the stored values into a RecentFileList,
 * last to first, so that File1 ends up on top. Saving clears the group and writes back what
 * remains in the list.
 */
#include "app/settings/recent_file_store.h"

#include "app/window/shell_strings.h"
#include "ports/user_interface.h"

namespace noxa::shell {
namespace {

// Outside the recent-file group, which is replaced as a whole.
constexpr const char* kDialogFolderKey = "Settings/Dialog Folder";

QString EntryKey(int number) { return QString::fromLatin1(kRecentFileEntry).arg(number); }

}  // namespace

std::unique_ptr<QSettings> OpenProgramSettings() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kRegistryKey),
                                     QString::fromLatin1(noxa::kApplicationName));
}

RecentFileList LoadRecentFiles(QSettings& settings) {
  RecentFileList list;
  settings.beginGroup(QString::fromLatin1(kRecentFileSection));
  // Adding from the highest number down leaves File1 at the top. Missing values read as empty
  // strings, which Add skips, and repeated paths collapse into one entry.
  for (int number = RecentFileList::kMaxEntries; number >= 1; --number) {
    list.Add(settings.value(EntryKey(number)).toString());
  }
  settings.endGroup();
  return list;
}

void SaveRecentFiles(QSettings& settings, const RecentFileList& list) {
  // Removing the group first drops File values beyond the list's current length.
  settings.remove(QString::fromLatin1(kRecentFileSection));
  settings.beginGroup(QString::fromLatin1(kRecentFileSection));
  const QStringList& entries = list.Entries();
  // Numbers start at 1, so entries[0] is written as File1.
  for (int i = 0; i < entries.size(); ++i) settings.setValue(EntryKey(i + 1), entries[i]);
  settings.endGroup();
  settings.sync();
}

QString LoadDialogFolder(QSettings& settings) {
  return settings.value(QString::fromLatin1(kDialogFolderKey)).toString();
}

void SaveDialogFolder(QSettings& settings, const QString& folder) {
  // An empty folder never overwrites one already kept.
  if (folder.isEmpty()) return;
  settings.setValue(QString::fromLatin1(kDialogFolderKey), folder);
  settings.sync();
}

}  // namespace noxa::shell
