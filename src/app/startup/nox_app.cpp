#include "app/startup/nox_app.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "app/dialogs/about_dlg.h"
#include "app/dialogs/goto_frame_dlg.h"
#include "app/settings/recent_file_store.h"
#include "app/settings/view_look_store.h"
#include "app/settings/window_layout_store.h"
#include "app/startup/start_arguments.h"
#include "app/startup/start_trace.h"
#include "app/window/nox_view.h"
#include "app/window/shell_strings.h"
#include "viewer/folder_files.h"

using noxa::shell::CommandLineInfo;

namespace {

noxa::QtDialogs DialogsOf(const CNOXApp::Options& options) {
  noxa::QtDialogs dialogs;
  if (options.showMessageBox) dialogs.messageBox = options.showMessageBox;
  dialogs.gotoFrame = RunGotoFrameDialog;
  return dialogs;
}

// How often changed settings are looked for.
constexpr int kSettingsCheckMilliseconds = 1000;

}  // namespace

CNOXApp::CNOXApp(noxa::ViewerState& state, Options options)
    : state_(state), options_(std::move(options)), ui_(nullptr, DialogsOf(options_)) {
  settingsWrites_.setMaxThreadCount(1);
  settingsCheck_.setInterval(kSettingsCheckMilliseconds);
  connect(&settingsCheck_, &QTimer::timeout, this, &CNOXApp::StoreChangedSettings);
}

CNOXApp::~CNOXApp() { ui_.SetOwner(nullptr); }

std::unique_ptr<QSettings> CNOXApp::OpenSettings() const {
  return options_.openSettings ? options_.openSettings() : noxa::shell::OpenProgramSettings();
}

bool CNOXApp::InitInstance(const QStringList& arguments) {
  const std::unique_ptr<QSettings> settings = OpenSettings();
  recentFiles_ = noxa::shell::LoadRecentFiles(*settings);
  storedDialogFolder_ = noxa::shell::LoadDialogFolder(*settings);
  ui_.SetDialogFolder(storedDialogFolder_);
  storedDockLayout_ = noxa::shell::LoadDockLayout(*settings);
  noxa::shell::StartTrace("settings read");
  CommandLineInfo info = noxa::shell::ParseCommandLine(arguments);
  // A folder opens its first picture file, and Page Down walks the rest.
  QString emptyFolder;
  if (info.shellCommand == CommandLineInfo::ShellCommand::FileOpen && QFileInfo(info.fileName).isDir()) {
    const auto files = noxa::PictureFilesOf(QFile::encodeName(info.fileName).toStdString());
    if (files.empty()) {
      emptyFolder = QFileInfo(info.fileName).absoluteFilePath();
      info.shellCommand = CommandLineInfo::ShellCommand::FileNew;
    } else {
      info.fileName = QFile::decodeName(files.front().c_str());
    }
  }
  if (!OnFileNew()) return false;
  if (info.shellCommand == CommandLineInfo::ShellCommand::FileOpen && !OpenDocumentFile(info.fileName)) {
    ui_.SetOwner(nullptr);
    frame_.reset();
    return false;
  }
  noxa::shell::StartTrace("document opened (caption, recent list)");
  frame_->show();
  noxa::shell::StartTrace("window shown");
  frame_->repaint();
  noxa::shell::StartTrace("window painted");
  if (info.shellCommand == CommandLineInfo::ShellCommand::FileOpen) OpenIntoViewer();
  noxa::shell::StartTrace("file read into the viewer");
  if (!emptyFolder.isEmpty()) {
    ui_.MessageBox(QString::fromLatin1(noxa::shell::kFolderWithoutPictures).arg(emptyFolder).toStdString(), "",
                   noxa::MessageIcon::Exclamation);
  }
  return true;
}

// The list and the look are stored as they change; what is left is what
// changed since the last check, usually nothing, so that the end waits for
// no disk.
void CNOXApp::ExitInstance() {
  settingsCheck_.stop();
  StoreChangedSettings();
  settingsWrites_.waitForDone();
}

void CNOXApp::StoreChangedSettings() {
  const QString folder = ui_.DialogFolder();
  if (!folder.isEmpty() && folder != storedDialogFolder_) {
    storedDialogFolder_ = folder;
    StoreInBackground([folder](QSettings& settings) { noxa::shell::SaveDialogFolder(settings, folder); });
  }
  if (!frame_) return;
  const QByteArray layout = noxa::shell::DockLayoutOf(*frame_);
  if (layout != storedDockLayout_) {
    storedDockLayout_ = layout;
    StoreInBackground([layout](QSettings& settings) { noxa::shell::SaveDockLayout(settings, layout); });
  }
}

// Settings objects are made per thread: each one reads and writes the file
// under its lock.
void CNOXApp::StoreInBackground(std::function<void(QSettings&)> write) {
  settingsWrites_.start([open = options_.openSettings, write = std::move(write)] {
    const std::unique_ptr<QSettings> settings = open ? open() : noxa::shell::OpenProgramSettings();
    write(*settings);
  });
}

// The new document: the frame with its view, toolbar and status bar, then the
// default title.
bool CNOXApp::OnFileNew() {
  auto frame = std::make_unique<CMainFrame>(state_, ui_);
  noxa::shell::StartTrace("main frame made (actions, menus)");
  if (!frame->Create(options_.prepareView)) {
    ui_.MessageBox(noxa::shell::kFailedToCreateDocument, "", noxa::MessageIcon::Exclamation);
    return false;
  }
  frame_ = std::move(frame);
  ui_.SetOwner(frame_.get());
  // The look the user chose last time, kept as soon as it changes again.
  frame_->View()->SetLook(noxa::shell::LoadViewLook(*OpenSettings()));
  connect(frame_->View(), &CNOXView::lookChanged, this, [this] {
    StoreInBackground(
        [look = frame_->View()->Look()](QSettings& settings) { noxa::shell::SaveViewLook(settings, look); });
  });
  // The docks where the user left them; the toolbar starts along the top.
  // A dock shown, hidden, floated or moved is stored at once, beside the
  // window; a size changed by hand is found by the next check.
  noxa::shell::RestoreDockLayout(*frame_, *frame_->ToolBar(), storedDockLayout_);
  for (QDockWidget* dock : frame_->findChildren<QDockWidget*>()) {
    for (const auto changed : {&QDockWidget::visibilityChanged, &QDockWidget::topLevelChanged}) {
      connect(dock, changed, this, &CNOXApp::StoreChangedSettings, Qt::QueuedConnection);
    }
    connect(dock, &QDockWidget::dockLocationChanged, this, &CNOXApp::StoreChangedSettings, Qt::QueuedConnection);
  }
  settingsCheck_.start();
  connect(frame_.get(), &CMainFrame::aboutRequested, this, &CNOXApp::OnAbout);
  connect(frame_.get(), &CMainFrame::recentFileChosen, this, &CNOXApp::OnOpenRecentFile);
  connect(frame_.get(), &CMainFrame::fileOpened, this, &CNOXApp::OnViewerOpenedFile);
  connect(frame_.get(), &CMainFrame::fileShown, this, &CNOXApp::OnViewerShowedFile);
  connect(frame_.get(), &CMainFrame::fileDropped, this, &CNOXApp::OpenFromDesktop);
  // The edit commands' file dialogs start where Open, Save one and Save all left theirs.
  frame_->Editing().ShareDialogFolder([this] { return ui_.DialogFolder(); },
                                      [this](const QString& folder) { ui_.SetDialogFolder(folder); });
  document_.OnNewDocument();
  frame_->SetDocumentTitle(document_.GetTitle());
  UpdateRecentFileMenu();
  noxa::shell::StartTrace("new document");
  return true;
}

// Opens `path` as the document: nothing is read; only the title and the
// recent-file list change.
bool CNOXApp::OpenDocumentFile(const QString& path) {
  const QString fullPath = QFileInfo(path).absoluteFilePath();
  switch (document_.OnOpenDocument(fullPath)) {
    case CNOXDoc::OpenResult::Opened:
      frame_->SetDocumentTitle(document_.GetTitle());
      AddToRecentFileList(document_.GetPathName());
      return true;
    case CNOXDoc::OpenResult::NotFound:
      ui_.MessageBox(QString::fromLatin1(noxa::shell::kFileNotFound).arg(fullPath).toStdString(), "",
                     noxa::MessageIcon::Exclamation);
      return false;
    case CNOXDoc::OpenResult::Failed: break;
  }
  ui_.MessageBox(noxa::shell::kFailedToOpenDocument, "", noxa::MessageIcon::Exclamation);
  return false;
}

// The document's file into the viewer, as Open does after its dialog; the
// dialogs then start in its folder.
void CNOXApp::OpenIntoViewer() {
  const QString path = document_.GetPathName();
  ui_.SetDialogFolder(QFileInfo(path).absolutePath());
  StoreChangedSettings();
  frame_->OpenFileWithoutDialog(path);
}

void CNOXApp::OnOpenRecentFile(int index) {
  if (index < 0 || index >= recentFiles_.Entries().size()) return;
  const QString path = recentFiles_.Entries().at(index);
  if (!OpenDocumentFile(path)) {
    recentFiles_.Remove(index);
    StoreRecentFiles();
    UpdateRecentFileMenu();
    return;
  }
  OpenIntoViewer();
}

void CNOXApp::OpenFromDesktop(const QString& path) {
  if (OpenDocumentFile(path)) OpenIntoViewer();
}

void CNOXApp::OnViewerOpenedFile(const QString& path) {
  OpenDocumentFile(path);
  StoreChangedSettings();
}

void CNOXApp::OnViewerShowedFile(const QString& path) {
  if (document_.OnOpenDocument(QFileInfo(path).absoluteFilePath()) == CNOXDoc::OpenResult::Opened) {
    frame_->SetDocumentTitle(document_.GetTitle());
  }
}

void CNOXApp::AddToRecentFileList(const QString& path) {
  recentFiles_.Add(path);
  StoreRecentFiles();
  UpdateRecentFileMenu();
}

// The list is stored as soon as it changes, so a program that is killed
// keeps what it had.
void CNOXApp::StoreRecentFiles() {
  StoreInBackground([list = recentFiles_](QSettings& settings) { noxa::shell::SaveRecentFiles(settings, list); });
}

void CNOXApp::UpdateRecentFileMenu() {
  if (!frame_) return;
  const QString currentDir = QDir::currentPath();
  QStringList texts;
  const QStringList& entries = recentFiles_.Entries();
  for (int i = 0; i < entries.size(); ++i) {
    texts.append(noxa::shell::RecentFileMenuText(i + 1, entries[i], currentDir));
  }
  frame_->SetRecentFiles(texts);
}

void CNOXApp::OnAbout() {
  CAboutDlg dialog(frame_.get());
  dialog.DoModal();
  noxa::ReturnFocusAfterModal(frame_.get());
}
