#include "app/main_frame.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QThread>
#include <QToolBar>

#include "app/app_icons.h"
#include "app/dropped_files.h"
#include <QFileInfo>

#include "app/export_dlg.h"
#include "app/frame_clipboard.h"
#include "app/window_export.h"
#include "app/frame_info_dock.h"
#include "app/frame_overview.h"
#include "app/nox_view.h"
#include "app/recent_file_store.h"
#include "app/shell_strings.h"
#include "app/start_trace.h"
#include "app/status_panes.h"
#include "app/toolbar_images.h"
#include "app/view_look_commands.h"
#include "viewer/folder_files.h"
#include "viewer/viewer_commands.h"
#include "viewer/viewer_state.h"

namespace {

using noxa::shell::CommandArgument;
using noxa::shell::CommandRow;
using noxa::shell::MenuPopup;

constexpr int kLockPollMilliseconds = 250;
// How often a Reload that waits for a box or dialog outside any command (the
// About box, an export's message) looks again.
constexpr int kIdleReloadRetryMilliseconds = 50;

// Lets the pointer rest on a grayed item, as on the "Recent File"
// placeholder, so that its prompt is shown; a grayed item still does nothing.
class GrayedItemsHighlightedStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_Menu_AllowActiveAndDisabled) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

bool PrepareWithView(CNOXView& view, noxa::WindowHandle frame, noxa::UserInterface& ui) {
  return view.PreCreateWindow(frame, ui);
}

// A "[*]" in a title is Qt's modified-marker unless it is doubled.
QString LiteralTitle(QString title) {
  return title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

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
  lockTimer_.setInterval(kLockPollMilliseconds);
  connect(&lockTimer_, &QTimer::timeout, this, &CMainFrame::UpdateLockIndicators);
  playTimer_.setSingleShot(true);
  connect(&playTimer_, &QTimer::timeout, this, &CMainFrame::PlayStep);
  idleReload_.setSingleShot(true);
  connect(&idleReload_, &QTimer::timeout, this, &CMainFrame::ReloadIfIdle);
  connect(&fileWatch_, &noxa::shell::FileWatch::changed, this, &CMainFrame::ReloadWhenIdle);
}

class CMainFrame::Busy {
 public:
  explicit Busy(CMainFrame& frame) : frame_(frame) { ++frame_.busy_; }
  ~Busy() {
    if (--frame_.busy_ == 0 && frame_.reloadPending_) frame_.idleReload_.start(0);
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  CMainFrame& frame_;
};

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
  // Read first when the window is shown, then polled as idle time fills a
  // status bar.
  lockTimer_.start();
  return true;
}

noxa::WindowHandle CMainFrame::MainWindowHandle() {
  return static_cast<noxa::WindowHandle>(static_cast<QWidget*>(this));
}

void CMainFrame::SetDocumentTitle(const QString& documentTitle) {
  setWindowTitle(LiteralTitle(documentTitle) + QString::fromLatin1(noxa::shell::kCaptionSeparator) +
                 QString::fromLatin1(noxa::shell::kWindowTitle));
}

void CMainFrame::BuildActions() {
  for (const CommandRow& row : noxa::shell::CommandTable()) {
    auto* action = new QAction(this);
    if (row.menuText != nullptr) action->setText(QString::fromLatin1(row.menuText));
    action->setData(row.id);
    action->setStatusTip(QString::fromLatin1(row.prompt));
    if (row.tooltip != nullptr) action->setToolTip(QString::fromLatin1(row.tooltip));
    action->setCheckable(row.Checkable());
    action->setEnabled(row.HasHandler());
    action->setIconVisibleInMenu(false);
    connect(action, &QAction::triggered, this, [this, &row] { RunCommand(row); });
    actions_[row.id] = action;
    if (row.Checkable()) checkedRows_.push_back({&row, action});
  }
}

// The keys live apart from the menu items, as an accelerator table: a menu
// shows only the key text its item's own text carries.
void CMainFrame::BuildAccelerators() {
  for (const CommandRow& row : noxa::shell::CommandTable()) {
    if (row.shortcut == nullptr) continue;
    auto* accelerator = new QAction(this);
    accelerator->setData(row.id);
    accelerator->setShortcut(
        QKeySequence(QString::fromLatin1(row.shortcut), QKeySequence::PortableText));
    accelerator->setEnabled(row.HasHandler());
    connect(accelerator, &QAction::triggered, this, [this, &row] { RunCommand(row); });
    addAction(accelerator);
    accelerators_[row.id] = accelerator;
  }
}

void CMainFrame::BuildMenus() {
  for (MenuPopup popup : {MenuPopup::File, MenuPopup::Edit, MenuPopup::View, MenuPopup::Help}) {
    QMenu* menu = menuBar()->addMenu(QString::fromLatin1(noxa::shell::PopupTitle(popup)));
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
    menu->installEventFilter(this);
    connect(menu, &QMenu::aboutToHide, this, [this] {
      if (panes_) panes_->ShowIdle();
    });
    const auto add = [&](const CommandRow& row) {
      if (row.menuSeparatorBefore) menu->addSeparator();
      menu->addAction(actions_.at(row.id));
    };
    for (const CommandRow& row : noxa::shell::CommandTable()) {
      if (row.popup != popup || row.menuAfter != 0) continue;
      add(row);
      for (const CommandRow& after : noxa::shell::CommandTable()) {
        if (after.popup == popup && after.menuAfter == row.id) add(after);
      }
    }
    if (popup == MenuPopup::File) {
      fileMenu_ = menu;
      auto* style = new GrayedItemsHighlightedStyle;
      style->setParent(menu);
      menu->setStyle(style);
    }
  }
}

void CMainFrame::BuildToolBar() {
  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName(QStringLiteral("toolbar"));
  toolBar_->setMovable(true);
  toolBar_->setFloatable(true);
  toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
  toolBar_->setIconSize(QSize(noxa::shell::kToolbarImageWidth, noxa::shell::kToolbarImageHeight));
  toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  for (int slot = 1; slot <= noxa::shell::kToolbarImageCount; ++slot) {
    for (const CommandRow& row : noxa::shell::CommandTable()) {
      if (row.toolbarSlot != slot) continue;
      if (row.toolbarSeparatorBefore) toolBar_->addSeparator();
      QAction* action = actions_.at(row.id);
      action->setIcon(QIcon(QPixmap::fromImage(noxa::shell::ToolbarImage(slot))));
      toolBar_->addAction(action);
      QWidget* button = toolBar_->widgetForAction(action);
      button->installEventFilter(this);
      buttonRows_[button] = &row;
    }
  }
  addToolBar(Qt::TopToolBarArea, toolBar_);
  connect(toolBar_, &QToolBar::visibilityChanged, this, &CMainFrame::UpdateCommandUI);
}

void CMainFrame::BuildStatusBar() {
  panes_ = std::make_unique<noxa::shell::StatusPanes>(*statusBar());
}

void CMainFrame::SetRecentFiles(const QStringList& menuTexts) {
  QAction* placeholder = actions_.at(noxa::shell::kIdRecentFileFirst);
  qDeleteAll(recentActions_);
  recentActions_.clear();
  for (int i = 0; i < menuTexts.size(); ++i) {
    auto* entry = new QAction(menuTexts[i], this);
    entry->setData(noxa::shell::kIdRecentFileFirst + i);
    entry->setStatusTip(QString::fromLatin1(noxa::shell::kRecentFilePrompt));
    connect(entry, &QAction::triggered, this, [this, i] { emit recentFileChosen(i); });
    fileMenu_->insertAction(placeholder, entry);
    recentActions_.append(entry);
  }
  placeholder->setVisible(menuTexts.isEmpty());
}

QAction* CMainFrame::CommandAction(int id) const {
  const auto found = actions_.find(id);
  return found != actions_.end() ? found->second : nullptr;
}

QAction* CMainFrame::AcceleratorAction(int id) const {
  const auto found = accelerators_.find(id);
  return found != accelerators_.end() ? found->second : nullptr;
}

void CMainFrame::SetLockStateSource(std::function<noxa::shell::LockStates()> source) {
  lockSource_ = std::move(source);
}

void CMainFrame::UpdateLockIndicators() {
  if (panes_ && lockSource_) panes_->ShowLocks(lockSource_());
}

// It runs after every command and every frame played: only the rows that
// carry a check mark are asked, and Qt leaves an unchanged mark alone.
void CMainFrame::UpdateCommandUI() {
  for (const auto& [row, action] : checkedRows_) {
    action->setChecked(row->checked != nullptr ? (this->*row->checked)() : (this->*row->argumentChecked)(row->argument));
  }
}

void CMainFrame::RunCommand(const CommandRow& row) {
  const Busy busy(*this);
  if (view_) view_->ForgetKeyMask();
  const std::string shownBefore = state_.filePath;
  if (row.viewerCommand != nullptr) row.viewerCommand(state_, pausingUi_);
  // Next file and Previous file open another file of the folder: the caption
  // names it, while the recent-file list is left to Open.
  if (row.viewerCommand != nullptr && state_.filePath != shownBefore) {
    emit fileShown(QFile::decodeName(state_.filePath.c_str()));
  }
  if (row.frameCommand != nullptr) (this->*row.frameCommand)();
  if (row.argumentCommand != nullptr) (this->*row.argumentCommand)(row.argument);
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
  RunCommand(*noxa::shell::FindCommand(noxa::shell::kIdReload));
}

void CMainFrame::OnPlayPause() { playback_.PlayPause(state_); }

void CMainFrame::OnPlayFaster() { playback_.Faster(); }

void CMainFrame::OnPlaySlower() { playback_.Slower(); }

// The time the step took counts toward the interval, so the rate holds
// while frames are quick; a step longer than the interval delays the next.
void CMainFrame::PlayStep() {
  const Busy busy(*this);
  QElapsedTimer step;
  step.start();
  if (view_) view_->ForgetKeyMask();
  playback_.Step(state_, pausingUi_);
  if (view_) view_->FollowFrame();
  if (frameInfo_) frameInfo_->Follow();
  if (overview_) overview_->Follow();
  FollowPlayback(int(step.elapsed()));
  UpdateCommandUI();
}

void CMainFrame::FollowPlayback(int spentMilliseconds) {
  if (!playback_.Playing()) {
    playTimer_.stop();
  } else if (!playTimer_.isActive()) {
    playTimer_.start(std::max(0, playback_.IntervalMilliseconds() - spentMilliseconds));
  }
  if (panes_) panes_->SetIdleOverride(playback_.Playing() ? QString::fromStdString(playback_.StatusText()) : QString());
}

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
  export_ = noxa::shell::RunWindowExport(this, ui_, dialog.Arguments());
}

noxa::shell::WindowExport* CMainFrame::RunningExport() const { return export_.data(); }

void CMainFrame::OnCopyFrame() {
  if (!view_) return;
  if (const auto copy = noxa::CopyFrameOnShow(state_, view_->Look())) noxa::shell::PutFrameOnClipboard(*copy);
}

void CMainFrame::OnChooseKeyColour() {
  if (view_) noxa::shell::ChooseKeyColour(*view_);
}

void CMainFrame::OnStatusLineShown() {
  if (view_) noxa::shell::ToggleStatusLine(*view_);
}

bool CMainFrame::IsStatusLineShown() const { return !view_ || view_->Look().statusLine; }

// Open, and then the window takes the file as its document.
void CMainFrame::OnFileOpen() {
  if (noxa::OnFileOpen(state_, pausingUi_)) emit fileOpened(QFile::decodeName(state_.filePath.c_str()));
}

bool CMainFrame::OpenFileWithoutDialog(const QString& path) {
  const Busy busy(*this);
  if (view_) view_->ForgetKeyMask();
  const bool opened =
      noxa::OpenFileWithoutDialog(state_, pausingUi_, noxa::ChosenFileFor(QFile::encodeName(path).toStdString()));
  FollowFileOnShow();
  return opened;
}

void CMainFrame::FollowFileOnShow() {
  const QString path = QFile::decodeName(state_.filePath.c_str());
  // A change seen in a file no longer on show is not read into the next one.
  if (path != fileWatch_.Path()) reloadPending_ = false;
  fileWatch_.Follow(path);
  if (view_) view_->FollowFrame();
  if (frameInfo_) frameInfo_->Follow();
  if (overview_) overview_->Follow();
}

// The frame chosen in the overview, shown as Go to frame shows it.
void CMainFrame::ShowOverviewChoice(int frame) {
  const Busy busy(*this);
  if (view_) view_->ForgetKeyMask();
  noxa::ShowFrameNumber(state_, pausingUi_, frame);
  FollowFileOnShow();
  FollowPlayback();
  UpdateCommandUI();
}

void CMainFrame::OnViewFrameOverview() {
  if (overview_) overview_->setVisible(overview_->isHidden());
}

bool CMainFrame::IsFrameOverviewShown() const { return overview_ && !overview_->isHidden(); }

void CMainFrame::OnViewFrameInformation() {
  if (frameInfo_) frameInfo_->setVisible(frameInfo_->isHidden());
}

bool CMainFrame::IsFrameInformationShown() const { return frameInfo_ && !frameInfo_->isHidden(); }

void CMainFrame::OnAppExit() { close(); }

void CMainFrame::OnViewToolbar() {
  if (toolBar_) toolBar_->setVisible(toolBar_->isHidden());
}

void CMainFrame::OnViewStatusBar() { statusBar()->setVisible(statusBar()->isHidden()); }

bool CMainFrame::IsToolbarShown() const { return toolBar_ && !toolBar_->isHidden(); }

bool CMainFrame::IsStatusBarShown() const {
  const QStatusBar* bar = findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
  return bar && !bar->isHidden();
}

// Before the first paint, so that the panes never show a key's state late;
// it costs a few round trips to the X server.
void CMainFrame::showEvent(QShowEvent* event) {
  UpdateLockIndicators();
  QMainWindow::showEvent(event);
}

// Files dragged from a file manager; anything else (text, remote links) is
// not taken.
void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (!noxa::shell::FirstDroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  const QString path = noxa::shell::FirstDroppedFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  emit fileDropped(path);
}

bool CMainFrame::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    if (panes_) {
      const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
      // While a menu is open, a popup title or a separator has no prompt:
      // the pane is empty rather than idle.
      tip.isEmpty() && !MenuIsOpen() ? panes_->ShowIdle() : panes_->ShowPrompt(tip);
    }
    return true;
  }
  return QMainWindow::event(event);
}

// Toolbar buttons show their prompt while the pointer is over them, docked
// or floating, and a tooltip only where the command has one.
bool CMainFrame::MenuIsOpen() const {
  return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr ||
         menuBar()->activeAction() != nullptr;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  // Qt highlights no separator, and tells nobody the pointer is on one.
  if (auto* menu = qobject_cast<QMenu*>(watched); menu && event->type() == QEvent::MouseMove && panes_) {
    const QAction* under = menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (under == nullptr || under->isSeparator()) panes_->ShowPrompt(QString());
    return QMainWindow::eventFilter(watched, event);
  }
  const auto found = buttonRows_.find(watched);
  if (found == buttonRows_.end() || !panes_) return QMainWindow::eventFilter(watched, event);
  const CommandRow& row = *found->second;
  switch (event->type()) {
    case QEvent::ToolTip:
      if (row.tooltip == nullptr) return true;
      break;
    case QEvent::Enter:
      panes_->ShowPrompt(QString::fromLatin1(row.prompt));
      break;
    case QEvent::Leave:
      panes_->ShowIdle();
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}
