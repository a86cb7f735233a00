#pragma once
// The main window: menu bar, accelerators, toolbar and status bar, all built
// from the command table, around the one view. The program's commands are its
// handlers; each hands the viewer state and the user interface to the viewer
// procedure that does the work.
//
// It receives the File, View and Help menus' commands; the Edit menu's, and
// the saves and the palette tried, go to the window's editing
// (app/editing/window_editing.h), which it owns and shows changes for.
//
// Its code lies in five files: main_frame.cpp makes the window and runs
// every command through it; main_frame_bars.cpp builds the menus, keys,
// toolbar and status bar from the command table; main_frame_handlers.cpp
// holds the commands that act on the window itself; main_frame_prompts.cpp
// puts each command's prompt in the status bar; main_frame_drops.cpp takes
// the files dropped on the window.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include "app/editing/editing_window.h"
#include "app/editing/window_editing.h"
#include "app/export_dialog/window_export.h"
#include "app/window/command_table.h"
#include "app/window/file_watch.h"
#include "app/window/lock_indicators.h"
#include "app/window/playback_timer.h"
#include "app/window/window_commands.h"
#include "ports/display_driver.h"
#include "ports/user_interface.h"
#include "viewer/playback.h"

class CNOXView;
class QMenu;
namespace noxa::shell {
class FrameInfoDock;
class WindowExport;
}  // namespace noxa::shell
class QToolBar;

namespace noxa {
struct ViewerState;
namespace shell {
class StatusPanes;
class FrameOverview;
}  // namespace shell
}  // namespace noxa

class CMainFrame : public QMainWindow,
                   public noxa::shell::FileMenu,
                   public noxa::shell::ViewMenu,
                   public noxa::shell::HelpMenu,
                   private noxa::shell::EditingWindow {
  Q_OBJECT

 public:
  // The view's display set-up; false refuses the view. By default the view's
  // own PreCreateWindow.
  using ViewPreparation = std::function<bool(CNOXView& view, noxa::WindowHandle frame, noxa::UserInterface& ui)>;

  CMainFrame(noxa::ViewerState& state, noxa::UserInterface& ui, QWidget* parent = nullptr);
  ~CMainFrame() override;

  // Makes the view, then the toolbar and the status bar. False when the view
  // was refused; the frame is then unusable and is to be destroyed.
  bool Create(const ViewPreparation& prepareView = {});

  noxa::WindowHandle MainWindowHandle();
  // The caption: the document title, " - ", the window title "Noxa".
  void SetDocumentTitle(const QString& documentTitle);
  // Replaces the recent-file entries of the File menu by these texts; none
  // brings the grayed placeholder back.
  void SetRecentFiles(const QStringList& menuTexts);

  // The menu item or toolbar button of a command, and the key that sends it.
  QAction* CommandAction(int id) const override;
  QAction* AcceleratorAction(int id) const;
  QToolBar* ToolBar() const { return toolBar_; }
  CNOXView* View() const override { return view_; }
  noxa::shell::StatusPanes& Panes() { return *panes_; }

  // Where the CAP, NUM and SCRL panes read the lock keys; polled while the
  // window lives.
  void SetLockStateSource(std::function<noxa::shell::LockStates()> source);
  void UpdateLockIndicators();
  // Brings the check marks in line with what is shown.
  void UpdateCommandUI() override;

  // Opens `path` into the viewer with Open's steps, states and messages, but
  // without its dialog. True when the file could be read.
  bool OpenFileWithoutDialog(const QString& path);

  // The File menu's commands.
  void OnFileOpen() override;
  void OnExport() override;
  void OnAppExit() override;
  void OnSaveFrameSet() override;
  void OnSaveFrameSetAs() override;

  // The window's editing: the Edit menu's receiver, the set being changed,
  // the questions its commands ask and the folder their dialogs start in.
  noxa::shell::WindowEditing& Editing() { return editing_; }
  const noxa::shell::WindowEditing& Editing() const { return editing_; }
  // Where files were dropped: on the view, on a picture of the overview or
  // between its pictures.
  using DropSpot = noxa::shell::DropSpot;
  // A TBF, TGP or TAF file is opened as Open opens it; pictures go into the
  // set on show at `spot`; anything else is refused in the message pane.
  void TakeDroppedFiles(const QStringList& paths, DropSpot spot);
  // The View menu's commands.
  void OnViewToolbar() override;
  bool IsToolbarShown() const override;
  void OnViewStatusBar() override;
  bool IsStatusBarShown() const override;
  void OnViewFrameOverview() override;
  bool IsFrameOverviewShown() const override;
  void OnViewFrameInformation() override;
  bool IsFrameInformationShown() const override;
  void OnPlayPause() override;
  bool IsPlaying() const override { return playback_.Playing(); }
  void OnPlayFaster() override;
  void OnPlaySlower() override;
  void OnZoom(const noxa::shell::CommandArgument& zoom) override;
  bool IsZoom(const noxa::shell::CommandArgument& zoom) const override;
  void OnBackdrop(const noxa::shell::CommandArgument& backdrop) override;
  bool IsBackdrop(const noxa::shell::CommandArgument& backdrop) const override;
  void OnKeyTransparent() override;
  bool IsKeyTransparent() const override;
  void OnChooseKeyColour() override;
  void OnStatusLineShown() override;
  bool IsStatusLineShown() const override;
  void OnTryPalette() override;
  // The Help menu's command, passed on as aboutRequested.
  void OnAppAbout() override;

  noxa::shell::FrameOverview* Overview() const override { return overview_; }
  // The export under way, or null.
  noxa::shell::WindowExport* RunningExport() const;
  noxa::shell::FrameInfoDock* FrameInformation() const { return frameInfo_; }

  const noxa::Playback& PlaybackState() const { return playback_; }

 signals:
  // Commands the application handles; About is a command of the table.
  void aboutRequested();
  void recentFileChosen(int index);
  // Open opened this file into the viewer.
  void fileOpened(const QString& path);
  // Another command (the folder's next or previous file) opened this file.
  void fileShown(const QString& path);
  // A file was dropped on the window (the first, when several were).
  void fileDropped(const QString& path);

 protected:
  bool event(QEvent* event) override;
  // The lock panes are read before the window's first paint.
  void showEvent(QShowEvent* event) override;
  // Right-clicking the toolbar or the menu bar opens nothing.
  QMenu* createPopupMenu() override { return nullptr; }
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildActions();
  void BuildAccelerators();
  void BuildMenus();
  void BuildToolBar();
  // The toolbar's pictures for its palette as it is now.
  void DrawToolBarImages();
  void BuildStatusBar();
  void RunCommand(const noxa::shell::CommandRow& row);
  // Who receives the commands of each menu.
  noxa::shell::CommandReceivers Receivers();
  // Counts a command as running while it lives; see busy_.
  class Busy {
   public:
    explicit Busy(CMainFrame& frame) : frame_(frame) { ++frame_.busy_; }
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

   private:
    CMainFrame& frame_;
  };
  // No command, message box or dialog running: the top level of the event
  // loop, where a change on disk may be read.
  bool IdleAtTopLevel() const;
  // The file watch saw a change: Reload runs once the window is idle.
  void ReloadWhenIdle();
  void ReloadIfIdle();
  bool MenuIsOpen() const;
  // One frame of playback, and the window brought in line with it; the
  // timer arms itself again once it returns.
  void PlayStep();
  // The timer and the message pane brought in line with the playback state.
  void FollowPlayback();
  // The message pane's idle text: the rate while playing.
  void ShowPlaybackRate();
  // Shows the frame the overview picked, as Go to frame would.
  void ShowOverviewChoice(int frame);

  // What the window's editing asks of it.
  QMainWindow& Window() override { return *this; }
  noxa::shell::StatusPanes* MessagePanes() const override { return panes_.get(); }
  void RefreshCaption() override;
  // The editing, the file watch, the view's scroll bars and the docks
  // brought in line with the file and frame on show.
  void FollowFileOnShow() override;
  void SavedUnder(const QString& path) override;
  void ReloadFileOnShow() override;
  void WatchFileOnShow(const QString& path) override;

  noxa::ViewerState& state_;
  noxa::UserInterface& ui_;
  std::map<int, QAction*> actions_;
  struct CheckedRow {
    const noxa::shell::CommandRow* row;
    QAction* action;
  };
  std::vector<CheckedRow> checkedRows_;                     // the rows with a check mark, in table order
  std::vector<const noxa::shell::CommandRow*> neededRows_;  // the rows that need a set to apply
  std::map<int, QAction*> accelerators_;
  std::map<QObject*, const noxa::shell::CommandRow*> buttonRows_;
  QMenu* fileMenu_ = nullptr;
  QList<QAction*> recentActions_;
  CNOXView* view_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  std::unique_ptr<noxa::shell::StatusPanes> panes_;
  std::function<noxa::shell::LockStates()> lockSource_;
  QTimer lockTimer_;
  noxa::Playback playback_;
  // Every command's user interface: the window's own, pausing playback
  // before any message box or dialog.
  noxa::PausingUserInterface pausingUi_{ui_, playback_};
  noxa::shell::PlaybackTimer playTimer_{playback_, [this] { PlayStep(); }};
  noxa::shell::FileWatch fileWatch_;
  // Commands under way, nested in each other's boxes and dialogs. A change on
  // disk is read only at 0, so that no Reload starts inside another command,
  // its message box, or another Reload: the fields a command and its boxes
  // paint stay theirs until the command ends.
  int busy_ = 0;
  bool reloadPending_ = false;  // the file changed since the last Reload
  QTimer idleReload_;           // single shot: looks again for an idle moment
  noxa::shell::FrameInfoDock* frameInfo_ = nullptr;
  noxa::shell::FrameOverview* overview_ = nullptr;
  QPointer<noxa::shell::WindowExport> export_;
  // The Edit menu's receiver and the changes to the set on show; it shows
  // its boxes through the pausing user interface, as every command does.
  noxa::shell::WindowEditing editing_{state_, pausingUi_, *this};
  QString documentTitle_;
};
