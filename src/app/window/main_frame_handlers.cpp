// The commands of the table that act on the window itself. Each passes the
// work on: to the viewer procedures, the view's look, the docks, the bars or
// the Export dialog.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QStatusBar>
#include <QToolBar>

#include "app/docks/frame_info_dock.h"
#include "app/docks/frame_overview.h"
#include "app/export_dialog/export_dlg.h"
#include "app/export_dialog/window_export.h"
#include "app/settings/recent_file_store.h"
#include "app/window/main_frame.h"
#include "app/window/nox_view.h"
#include "app/window/view_look_commands.h"
#include "format/lists/frame_list.h"
#include "viewer/viewer_commands.h"
#include "viewer/viewer_state.h"

using noxa::shell::CommandArgument;

namespace {

// The edit commands' dialogs start where the export puts its pictures, to be
// taken back after a touch-up: an export's frames folder (OUT/<file>/<name>,
// which the export itself makes, so it need not exist yet), or the folder of
// the one file a sheet or an animation is.
QString WhereExportPutsPictures(const QStringList& arguments, const std::string& fileName) {
  const QString output = arguments.value(3);
  if (arguments.value(0) != QLatin1String("export")) return QFileInfo(output).absolutePath();
  const QString list = QDir(QDir(output).filePath(QFileInfo(arguments.value(1)).fileName())).filePath("list.txt");
  return QFile::decodeName(noxa::FrameFolder(QFile::encodeName(list).toStdString(), fileName).c_str());
}

}  // namespace

// Open, and then the window takes the file as its document.
void CMainFrame::OnFileOpen() {
  if (noxa::OnFileOpen(state_, pausingUi_)) emit fileOpened(QFile::decodeName(state_.filePath.c_str()));
}

void CMainFrame::OnExport() {
  if (state_.fileOpen != 1 || state_.filePath.empty()) return;
  // One export at a time: a second Export brings the first one's progress
  // forward.
  if (export_) {
    export_->Progress()->show();
    export_->Progress()->raise();
    return;
  }
  noxa::shell::ExportDlg dialog(noxa::shell::ExportSubjectOf(state_), this);
  const auto settings = noxa::shell::OpenProgramSettings();
  dialog.RestoreChoices(*settings);
  if (dialog.exec() != QDialog::Accepted) return;
  dialog.KeepChoices(*settings);
  QStringList arguments = dialog.Arguments();
  editing_.SetDialogFolder(WhereExportPutsPictures(arguments, state_.fileName));
  // The set as edited: noxatool reads what a save would write.
  noxa::shell::ExportedCopy copy;
  if (editing_.Session().Unsaved()) {
    std::optional<noxa::shell::ExportedCopy> made = editing_.CopyOfChangedSet();
    if (!made) return;
    copy = std::move(*made);
    arguments[1] = copy.copy;
    if (arguments[0] == QLatin1String("export")) arguments << QStringLiteral("--source") << copy.file;
  }
  export_ = noxa::shell::RunWindowExport(this, ui_, arguments, dialog.Rewordings(), std::move(copy));
}

noxa::shell::WindowExport* CMainFrame::RunningExport() const { return export_.data(); }

void CMainFrame::OnAppExit() { close(); }

void CMainFrame::OnSaveFrameSet() { editing_.OnSaveFrameSet(); }

void CMainFrame::OnSaveFrameSetAs() { editing_.OnSaveFrameSetAs(); }

void CMainFrame::OnViewToolbar() {
  if (toolBar_) toolBar_->setVisible(toolBar_->isHidden());
}

bool CMainFrame::IsToolbarShown() const { return toolBar_ && !toolBar_->isHidden(); }

void CMainFrame::OnViewStatusBar() { statusBar()->setVisible(statusBar()->isHidden()); }

bool CMainFrame::IsStatusBarShown() const {
  const QStatusBar* bar = findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
  return bar && !bar->isHidden();
}

void CMainFrame::OnViewFrameOverview() {
  if (overview_) overview_->setVisible(overview_->isHidden());
}

bool CMainFrame::IsFrameOverviewShown() const { return overview_ && !overview_->isHidden(); }

void CMainFrame::OnViewFrameInformation() {
  if (frameInfo_) frameInfo_->setVisible(frameInfo_->isHidden());
}

bool CMainFrame::IsFrameInformationShown() const { return frameInfo_ && !frameInfo_->isHidden(); }

void CMainFrame::OnPlayPause() { playback_.PlayPause(state_); }

void CMainFrame::OnPlayFaster() { playback_.Faster(); }

void CMainFrame::OnPlaySlower() { playback_.Slower(); }

void CMainFrame::OnZoom(const CommandArgument& zoom) {
  if (view_) view_->SetZoom(zoom.zoomMode, zoom.zoomFactor);
}

bool CMainFrame::IsZoom(const CommandArgument& zoom) const {
  if (!view_) return zoom.zoomMode == noxa::ZoomMode::Automatic;
  const noxa::ViewZoom& shown = view_->Zoom();
  return shown.mode == zoom.zoomMode && (zoom.zoomMode != noxa::ZoomMode::Factor || shown.factor == zoom.zoomFactor);
}

void CMainFrame::OnBackdrop(const CommandArgument& backdrop) {
  if (view_) noxa::shell::ChooseBackdrop(*view_, backdrop.backdrop);
}

bool CMainFrame::IsBackdrop(const CommandArgument& backdrop) const {
  const noxa::ViewBackdrop shown = view_ ? view_->Look().backdrop : noxa::ViewBackdrop::Black;
  return shown == backdrop.backdrop;
}

void CMainFrame::OnKeyTransparent() {
  if (view_) noxa::shell::ToggleKeyTransparent(*view_);
}

bool CMainFrame::IsKeyTransparent() const { return view_ && view_->Look().keyTransparent; }

void CMainFrame::OnChooseKeyColour() {
  if (view_) noxa::shell::ChooseKeyColour(*view_);
}

void CMainFrame::OnTryPalette() { editing_.OnTryPalette(); }

void CMainFrame::OnStatusLineShown() {
  if (view_) noxa::shell::ToggleStatusLine(*view_);
}

bool CMainFrame::IsStatusLineShown() const { return !view_ || view_->Look().statusLine; }

void CMainFrame::OnAppAbout() { emit aboutRequested(); }
