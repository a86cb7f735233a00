#pragma once
// The application: start-up from the command line, the one document and main
// frame, the recent-file list, the About command, and the end of the run.

#include <functional>
#include <memory>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>

#include "app/settings/recent_file_list.h"
#include "app/window/main_frame.h"
#include "app/window/nox_doc.h"
#include "qt_adapters/qt_user_interface.h"

class QSettings;

class CNOXApp : public QObject {
  Q_OBJECT

 public:
  struct Options {
    // Null: the program's own settings (see OpenProgramSettings).
    std::function<std::unique_ptr<QSettings>()> openSettings;
    // Empty: the view's own display set-up.
    CMainFrame::ViewPreparation prepareView;
    // Null: real message boxes. Every message of the program is shown by it.
    noxa::MessageBoxShower showMessageBox;
  };

  explicit CNOXApp(noxa::ViewerState& state, Options options = {});
  ~CNOXApp() override;

  // Reads the recent-file list, runs the command line (arguments without the
  // program name) and shows the main window. False when the program is to
  // end at once: the view was refused or the named file could not be opened.
  bool InitInstance(const QStringList& arguments);
  // Writes back what is not yet stored of the recent-file list, the dialogs'
  // folder, the view's look and the docks' layout, once the writes under way
  // are done.
  void ExitInstance();

  CMainFrame* MainFrame() const { return frame_.get(); }
  const CNOXDoc& Document() const { return document_; }
  const noxa::shell::RecentFileList& RecentFiles() const { return recentFiles_; }
  noxa::QtUserInterface& UserInterface() { return ui_; }

  void OnAbout();
  // The recent-file entry `index` (0 for the most recent) opened as the
  // document and into the viewer; one that cannot be opened is reported and
  // dropped.
  void OnOpenRecentFile(int index);
  // A file from outside the program (a drop on the window) opened as the
  // document and into the viewer; one that cannot be opened is reported.
  void OpenFromDesktop(const QString& path);
  // The viewer's Open opened `path`: it becomes the document, as the command
  // line would make it.
  void OnViewerOpenedFile(const QString& path);
  // The viewer stepped to `path` in its folder: the caption names it; the
  // recent-file list stays as Open left it.
  void OnViewerShowedFile(const QString& path);

 private:
  bool OnFileNew();
  bool OpenDocumentFile(const QString& path);
  void OpenIntoViewer();
  void AddToRecentFileList(const QString& path);
  void UpdateRecentFileMenu();
  void StoreRecentFiles();
  // Hands the settings that changed since they were last stored (the
  // dialogs' folder, the docks' layout) to the writer.
  void StoreChangedSettings();
  // Runs `write` on the settings, on the writer's thread.
  void StoreInBackground(std::function<void(QSettings&)> write);
  std::unique_ptr<QSettings> OpenSettings() const;

  noxa::ViewerState& state_;
  Options options_;
  noxa::QtUserInterface ui_;
  CNOXDoc document_;
  noxa::shell::RecentFileList recentFiles_;
  std::unique_ptr<CMainFrame> frame_;
  // What the settings hold, as last handed to the writer.
  QString storedDialogFolder_;
  QByteArray storedDockLayout_;
  // Looks for changed settings now and then, so that little is left to
  // write when the program ends.
  QTimer settingsCheck_;
  // The settings are written on a thread of its own, one write after the
  // other: the disk's flush under each write would otherwise hold up the
  // window, the start and the end first of all. Destroyed first, waiting
  // for them.
  QThreadPool settingsWrites_;
};
