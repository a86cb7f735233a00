#pragma once
// Keeps the recent-file list in the user's settings: group "Recent File List",
// values File1 to File4, read at start-up and written when the program ends.
// Beside it, the folder the open and save dialogs start in.

#include <memory>

#include <QSettings>

#include "app/settings/recent_file_list.h"

namespace noxa::shell {

// The settings of the program: organisation "Local AppWizard-Generated
// Applications", application "NOXA", in the platform's native format.
std::unique_ptr<QSettings> OpenProgramSettings();

RecentFileList LoadRecentFiles(QSettings& settings);
// Replaces the whole group, so that entries dropped from the list are gone.
void SaveRecentFiles(QSettings& settings, const RecentFileList& list);

// Empty when none was kept.
QString LoadDialogFolder(QSettings& settings);
void SaveDialogFolder(QSettings& settings, const QString& folder);

}  // namespace noxa::shell
