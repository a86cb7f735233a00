#include "app/window/main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QScreen>
#include <QThread>

#include "app/docks/frame_info_dock.h"
#include "app/docks/frame_overview.h"
#include "app/startup/start_trace.h"
#include "app/window/app_icons.h"
#include "app/window/nox_view.h"
#include "app/window/shell_strings.h"
#include "app/window/status_panes.h"
#include "viewer/folder_files.h"
#include "viewer/viewer_commands.h"
#include "viewer/viewer_state.h"

namespace {

constexpr int kLockPollMilliseconds = 250;
// How often a Reload that waits for a box or dialog outside any command (the
// About box, an export's message) looks again.
constexpr int kIdleReloadRetryMilliseconds = 50;

bool PrepareWithView(CNOXView& view, noxa::WindowHandle frame, noxa::UserInterface& ui) {
  return view.PreCreateWindow(frame, ui);
}

// A "[*]" in a title is Qt's modified-marker unless it is doubled.
QString LiteralTitle(QString title) { return title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")); }

// Three quarters of the screen, as a new top-level window gets by default.
QSize DefaultFrameSize(const QWidget& frame) {
  const QScreen* screen = frame.screen();
  if (screen == nullptr) return {640, 480};
  const QSize available = screen->availableGeometry().size();
  return {available.width() * 3 / 4, available.height() * 3 / 4};
}

}  // namespace

CMainFrame::CMainFrame(noxa::ViewerState& state, noxa::UserInterface& ui, QWidget* parent)
    : QMainWindow(parent), state_(state), ui_(ui), lockSource_(noxa::shell::ReadLockStates) {
  setWindowIcon(noxa::shell::ApplicationIcon());
  setAcceptDrops(true);
  SetDocumentTitle(QString::fromLatin1(noxa::shell::kDefaultDocumentTitle));
  BuildActions();
  BuildAccelerators();
  BuildMenus();
  UpdateCommandUI();
  lockTimer_.setInterval(kLockPollMilliseconds);
  connect(&lockTimer_, &QTimer::timeout, this, &CMainFrame::UpdateLockIndicators);
  idleReload_.setSingleShot(true);
  connect(&idleReload_, &QTimer::timeout, this, &CMainFrame::ReloadIfIdle);
  connect(&fileWatch_, &noxa::shell::FileWatch::changed, this, &CMainFrame::ReloadWhenIdle);
}

CMainFrame::Busy::~Busy() {
  if (--frame_.busy_ == 0 && frame_.reloadPending_) frame_.idleReload_.start(0);
}

CMainFrame::~CMainFrame() {
  // QWidget's own destructor, which runs after this class's members are
  // gone, closes the window and so hides the docks and the tool bar; their
  // signals must no longer reach slots that read those members.
  for (QObject* child : findChildren<QObject*>()) disconnect(child, nullptr, this, nullptr);
}

bool CMainFrame::Create(const ViewPreparation& prepareView) {
  view_ = new CNOXView(state_, this);
  const ViewPreparation& prepare = prepareView ? prepareView : ViewPreparation(PrepareWithView);
  if (!prepare(*view_, MainWindowHandle(), ui_)) {
    delete view_;
    view_ = nullptr;
    return false;
  }
  noxa::shell::StartTrace("display set up");
  setCentralWidget(view_);
  // The wheel steps frames as Next and Previous do, by the same commands.
  connect(view_, &CNOXView::zoomChanged, this, &CMainFrame::UpdateCommandUI);
  connect(view_, &CNOXView::frameStepRequested, this, [this](int step) {
    RunCommand(*noxa::shell::FindCommand(step > 0 ? noxa::shell::kIdNextFrame : noxa::shell::kIdPrevFrame));
  });
  frameInfo_ = new noxa::shell::FrameInfoDock(state_, this);
  addDockWidget(Qt::RightDockWidgetArea, frameInfo_);
  frameInfo_->hide();
  connect(frameInfo_, &QDockWidget::visibilityChanged, this, &CMainFrame::UpdateCommandUI);
  connect(view_, &CNOXView::framePixelHovered, frameInfo_, &noxa::shell::FrameInfoDock::ShowPointer);
  resize(DefaultFrameSize(*this));
  noxa::shell::StartTrace("information dock");
  BuildToolBar();
  noxa::shell::StartTrace("toolbar");
  BuildStatusBar();
  noxa::shell::StartTrace("status bar");
  overview_ = noxa::shell::FrameOverview::Build(*this, state_);
  noxa::shell::StartTrace("overview");
  connect(overview_, &noxa::shell::FrameOverview::frameChosen, this, &CMainFrame::ShowOverviewChoice);
  overview_->SetLook(view_->Look());
  connect(view_, &CNOXView::lookChanged, overview_, [this] { overview_->SetLook(view_->Look()); });
  connect(overview_, &noxa::shell::FrameOverview::framesMoveRequested, this,
          [this](const std::vector<int>& frames, int before) {
            const Busy busy(*this);
            editing_.ForgetChangeLines();
            editing_.MoveFramesBefore(frames, before);
            FollowPlayback();
            UpdateCommandUI();
          });
  connect(overview_, &noxa::shell::FrameOverview::filesDropped, this,
          [this](const QStringList& paths, int frame, bool onFrame) {
            TakeDroppedFiles(paths, {onFrame ? DropSpot::On::Frame : DropSpot::On::Between, frame});
          });
  // Read first when the window is shown, then polled as idle time fills a
  // status bar.
  lockTimer_.start();
  return true;
}

noxa::WindowHandle CMainFrame::MainWindowHandle() {
  return static_cast<noxa::WindowHandle>(static_cast<QWidget*>(this));
}

void CMainFrame::SetDocumentTitle(const QString& documentTitle) {
  documentTitle_ = documentTitle;
  RefreshCaption();
}

// Changes not saved put a star before the document's name.
void CMainFrame::RefreshCaption() {
  const QString mark = editing_.Session().Unsaved() ? QStringLiteral("*") : QString();
  setWindowTitle(mark + LiteralTitle(documentTitle_) + QString::fromLatin1(noxa::shell::kCaptionSeparator) +
                 QString::fromLatin1(noxa::shell::kWindowTitle));
}

// The commands that show another file, or the file read again, ask first
// while changes are not saved.
static bool DropsChanges(int id) {
  using namespace noxa::shell;
  return id == kIdFileOpen || id == kIdNextFile || id == kIdPrevFile || id == kIdReload;
}

void CMainFrame::RunCommand(const noxa::shell::CommandRow& row) {
  if (DropsChanges(row.id) && !editing_.MayDropChanges()) return;
  const Busy busy(*this);
  editing_.ForgetChangeLines();
  if (view_) view_->ForgetKeyMask();
  const std::string shownBefore = state_.filePath;
  if (row.viewerCommand != nullptr) row.viewerCommand(state_, pausingUi_);
  // Next file and Previous file open another file of the folder: the caption
  // names it, while the recent-file list is left to Open.
  if (row.viewerCommand != nullptr && state_.filePath != shownBefore) {
    emit fileShown(QFile::decodeName(state_.filePath.c_str()));
  }
  row.frameCommand(Receivers());
  row.argumentCommand(Receivers(), row.argument);
  FollowFileOnShow();
  FollowPlayback();
  UpdateCommandUI();
}

// Modal boxes and dialogs run nested event loops (QThread::loopLevel counts
// them from 1, the application's own loop; 0 where no loop runs, as in a
// test that processes events by hand).
bool CMainFrame::IdleAtTopLevel() const {
  return busy_ == 0 && QApplication::activeModalWidget() == nullptr && QThread::currentThread()->loopLevel() <= 1;
}

void CMainFrame::ReloadWhenIdle() {
  reloadPending_ = true;
  idleReload_.start(0);
}

// Changes that came while the window was busy are read by one Reload.
void CMainFrame::ReloadIfIdle() {
  if (!reloadPending_) return;
  if (!IdleAtTopLevel()) {
    // A command's end looks again at once; a box outside any command is
    // waited out here.
    if (busy_ == 0) idleReload_.start(kIdleReloadRetryMilliseconds);
    return;
  }
  reloadPending_ = false;
  editing_.FileChangedOnDisk();
}

void CMainFrame::PlayStep() {
  const Busy busy(*this);
  if (view_) view_->ForgetKeyMask();
  playback_.Step(state_, pausingUi_);
  if (view_) view_->FollowFrame();
  if (frameInfo_) frameInfo_->Follow();
  if (overview_) overview_->Follow();
  ShowPlaybackRate();
  UpdateCommandUI();
}

void CMainFrame::FollowPlayback() {
  playTimer_.Follow();
  ShowPlaybackRate();
}

void CMainFrame::ShowPlaybackRate() {
  if (panes_) panes_->SetIdleOverride(playback_.Playing() ? QString::fromStdString(playback_.StatusText()) : QString());
}

bool CMainFrame::OpenFileWithoutDialog(const QString& path) {
  const Busy busy(*this);
  if (view_) view_->ForgetKeyMask();
  const bool opened =
      noxa::OpenFileWithoutDialog(state_, pausingUi_, noxa::ChosenFileFor(QFile::encodeName(path).toStdString()));
  FollowFileOnShow();
  UpdateCommandUI();
  return opened;
}

// The editing first: the changes and a palette tried follow the file on show.
void CMainFrame::FollowFileOnShow() {
  editing_.FollowFileOnShow();
  const QString path = QFile::decodeName(state_.filePath.c_str());
  // A change seen in a file no longer on show is not read into the next
  // one, and what was said of that file goes with it.
  if (path != fileWatch_.Path()) {
    reloadPending_ = false;
    editing_.ForgetChangeLines();
  }
  fileWatch_.Follow(path);
  if (view_) view_->FollowFrame();
  if (frameInfo_) frameInfo_->Follow();
  if (overview_) overview_->Follow();
}

// The frame chosen in the overview, shown as Go to frame shows it.
void CMainFrame::ShowOverviewChoice(int frame) {
  const Busy busy(*this);
  editing_.ForgetChangeLines();
  if (view_) view_->ForgetKeyMask();
  noxa::ShowFrameNumber(state_, pausingUi_, frame);
  FollowFileOnShow();
  FollowPlayback();
  UpdateCommandUI();
}

// Before the first paint, so that the panes never show a key's state late;
// it costs a few round trips to the X server.
void CMainFrame::showEvent(QShowEvent* event) {
  UpdateLockIndicators();
  QMainWindow::showEvent(event);
}

noxa::shell::CommandReceivers CMainFrame::Receivers() { return {*this, editing_, *this, *this}; }

void CMainFrame::SavedUnder(const QString& path) { emit fileOpened(path); }

void CMainFrame::ReloadFileOnShow() { RunCommand(*noxa::shell::FindCommand(noxa::shell::kIdReload)); }

void CMainFrame::WatchFileOnShow(const QString& path) { fileWatch_.Follow(path); }

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (!editing_.MayDropChanges()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}
