#pragma once
// The window's editing: the Edit menu's commands, the saves of File > Save
// Frame Set and Save Frame Set As, View > Try Palette and its bar, pictures
// dropped into the set, and the questions before anything drops changes not
// saved. The main frame owns it and passes those commands on; the changes
// live in the editing model, held by the session, and the viewer shows the
// set as a save would write it.
//
// Its code lies by job: window_editing.cpp (the model made at the first
// change, a change taken and shown, its lines in the message pane, the
// dialogs' folder), frame_commands.cpp (Paste, Replace, Insert, Delete,
// Duplicate, Move, Reverse), history_commands.cpp (Undo, Redo and their
// items), sheet_frames.cpp (Frames from Sheet), palette_commands.cpp (Edit >
// Palette and the palette tried), dropped_pictures.cpp, set_saving.cpp and
// unsaved_changes.cpp.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "app/editing/edit_prompts.h"
#include "app/editing/editing_session.h"
#include "app/export_dialog/window_export.h"
#include "app/window/window_commands.h"
#include "format/palettes/palette_file.h"
#include "ports/user_interface.h"

class CNOXView;
class QWidget;

namespace noxa {
struct ViewerState;
}

namespace noxa::shell {

class EditingWindow;
class FrameOverview;
class StatusPanes;

// The caption of the editing's message boxes.
inline constexpr const char* kEditCaption = "Noxa";

// Where files were dropped: on the view (the frame on show), on frame
// `frame`'s picture in the overview, or between its pictures, before frame
// `frame`.
struct DropSpot {
  enum class On { View, Frame, Between };
  On on = On::View;
  int frame = 0;
};

class WindowEditing : public EditMenu {
 public:
  // `ui` is the window's own, which pauses playback before any box.
  WindowEditing(ViewerState& state, UserInterface& ui, EditingWindow& window);
  WindowEditing(const WindowEditing&) = delete;
  WindowEditing& operator=(const WindowEditing&) = delete;
  virtual ~WindowEditing() = default;

  // The Edit menu.
  void OnCopyFrame() override;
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
  // File > Save Frame Set and Save Frame Set As; View > Try Palette.
  void OnSaveFrameSet();
  void OnSaveFrameSetAs();
  void OnTryPalette();

  // The frame set being changed, and what its commands ask the user: each
  // prompt given here replaces the real dialog (tests answer in its place).
  const EditingSession& Session() const { return edit_; }
  void SetPrompts(const EditPrompts& prompts);

  // The folder the edit commands' file dialogs start in: the folder last
  // exported to or chosen, which a file chosen in one of them moves. The
  // editing keeps one of its own until the application shares that of its
  // other dialogs (Open, Save one, Save all) through `get` and `set`.
  void ShareDialogFolder(std::function<QString()> get, std::function<void(const QString&)> set);
  QString DialogFolder() const;
  void SetDialogFolder(const QString& folder);
  // A file was chosen in a dialog: its folder is the one to start in next.
  void ChoseFile(const QString& path);

  // Saves the changed set over its file; true when saved (or nothing to save).
  bool SaveFrameSet();
  // Asks what to do with changes not saved before something drops them:
  // true lets it go on (saved, or dropped), false leaves everything as it is.
  bool MayDropChanges();
  void DropChanges();
  // What the file watch reports: the file on show changed on disk.
  void FileChangedOnDisk();
  // The set with its changes written as a save would write it, under the
  // file's name in a folder of its own, for noxatool to export; nothing
  // after a message.
  std::optional<ExportedCopy> CopyOfChangedSet();

  // Frame numbers picked in the overview, put before frame `before`; picture
  // files inserted before frame `before`.
  void MoveFramesBefore(const std::vector<int>& frames, int before);
  void InsertPictureFiles(const QStringList& paths, int before);
  // The editing model, made at the first change; null after a message.
  EditedFrameSet* EditedSet();
  // Dropped pictures into `set` at `spot`, as one change.
  void PutDroppedPictures(EditedFrameSet& set, std::span<const PictureIn> pictures, DropSpot spot);

  // While a palette is tried: true. Apply gives the set the tried palette,
  // keeping the frames' indices or their colours; Back shows the set's own.
  bool TryingPalette() const { return tried_.has_value(); }
  void ApplyTriedPalette(PaletteKeep keep);
  void BackFromTriedPalette();

  // What the command under way changed or refused, in the message pane,
  // after the lines it said before; they stay until the next command,
  // prompt or file.
  void SayChange(const QString& line);
  // A command starts: the lines of the one before go, and the idle text returns.
  void ForgetChangeLines();
  // Another file, or the file read again, is on show: the changes belonged
  // to the one before. Another palette than the one tried: the try is over.
  void FollowFileOnShow();
  // Undo and Redo named for their change, Save enabled while there is one.
  void UpdateEditCommands();

 private:
  QWidget* Owner() const;
  CNOXView* View() const;
  FrameOverview* Overview() const;
  StatusPanes* Panes() const;
  // An operation's result: kept and shown, or its refusal said. True when
  // the change is kept.
  bool TakeEdit(const EditResult& result);
  // The frames a change made, selected and scrolled to in the overview.
  void SelectChangedFrames(const std::vector<int>& frames);
  // How the colours of a picture are taken: a clear pixel as the view's key colour.
  ColourOptions PictureColours() const;
  // An operation that takes pictures' colours: asked again with the nearest
  // colours when the palette lacks some and the user agrees.
  bool TakeColourEdit(const std::function<EditResult(const ColourOptions&)>& operation);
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
  QString NameForSetKind(const QString& chosen);
  // `path`'s name in the folder last exported to or chosen, else in the
  // home folder: a folder other than its own, for a save its own refused.
  QString NameInAnotherFolder(const QString& path) const;
  // Whether `path` names the file Open read, whose stamp a save over it checks.
  bool IsFileRead(const std::string& path) const;
  void EndTriedPalette();

  ViewerState& state_;
  UserInterface& ui_;
  EditingWindow& window_;
  EditingSession edit_;
  EditPrompts prompts_ = DefaultEditPrompts();
  QStringList changeLines_;     // said by the command under way
  bool folderRefused_ = false;  // the last save's folder took no file
  // Where the edit commands' file dialogs start; see ShareDialogFolder.
  std::function<QString()> sharedFolder_;
  std::function<void(const QString&)> shareFolder_;
  QString ownFolder_;
  // The palette tried and the set's own, while one is tried; the bar that
  // offers Apply and Back.
  struct TriedPalette {
    Palette tried;  // the file's colours over the set's own
    Palette own;
    std::size_t ownBytes = 0;
    int entries = 256;  // how many colours the file gave
  };
  std::optional<TriedPalette> tried_;
  QWidget* triedBar_ = nullptr;
};

}  // namespace noxa::shell
