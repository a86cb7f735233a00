#pragma once
// The main window: menu bar, accelerators, toolbar and status bar, all built
// from the command table, around the one view. The program's commands are its
// handlers; each hands the viewer state and the user interface to the viewer
// procedure that does the work.
//
// Its code lies in six files: main_frame.cpp makes the window and runs
// every command through it; main_frame_bars.cpp builds the menus, keys,
// toolbar and status bar from the command table; main_frame_handlers.cpp
// holds the commands that act on the window itself; main_frame_prompts.cpp
// puts each command's prompt in the status bar; main_frame_edit.cpp changes
// and saves the frame set; main_frame_drops.cpp takes the files dropped on
// the window.

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include "app/export_dialog/window_export.h"
#include "app/window/command_table.h"
#include "app/window/file_watch.h"
#include "app/window/frame_set_edit.h"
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

class CMainFrame : public QMainWindow, public noxa::shell::WindowCommands {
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
  QAction* CommandAction(int id) const;
  QAction* AcceleratorAction(int id) const;
  QToolBar* ToolBar() const { return toolBar_; }
  CNOXView* View() const { return view_; }
  noxa::shell::StatusPanes& Panes() { return *panes_; }

  // Where the CAP, NUM and SCRL panes read the lock keys; polled while the
  // window lives.
  void SetLockStateSource(std::function<noxa::shell::LockStates()> source);
  void UpdateLockIndicators();
  // Brings the check marks in line with what is shown.
  void UpdateCommandUI();

  // Opens `path` into the viewer with Open's steps, states and messages, but
  // without its dialog. True when the file could be read.
  bool OpenFileWithoutDialog(const QString& path);

  // The command table's handlers that act on the window itself.
  void OnFileOpen() override;
  void OnExport() override;
  void OnAppExit() override;
  void OnCopyFrame() override;
  void OnSaveFrameSet() override;
  void OnSaveFrameSetAs() override;
  void OnUndo() override;
  void OnRedo() override;
  void OnPasteFrame() override;
  void OnReplaceFrame() override;
  void OnInsertFrames() override;
  void OnDeleteFrames() override;
  void OnDuplicateFrame() override;
  void OnMoveFrames() override;
  void OnReverseFrames() override;
  void OnFramesFromSheet() override;
  void OnEditPalette() override;

  // The folder the edit commands' file dialogs start in: the folder last
  // exported to or chosen, which a file chosen in one of them moves. The
  // window keeps one of its own until the application shares that of its
  // other dialogs (Open, Save one, Save all) through `get` and `set`.
  void ShareDialogFolder(std::function<QString()> get, std::function<void(const QString&)> set);
  QString DialogFolder() const;
  void SetDialogFolder(const QString& folder);
  // A file was chosen in a dialog: its folder is the one to start in next.
  void ChoseFile(const QString& path);

  // The frame set being changed, and what its commands ask the user: each
  // prompt given here replaces the real dialog (tests answer in its place).
  const noxa::shell::FrameSetEdit& Edit() const { return edit_; }
  void SetEditPrompts(const noxa::shell::EditPrompts& prompts);
  // Saves the changed set over its file; true when saved (or nothing to save).
  bool SaveFrameSet();
  // Asks what to do with changes not saved before something drops them:
  // true lets it go on (saved, or dropped), false leaves everything as it is.
  bool MayDropChanges();
  void DropChanges();
  QString NameForSetKind(const QString& chosen);
  // Frame numbers picked in the overview, put before frame `before`; picture
  // files inserted before frame `before`.
  void MoveFramesBefore(const std::vector<int>& frames, int before);
  void InsertPictureFiles(const QStringList& paths, int before);
  // Where files were dropped: on the view (the frame on show), on frame
  // `frame`'s picture in the overview, or between its pictures, before frame
  // `frame`.
  struct DropSpot {
    enum class On { View, Frame, Between };
    On on = On::View;
    int frame = 0;
  };
  // A TBF, TGP or TAF file is opened as Open opens it; pictures go into the
  // set on show at `spot`; anything else is refused in the message pane.
  void TakeDroppedFiles(const QStringList& paths, DropSpot spot);
  // What the file watch reports: the file on show changed on disk.
  void FileChangedOnDisk();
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
  void OnTryPalette() override;
  // While a palette is tried: true. Apply gives the set the tried palette,
  // keeping the frames' indices or their colours; Back shows the set's own.
  bool TryingPalette() const { return tried_.has_value(); }
  void ApplyTriedPalette(noxa::PaletteKeep keep);
  void BackFromTriedPalette();
  bool IsStatusLineShown() const override;
  // Passed on as aboutRequested.
  void OnAppAbout() override;

  noxa::shell::FrameOverview* Overview() const { return overview_; }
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
  // The file watch and the view's scroll bars brought in line with the file
  // and frame on show.
  void FollowFileOnShow();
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
  // The editing model, made at the first change; null after a message.
  noxa::EditedFrameSet* EditedSet();
  // An operation's result: kept and shown, or its refusal said. True when
  // the change is kept.
  bool TakeEdit(const noxa::EditResult& result);
  // What the command under way changed or refused, in the message pane,
  // after the lines it said before; they stay until the next command,
  // prompt or file.
  void SayChange(const QString& line);
  // A command starts: the lines of the one before go, and the idle text returns.
  void ForgetChangeLines();
  // The frames a change made, selected and scrolled to in the overview.
  void SelectChangedFrames(const std::vector<int>& frames);
  // Dropped pictures into `set` at `spot`, as one change.
  void PutDroppedPictures(noxa::EditedFrameSet& set, std::span<const noxa::PictureIn> pictures, DropSpot spot);
  // An operation that takes pictures' colours: asked again with the nearest
  // colours when the palette lacks some and the user agrees.
  // How the colours of a picture are taken: a clear pixel as the view's key colour.
  noxa::ColourOptions PictureColours() const;
  bool TakeColourEdit(const std::function<noxa::EditResult(const noxa::ColourOptions&)>& operation);
  // The changed set put on show, the caption marked, the docks following.
  // A change that leaves the set too large to save is said and withdrawn,
  // and the set shown as it was: false then.
  bool ShowEditedSet();
  // The set just saved, as the file on disk now holds it.
  void ShowSavedSet();
  // The frames Delete, Duplicate and Paste act on: those selected in the
  // overview while it is shown, else the frame on show.
  std::vector<int> TargetFrames() const;
  // How a save ended: written; failed, and said (another name may do);
  // declined at a question, so nothing more is asked.
  enum class SaveOutcome { Saved, Failed, Declined };
  SaveOutcome SaveFrameSetTo(const QString& path);
  // `path`'s name in the folder last exported to or chosen, else in the
  // home folder: a folder other than its own, for a save its own refused.
  QString NameInAnotherFolder(const QString& path) const;
  // The set with its changes written as a save would write it, under the
  // file's name in a folder of its own, for noxatool to export; nothing
  // after a message.
  std::optional<noxa::shell::ExportedCopy> CopyOfChangedSet();
  // Whether `path` names the file Open read, whose stamp a save over it checks.
  bool IsFileRead(const std::string& path) const;
  void RefreshCaption();
  void UpdateEditCommands();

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
  noxa::shell::FrameSetEdit edit_;
  noxa::shell::EditPrompts prompts_ = noxa::shell::DefaultEditPrompts();
  QString documentTitle_;
  QStringList changeLines_;     // said by the command under way
  bool folderRefused_ = false;  // the last save's folder took no file
  // Where the edit commands' file dialogs start; see ShareDialogFolder.
  std::function<QString()> sharedFolder_;
  std::function<void(const QString&)> shareFolder_;
  QString ownFolder_;
  // The palette tried and the set's own, while one is tried; the bar that
  // offers Apply and Back.
  struct TriedPalette {
    noxa::Palette tried;  // the file's colours over the set's own
    noxa::Palette own;
    std::size_t ownBytes = 0;
    int entries = 256;  // how many colours the file gave
  };
  std::optional<TriedPalette> tried_;
  QWidget* triedBar_ = nullptr;
  void EndTriedPalette();
};
