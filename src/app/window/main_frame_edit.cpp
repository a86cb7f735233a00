// The commands that change the frame set on show, save it, and ask before
// anything drops changes not saved. The changes live in the editing model;
// the viewer shows the set as a save would write it.

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <set>

#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>

#include "app/docks/frame_overview.h"
#include "app/window/frame_edit_texts.h"
#include "app/window/main_frame.h"
#include "app/window/nox_view.h"
#include "app/window/status_panes.h"
#include "format/editing/edit_group.h"
#include "format/editing/sheet_onto_set.h"
#include "format/file_writer.h"
#include "format/palette_file.h"
#include "image_files/picture_file.h"
#include "tool/sheet_input.h"
#include "viewer/edited_file.h"
#include "viewer/frame_loading.h"
#include "viewer/viewer_state.h"

using noxa::shell::PaletteAnswer;
using noxa::shell::UnsavedAnswer;

namespace {

// Caption of every message box the edit commands raise, except the one for an export copy.
constexpr const char* kEditCaption = "Noxa";
// At most this many missing colours get a line in the nearest-colour question; with 20 missing, 16
// lines are listed and then "and 4 more".
constexpr int kMissingColoursListed = 16;
// The lines of one command shown in the message pane; the rest are counted.
constexpr int kChangeLinesShown = 3;

// Only the file's name, without its folder, goes into the questions about unsaved changes and
// about a file changed on disk.
QString FileNameOf(const noxa::ViewerState& state) {
  return QFileInfo(QFile::decodeName(state.filePath.c_str())).fileName();
}

// A picture from the clipboard as the model takes one: true colour, a
// pixel clear only where it is wholly transparent.
noxa::PictureIn PictureOfImage(const QImage& image) {
  // Format_RGBA8888 lays each pixel out in memory as red, green, blue, alpha on any machine, and
  // it is not premultiplied, so the bytes can be copied as they stand.
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  noxa::PictureIn in;
  in.picture.format = noxa::PixelFormat::Rgba32;
  in.picture.width = rgba.width();
  in.picture.height = rgba.height();
  // Width times height times four is taken in std::size_t, so a large picture does not overflow
  // int.
  in.picture.bytes.resize(std::size_t(rgba.width()) * std::size_t(rgba.height()) * 4);
  for (int y = 0; y < rgba.height(); ++y) {
    const uchar* from = rgba.constScanLine(y);
    // Each row is read through its own scan line and written packed, at width times four bytes
    // from the start of that row.
    std::uint8_t* to = in.picture.bytes.data() + std::size_t(y) * std::size_t(rgba.width()) * 4;
    for (std::size_t x = 0; x < std::size_t(rgba.width()); ++x) {
      to[4 * x] = from[4 * x];
      to[4 * x + 1] = from[4 * x + 1];
      to[4 * x + 2] = from[4 * x + 2];
      // A half-clear pixel keeps its full colour and becomes opaque: alpha 128 gives 255, and only
      // alpha 0 stays 0.
      to[4 * x + 3] = from[4 * x + 3] == 0 ? 0 : 255;
    }
  }
  return in;
}

// Where Move puts `frames` (in their new order) before frame `to` of a set
// of `count`: before the first frame from `to` on that is not moved, which
// stands where the frames before it that are moved no longer are.
std::vector<int> MovedPlaces(const std::vector<int>& frames, int to, int count) {
  const std::set<int> moved(frames.begin(), frames.end());
  // A frame that is itself moved cannot be the one the moved frames land before, so stop walks on
  // from `to` past every moved frame.
  int stop = to;
  while (stop < count && moved.contains(stop)) ++stop;
  // Each moved frame before stop leaves a gap when it is taken out, so stop's frame ends up below'
  // places lower.
  const int below = int(std::count_if(moved.begin(), moved.end(), [stop](int frame) { return frame < stop; }));
  std::vector<int> places(frames.size());
  // The moved frames take consecutive places starting where stop's frame now stands. For example,
  // frames {5,1} going before 3 in a set of 8 gives stop 3 and below 1, so the places are {2,3}:
  // the set becomes 0,2,5,1,3,4,6,7.
  std::iota(places.begin(), places.end(), stop - below);
  return places;
}

// Gives one line per missing colour, as #RRGGBB and the number of pixels that use it, in the order
// the model gave the colours.
QString MissingColoursText(const std::vector<noxa::MissingColour>& missing) {
  QStringList lines;
  for (std::size_t i = 0; i < missing.size() && i < std::size_t(kMissingColoursListed); ++i) {
    const noxa::TrueColour& c = missing[i].colour;
    // Each channel is written as two hex digits padded with '0', and the whole text is then
    // upper-cased.
    const QString hex = QStringLiteral("%1%2%3")
                            .arg(c.red, 2, 16, QLatin1Char('0'))
                            .arg(c.green, 2, 16, QLatin1Char('0'))
                            .arg(c.blue, 2, 16, QLatin1Char('0'))
                            .toUpper();
    lines.append(
        QStringLiteral("#%1: %2 pixel%3").arg(hex).arg(missing[i].pixels).arg(missing[i].pixels == 1 ? "" : "s"));
  }
  // The count of colours left out goes last; with 16 listed out of 20, this line reads "and 4
  // more".
  if (missing.size() > std::size_t(kMissingColoursListed)) {
    lines.append(QStringLiteral("and %1 more").arg(missing.size() - std::size_t(kMissingColoursListed)));
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

// Only the prompts that were given replace the window's own; an empty one keeps what was there, so
// a caller can set a few prompts and leave the rest.
void CMainFrame::SetEditPrompts(const noxa::shell::EditPrompts& prompts) {
  // `given` tests true only when it holds a callable. The same lambda serves every prompt member,
  // whatever its signature.
  const auto take = [](auto& mine, const auto& given) {
    if (given) mine = given;
  };
  take(prompts_.askUnsaved, prompts.askUnsaved);
  take(prompts_.askReloadChanged, prompts.askReloadChanged);
  take(prompts_.choosePictures, prompts.choosePictures);
  take(prompts_.chooseFile, prompts.chooseFile);
  take(prompts_.chooseSaveName, prompts.chooseSaveName);
  take(prompts_.askText, prompts.askText);
  take(prompts_.askNearest, prompts.askNearest);
  take(prompts_.askPaletteKeep, prompts.askPaletteKeep);
  take(prompts_.confirm, prompts.confirm);
  take(prompts_.askReplaceChanged, prompts.askReplaceChanged);
  take(prompts_.askSaveDeleted, prompts.askSaveDeleted);
  take(prompts_.askSaveWithLosses, prompts.askSaveWithLosses);
}

// Once both functions are set, every window that shares them reads and writes one dialog folder.
// Without them, ownFolder_ serves this window alone.
void CMainFrame::ShareDialogFolder(std::function<QString()> get, std::function<void(const QString&)> set) {
  sharedFolder_ = std::move(get);
  shareFolder_ = std::move(set);
}

// The shared getter wins whenever one is set. Until then the folder this window remembered is
// used.
QString CMainFrame::DialogFolder() const { return sharedFolder_ ? sharedFolder_() : ownFolder_; }

void CMainFrame::SetDialogFolder(const QString& folder) {
  // An empty folder never overwrites the one remembered.
  if (folder.isEmpty()) return;
  if (shareFolder_) {
    shareFolder_(folder);
  } else {
    ownFolder_ = folder;
  }
}

// The folder of a chosen file becomes the folder the next file dialog opens in.
void CMainFrame::ChoseFile(const QString& path) { SetDialogFolder(QFileInfo(path).absolutePath()); }

// The editing model is begun on the first command that needs it. This returns null when no file is
// open or Begin fails; a failure is shown in a message box, so callers just return on null.
noxa::EditedFrameSet* CMainFrame::EditedSet() {
  if (state_.fileOpen != 1 || !state_.file) return nullptr;
  std::string error;
  noxa::EditedFrameSet* set = edit_.Begin(state_, error);
  if (set == nullptr) pausingUi_.MessageBox(error, kEditCaption, noxa::MessageIcon::Exclamation);
  return set;
}

// Returns true when the change went in. A change that was not applied shows its error, if it has
// one, and returns false. An unchanged result says so and returns true without drawing anything.
// Otherwise the set is redrawn, and then the notes on resizing, nearest colours and partly clear
// pixels are added to the message pane.
bool CMainFrame::TakeEdit(const noxa::EditResult& result) {
  if (!result.applied) {
    if (!result.error.empty()) pausingUi_.MessageBox(result.error, kEditCaption, noxa::MessageIcon::Exclamation);
    return false;
  }
  const QString name = QString::fromStdString(result.name);
  // An unchanged picture counts as success, so a command over many frames goes on to the next
  // frame.
  if (result.unchanged) {
    SayChange(QStringLiteral("%1: the picture is the frame as it is; nothing changed.").arg(name));
    return true;
  }
  // ShowEditedSet is false when the change had to be withdrawn, and then no notes are given.
  if (!ShowEditedSet()) return false;
  if (!result.resized.empty()) SayChange(QString::fromStdString(result.resized));
  if (result.nearestPixels > 0) {
    SayChange(QStringLiteral("%1: %2 pixels took the nearest colour.").arg(name).arg(result.nearestPixels));
  }
  if (result.partlyClearPixels > 0) {
    SayChange(
        QStringLiteral("%1: %2.").arg(name, QString::fromStdString(noxa::PartlyClearText(result.partlyClearPixels))));
  }
  return true;
}

// A command over many frames says the first few lines and counts the rest,
// so that the pane stays one short line.
void CMainFrame::SayChange(const QString& line) {
  // changeLines_ holds every line said since the last ForgetChangeLines, and the whole pane line
  // is redrawn each time. With 5 lines, the first three are joined by "; " and then "and 2 more"
  // follows.
  changeLines_.append(line);
  QStringList shown = changeLines_.mid(0, kChangeLinesShown);
  if (changeLines_.size() > kChangeLinesShown) {
    shown.append(QStringLiteral("and %1 more").arg(changeLines_.size() - kChangeLinesShown));
  }
  if (panes_) panes_->ShowLine(shown.join(QStringLiteral("; ")));
}

// Commands call this before they start, so the pane shows only their own lines. The pane is put
// back to idle only when something was shown.
void CMainFrame::ForgetChangeLines() {
  if (changeLines_.isEmpty()) return;
  changeLines_.clear();
  if (panes_) panes_->ShowIdle();
}

void CMainFrame::SelectChangedFrames(const std::vector<int>& frames) {
  if (overview_ != nullptr) overview_->SelectFrames(frames);
}

// The transparent key follows the set's video mode: the 16-bit word key for a 16-bit set, and also
// when no model exists yet; the index key otherwise.
noxa::ColourOptions CMainFrame::PictureColours() const {
  noxa::ColourOptions options;
  // A clear pixel takes the key colour the view shows as transparent.
  const noxa::ViewLook look = view_ ? view_->Look() : noxa::ViewLook{};
  const noxa::EditedFrameSet* set = edit_.Set();
  const bool words = set == nullptr || set->Video() == noxa::kVideo16;
  options.transparent = words ? std::uint32_t(look.wordKey) : std::uint32_t(look.indexKey);
  return options;
}

// The operation may run twice. The first run uses the plain options. If it is refused only because
// colours are missing, the user is asked once, and a yes runs it again with nearest set. A no
// returns false without any message. Every other outcome goes through TakeEdit.
bool CMainFrame::TakeColourEdit(const std::function<noxa::EditResult(const noxa::ColourOptions&)>& operation) {
  noxa::EditedFrameSet* set = edit_.Set();
  if (set == nullptr) return false;
  noxa::ColourOptions options = PictureColours();
  noxa::EditResult result = operation(options);
  // A refusal without missing colours is not asked about; TakeEdit shows its error.
  if (!result.applied && !result.missing.empty()) {
    if (!prompts_.askNearest(this, MissingColoursText(result.missing))) return false;
    options.nearest = true;
    result = operation(options);
  }
  return TakeEdit(result);
}

bool CMainFrame::ShowEditedSet() {
  noxa::EditedFrameSet* set = edit_.Set();
  if (set == nullptr) return false;
  noxa::FrameSetReading reading = set->Reading();
  std::string error;
  bool kept = true;
  // Because of the &&, Save runs only for a set whose bound passes 2147483647. If that save
  // succeeds, the change stays and is shown.
  if (reading.saveBound > std::numeric_limits<std::int32_t>::max() && !set->Save(error)) {
    // Only a set too large for the file's offsets gets here. The change
    // goes as if never made, a group's whole: undo and redo stay as the
    // user left them.
    pausingUi_.MessageBox(error, kEditCaption, noxa::MessageIcon::Exclamation);
    set->Withdraw();
    // A new reading is needed because the first one was of the change now withdrawn.
    reading = set->Reading();
    kept = false;
  }
  // The key mask is forgotten before every new showing of the frames, as ShowSavedSet and
  // DropChanges also do.
  if (view_) view_->ForgetKeyMask();
  // Changed is false once every change has been undone, and then the file is shown as Open read it
  // rather than as a save would write it.
  if (set->Changed()) {
    noxa::ShowEditedSet(state_, pausingUi_, *set, std::move(reading));
  } else {
    // Every change undone: the file as Open showed it, to the last row.
    noxa::ShowFileAsOpened(state_, pausingUi_, edit_.FileAsOpened(), edit_.SetAsOpened());
  }
  // The model is told which file object is now on show, after the showing has replaced
  // state_.file.
  edit_.Showing(state_.file.get());
  RefreshCaption();
  FollowFileOnShow();
  UpdateCommandUI();
  return kept;
}

// Never empty. The overview's selection is used when the overview is visible and has one.
// Otherwise the current frame is used in a multi-frame set, or else frame 0, so callers may take
// front() or back().
std::vector<int> CMainFrame::TargetFrames() const {
  if (overview_ != nullptr && !overview_->isHidden()) {
    std::vector<int> selected = overview_->SelectedFrames();
    if (!selected.empty()) return selected;
  }
  return {state_.multiFrame == 1 ? state_.currentFrame : 0};
}

void CMainFrame::UpdateEditCommands() {
  const noxa::EditedFrameSet* set = edit_.Set();
  const bool canUndo = set && set->CanUndo();
  const bool canRedo = set && set->CanRedo();
  // The Undo and Redo texts carry the name of the change they would take back or do again. The \t
  // puts the shortcut at the menu's right.
  if (QAction* undo = CommandAction(noxa::shell::kIdUndo)) {
    undo->setEnabled(canUndo);
    undo->setText(canUndo ? QStringLiteral("&Undo %1\tCtrl+Z").arg(QString::fromStdString(set->UndoName()))
                          : QStringLiteral("&Undo\tCtrl+Z"));
  }
  if (QAction* redo = CommandAction(noxa::shell::kIdRedo)) {
    redo->setEnabled(canRedo);
    redo->setText(canRedo ? QStringLiteral("&Redo %1\tCtrl+Y").arg(QString::fromStdString(set->RedoName()))
                          : QStringLiteral("&Redo\tCtrl+Y"));
  }
  // Save is offered only while the model holds changes not saved.
  if (QAction* save = CommandAction(noxa::shell::kIdSaveFrameSet)) save->setEnabled(edit_.Unsaved());
}

void CMainFrame::OnUndo() {
  noxa::EditedFrameSet* set = edit_.Set();
  // An Undo that finds nothing to undo redraws nothing.
  if (set == nullptr || !set->Undo()) return;
  ShowEditedSet();
}

void CMainFrame::OnRedo() {
  noxa::EditedFrameSet* set = edit_.Set();
  if (set == nullptr || !set->Redo()) return;
  ShowEditedSet();
}

void CMainFrame::OnPasteFrame() {
  const QImage image = QGuiApplication::clipboard()->image();
  // A clipboard without an image, or no file open, does nothing.
  if (image.isNull() || state_.fileOpen != 1) return;
  noxa::EditedFrameSet* set = EditedSet();
  if (set == nullptr) return;
  const noxa::PictureIn picture = PictureOfImage(image);
  const std::vector<int> frames = TargetFrames();
  // One change for all the frames, undone at once.
  // A frame refused keeps the frames replaced before it.
  noxa::EditGroup group(*set, "Replace " + noxa::FrameNumbersText(frames));
  bool all = true;
  for (int frame : frames) {
    // Each frame gets the same picture. The nearest-colour question can come once for each frame,
    // and a no stops at that frame.
    all = TakeColourEdit([&](const noxa::ColourOptions& options) { return set->Replace(frame, picture, options); });
    if (!all) break;
  }
  // The group is committed even after a break, so the frames replaced before it stay as one
  // change.
  group.Commit();
  UpdateCommandUI();
  if (all) SelectChangedFrames(frames);
}

void CMainFrame::OnReplaceFrame() {
  if (state_.fileOpen != 1) return;
  // One picture only: the false asks the prompt for a single file.
  const QStringList chosen = prompts_.choosePictures(this, QStringLiteral("Replace Frame"), false, DialogFolder());
  if (chosen.isEmpty()) return;
  ChoseFile(chosen.front());
  noxa::EditedFrameSet* set = EditedSet();
  if (set == nullptr) return;
  std::string error;
  const std::optional<noxa::PictureIn> picture =
      noxa::image_files::ReadPictureFile(QFile::encodeName(chosen.front()).toStdString(), error);
  if (!picture) {
    pausingUi_.MessageBox(QFileInfo(chosen.front()).fileName().toStdString() + ": " + error, kEditCaption,
                          noxa::MessageIcon::Exclamation);
    return;
  }
  // Only the first target frame is replaced, even when several are selected.
  const int frame = TargetFrames().front();
  if (TakeColourEdit([&](const noxa::ColourOptions& options) { return set->Replace(frame, *picture, options); })) {
    SelectChangedFrames({frame});
  }
}

// Every file is read before anything changes, so one unreadable file shows its name and error and
// inserts nothing. The new frames stand from `before` on and are selected.
void CMainFrame::InsertPictureFiles(const QStringList& paths, int before) {
  if (paths.isEmpty() || state_.fileOpen != 1) return;
  noxa::EditedFrameSet* set = EditedSet();
  if (set == nullptr) return;
  std::vector<noxa::PictureIn> pictures;
  for (const QString& path : paths) {
    std::string error;
    std::optional<noxa::PictureIn> picture =
        noxa::image_files::ReadPictureFile(QFile::encodeName(path).toStdString(), error);
    if (!picture) {
      pausingUi_.MessageBox(QFileInfo(path).fileName().toStdString() + ": " + error, kEditCaption,
                            noxa::MessageIcon::Exclamation);
      return;
    }
    pictures.push_back(std::move(*picture));
  }
  // Clamped into 0 to the frame count: before 12 in a set of 10 gives 10, which appends the
  // pictures.
  before = std::clamp(before, 0, set->FrameCount());
  if (!TakeColourEdit([&](const noxa::ColourOptions& options) { return set->Insert(before, pictures, options); })) {
    return;
  }
  std::vector<int> made(pictures.size());
  std::iota(made.begin(), made.end(), before);
  SelectChangedFrames(made);
}

void CMainFrame::OnInsertFrames() {
  if (state_.fileOpen != 1) return;
  const QStringList chosen = prompts_.choosePictures(this, QStringLiteral("Insert Frames"), true, DialogFolder());
  if (chosen.isEmpty()) return;
  ChoseFile(chosen.front());
  const std::vector<int> frames = TargetFrames();
  // The pictures go after the last target as listed: with targets {3,5}, they start at frame 6.
  InsertPictureFiles(chosen, frames.back() + 1);
}

void CMainFrame::OnDeleteFrames() {
  if (state_.fileOpen != 1) return;
  noxa::EditedFrameSet* set = EditedSet();
  if (set == nullptr) return;
  const std::vector<int> frames = TargetFrames();
  // One Delete call for all targets, so the deletion is one change.
  TakeEdit(set->Delete(frames));
}

void CMainFrame::OnDuplicateFrame() {
  if (state_.fileOpen != 1) return;
  noxa::EditedFrameSet* set = EditedSet();
  if (set == nullptr) return;
  // From the last, so that each copy leaves the numbers of those before it;
  // one change for all, undone at once.
  std::vector<int> frames = TargetFrames();
  // The frames are sorted in descending order, through reverse iterators.
  std::sort(frames.rbegin(), frames.rend());
  // A copy refused keeps the copies made before it.
  noxa::EditGroup group(*set, "Duplicate " + noxa::FrameNumbersText(frames));
  bool all = true;
  for (int frame : frames) {
    all = TakeEdit(set->Duplicate(frame));
    if (!all) break;
  }
  group.Commit();
  UpdateCommandUI();
  if (!all) return;
  // Each copy stands after its frame, moved on by the copies before it.
  std::vector<int> copies;
  // With targets {2,5}, the copies are made from 5 and then from 2. Frame 5's copy goes to 6, and
  // the copy of 2 lands at 3, which pushes frame 5 to 6 and its copy to 7. This loop gives 2+1=3
  // and 5+2=7.
  for (std::size_t i = frames.size(); i-- > 0;) copies.push_back(frames[i] + int(frames.size() - i));
  SelectChangedFrames(copies);
}

// A `before` past the end is clamped to the count, which moves the frames to the end.
void CMainFrame::MoveFramesBefore(const std::vector<int>& frames, int before) {
  if (frames.empty() || state_.fileOpen != 1) return;
  noxa::EditedFrameSet* set = EditedSet();
  if (set == nullptr) return;
  const int to = std::clamp(before, 0, set->FrameCount());
  // The count is taken before Move, because MovedPlaces works out the places from the set as it
  // was.
  const int count = set->FrameCount();
  if (TakeEdit(set->Move(frames, to))) SelectChangedFrames(MovedPlaces(frames, to, count));
}

void CMainFrame::OnMoveFrames() {
  // Offered only while a multi-frame set is on show.
  if (state_.fileOpen != 1 || state_.multiFrame != 1) return;
  noxa::EditedFrameSet* set = EditedSet();
  if (set == nullptr) return;
  const std::vector<int> targets = TargetFrames();
  const QString suggested =
      QString::fromStdString(noxa::FrameNumbersText(targets)).section(' ', 1).remove(' ') + QStringLiteral(":0");
  const int count = set->FrameCount();
  // The prompt checks each text with the same reader and count as the command does. An empty
  // refusal means the text reads.
  const auto check = [count](const QString& text) {
    QString refusal;
    noxa::shell::ReadMoveText(text, count, refusal);
    return refusal;
  };
  const std::optional<QString> text = prompts_.askText(
      this, QStringLiteral("Move Frames"),
      QStringLiteral("The frames to move, then the frame they go before (such as 7-9:0):"), suggested, check);
  if (!text) return;
  QString refusal;
  // askText gives back only the text, so it is read again here with the same count. A text read as
  // accepted gives the frames and place that check passed.
  const std::optional<noxa::shell::MoveText> move = noxa::shell::ReadMoveText(*text, count, refusal);
  if (!move) return;
  if (TakeEdit(set->Move(move->frames, move->to))) SelectChangedFrames(MovedPlaces(move->frames, move->to, count));
}

void CMainFrame::OnReverseFrames() {
  if (state_.fileOpen != 1 || state_.multiFrame != 1) return;
  noxa::EditedFrameSet* set = EditedSet();
  if (set == nullptr) return;
  const std::vector<int> targets = TargetFrames();
  const int count = set->FrameCount();
  // Several targets suggest their first to their last as listed. Otherwise the whole set is
  // suggested: "0-9" for 10 frames.
  const QString suggested = targets.size() > 1 ? QStringLiteral("%1-%2").arg(targets.front()).arg(targets.back())
                                               : QStringLiteral("0-%1").arg(count - 1);
  const auto check = [count](const QString& text) {
    QString refusal;
    noxa::shell::ReadReverseText(text, count, refusal);
    return refusal;
  };
  const std::optional<QString> text =
      prompts_.askText(this, QStringLiteral("Reverse Frames"),
                       QStringLiteral("The first and last frame to reverse (such as 2-6):"), suggested, check);
  if (!text) return;
  QString refusal;
  const std::optional<noxa::shell::ReverseRange> range = noxa::shell::ReadReverseText(*text, count, refusal);
  if (!range) return;
  if (!TakeEdit(set->Reverse(range->first, range->last))) return;
  // The range is inclusive: 2-6 reverses and selects the five frames 2 to 6.
  std::vector<int> reversed(std::size_t(range->last - range->first + 1));
  std::iota(reversed.begin(), reversed.end(), range->first);
  SelectChangedFrames(reversed);
}

void CMainFrame::OnEditPalette() {
  if (state_.fileOpen != 1) return;
  const QString path =
      prompts_.chooseFile(this, QStringLiteral("Palette"),
                          QStringLiteral("Palettes (*.pal *.act *.gpl *.taf);;All files (*)"), DialogFolder());
  if (path.isEmpty()) return;
  ChoseFile(path);
  noxa::EditedFrameSet* set = EditedSet();
  if (set == nullptr) return;
  std::string error;
  // The palette is read before the user is asked how to apply it, so an unreadable file asks
  // nothing.
  const std::optional<noxa::PaletteRead> palette = noxa::ReadPaletteFile(QFile::encodeName(path).toStdString(), error);
  if (!palette) {
    pausingUi_.MessageBox(QFileInfo(path).fileName().toStdString() + ": " + error, kEditCaption,
                          noxa::MessageIcon::Exclamation);
    return;
  }
  const PaletteAnswer keep = prompts_.askPaletteKeep(this);
  if (keep == PaletteAnswer::Cancel) return;
  // Cancel has already returned, so any answer other than KeepIndices keeps the colours.
  const noxa::PaletteKeep how =
      keep == PaletteAnswer::KeepIndices ? noxa::PaletteKeep::Indices : noxa::PaletteKeep::Colours;
  TakeColourEdit([&](const noxa::ColourOptions& options) { return set->ReplacePalette(*palette, how, options); });
}

// The map's frames, in its order, onto frames 0 onwards; with the user's
// leave, frames past the set's are added and frames past the map's deleted.
// All of it is one change, undone at once, or none of it: a frame refused,
// or the nearest colours declined, leaves the set and its undo and redo as
// they were. Colours the palette lacks are asked about once for the whole
// sheet.
void CMainFrame::OnFramesFromSheet() {
  if (state_.fileOpen != 1) return;
  const QString mapPath =
      prompts_.chooseFile(this, QStringLiteral("Frames from Sheet"),
                          QStringLiteral("Sprite sheet maps (*.json);;All files (*)"), DialogFolder());
  if (mapPath.isEmpty()) return;
  ChoseFile(mapPath);
  noxa::EditedFrameSet* set = EditedSet();
  if (set == nullptr) return;
  // Every failure names the file it came from, the map or a sheet, in a message box.
  const auto fail = [this](const QString& file, const std::string& error) {
    pausingUi_.MessageBox(QFileInfo(file).fileName().toStdString() + ": " + error, kEditCaption,
                          noxa::MessageIcon::Exclamation);
  };
  std::string error;
  const auto frames = noxa::tool::ReadSheetMap(std::filesystem::path(QFile::encodeName(mapPath).toStdString()), error);
  if (!frames) return fail(mapPath, error);
  std::vector<noxa::SheetMapFrame> rectangles;
  // Each entry of the map becomes a rectangle with its sheet's path as a string, its name and its
  // place and size on the sheet.
  for (const noxa::tool::SheetFrame& frame : *frames) {
    rectangles.push_back({frame.image.string(), frame.name, frame.x, frame.y, frame.width, frame.height});
  }
  // The cache lives only for this command. Several rectangles on one sheet find the picture read
  // for the first of them.
  std::map<std::filesystem::path, noxa::PictureIn> sheets;  // each sheet read once
  noxa::SheetOntoSet how;
  how.colours = PictureColours();
  // The index i finds the sheet's path in the map's own entries, which hold it as a path rather
  // than as a string.
  how.sheetOf = [&](const noxa::SheetMapFrame&, std::size_t i) -> const noxa::PictureIn* {
    const std::filesystem::path& image = (*frames)[i].image;
    auto sheet = sheets.find(image);
    if (sheet == sheets.end()) {
      std::optional<noxa::PictureIn> picture = noxa::image_files::ReadPictureFile(image.string(), error);
      // The comma operator shows the failure first and then gives null, which tells
      // PutSheetOntoSet that the picture could not be had.
      if (!picture) return fail(QFile::decodeName(image.string().c_str()), error), nullptr;
      sheet = sheets.emplace(image, std::move(*picture)).first;
    }
    return &sheet->second;
  };
  // Asked before any picture is read, as the map's count is known.
  how.takeCount = [&](int mapped, int count) {
    return prompts_.confirm(
        this,
        QStringLiteral("The map has %1 frames, the set %2. Give the set the map's count?").arg(mapped).arg(count));
  };
  how.takeNearest = [&](const noxa::EditResult& refused) {
    return prompts_.askNearest(this, MissingColoursText(refused.missing));
  };
  how.applied = [&](const noxa::EditResult& result) {
    if (!result.resized.empty()) SayChange(QString::fromStdString(result.resized));
  };
  // The map's count is kept for the selection made at the end.
  const int mapped = int(frames->size());
  const noxa::SheetOntoSetOutcome outcome =
      noxa::PutSheetOntoSet(*set, rectangles, "Frames from " + QFileInfo(mapPath).fileName().toStdString(), how);
  using Stop = noxa::SheetOntoSetOutcome::Stop;
  // These two stop with nothing said here. For Picture, sheetOf has already named the sheet that
  // failed.
  if (outcome.stop == Stop::Count || outcome.stop == Stop::Picture) return;
  // A rectangle that does not fit its sheet is reported against the map file.
  if (outcome.stop == Stop::Rectangle) return fail(mapPath, outcome.error);
  const bool going = outcome.stop == Stop::None;
  // The refusal is shown, and the code below takes the same path as any other stop.
  if (outcome.stop == Stop::Refused) {
    pausingUi_.MessageBox(outcome.refused.error, kEditCaption, noxa::MessageIcon::Exclamation);
  }
  // Any stop drops the lines the partly done sheet said, and the set is shown again either way.
  if (!going) ForgetChangeLines();
  UpdateCommandUI();
  ShowEditedSet();
  if (!going) return;
  // The frames the map filled are selected: a map of 12 frames onto a set left with 10 selects 0
  // to 9, and a set left with no frames selects none.
  std::vector<int> changed(std::size_t(set->FrameCount() > 0 ? std::min(mapped, set->FrameCount()) : 0));
  std::iota(changed.begin(), changed.end(), 0);
  SelectChangedFrames(changed);
}

// Writes the set to `path` and answers Saved, Declined or Failed. What a save would lose is asked
// about first. Then the bytes are made, recorded in the model and written. A file changed or
// deleted on disk since it was read is asked about before it is written over.
CMainFrame::SaveOutcome CMainFrame::SaveFrameSetTo(const QString& path) {
  noxa::EditedFrameSet* set = EditedSet();
  if (set == nullptr) return SaveOutcome::Failed;
  // Once the user has accepted the losses, later saves of this model do not ask again.
  if (!edit_.LossToldBefore() && !set->LostOnSave().empty()) {
    QString lines;
    for (const std::string& line : set->LostOnSave()) lines += QString::fromStdString(line) + '\n';
    if (!prompts_.askSaveWithLosses(this, lines)) return SaveOutcome::Declined;
    edit_.LossTold();
  }
  std::string error;
  std::optional<std::vector<std::uint8_t>> bytes = set->Save(error);
  if (!bytes) {
    pausingUi_.MessageBox(error, kEditCaption, noxa::MessageIcon::Exclamation);
    return SaveOutcome::Failed;
  }
  auto written = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
  // The bytes are recorded before the write; ShowSavedSet later shows them through
  // edit_.Written().
  edit_.Wrote(written);
  const std::string target = QFile::encodeName(path).toStdString();
  const QString name = QFileInfo(path).fileName();
  // Over the file read, the write checks that it is still the one read:
  // another program's change or deletion since is asked about, never
  // written over unseen.
  noxa::WriteOptions options;
  // The check against the file read is made only when the target is the file that was read and is
  // still held. Saving under another name writes without it.
  options.readFirst = IsFileRead(target) ? state_.heldFile.get() : nullptr;
  noxa::WriteResult result = noxa::WriteWhole(target, *written, options);
  if (result.failure == noxa::WriteFailure::ChangedSinceRead) {
    if (!prompts_.askReplaceChanged(this, name)) return SaveOutcome::Declined;
    // The file as it is now is the one replaced; a change after this
    // question is found again.
    const noxa::HeldFile now(target);
    options.readFirst = &now;
    result = noxa::WriteWhole(target, *written, options);
  } else if (result.failure == noxa::WriteFailure::DeletedSinceRead) {
    if (!prompts_.askSaveDeleted(this, name)) return SaveOutcome::Declined;
    // The file is gone, so the second write has nothing to check against and makes a new file.
    options.readFirst = nullptr;
    result = noxa::WriteWhole(target, *written, options);
  }
  // Set for the folder itself, either because it refuses a file or because the file is protected
  // and the folder cannot be written. SaveFrameSet then suggests another folder.
  folderRefused_ =
      result.failure == noxa::WriteFailure::FolderRefuses ||
      (result.failure == noxa::WriteFailure::WriteProtected && !QFileInfo(QFileInfo(path).absolutePath()).isWritable());
  if (!result.Written()) {
    pausingUi_.MessageBox(result.error, kEditCaption, noxa::MessageIcon::Exclamation);
    return SaveOutcome::Failed;
  }
  // The file now on disk is the one a later save goes over.
  auto held = std::make_shared<noxa::HeldFile>(target);
  held->LetGo();
  state_.heldFile = std::move(held);
  return SaveOutcome::Saved;
}

// Writes the changed set under the file's own name into a new temporary folder. The copy keeps the
// QTemporaryDir alive, and the folder is removed once the last copy of it is destroyed. A failed
// save, an unusable folder or a failed write each shows its own error, under the caption "Export".
std::optional<noxa::shell::ExportedCopy> CMainFrame::CopyOfChangedSet() {
  noxa::EditedFrameSet* set = edit_.Set();
  if (set == nullptr) return std::nullopt;
  std::string error;
  const std::optional<std::vector<std::uint8_t>> bytes = set->Save(error);
  noxa::shell::ExportedCopy copy;
  copy.folder = std::make_shared<QTemporaryDir>();
  copy.file = QFile::decodeName(state_.filePath.c_str());
  copy.copy = copy.folder->filePath(QFileInfo(copy.file).fileName());
  if (bytes && !copy.folder->isValid()) error = copy.folder->errorString().toStdString();
  if (bytes && copy.folder->isValid()) {
    const noxa::WriteResult result = noxa::WriteWhole(QFile::encodeName(copy.copy).toStdString(), *bytes);
    if (result.Written()) return copy;
    error = copy.copy.toStdString() + ": " + result.error;
  }
  pausingUi_.MessageBox(error, "Export", noxa::MessageIcon::Exclamation);
  return std::nullopt;
}

// True only while a file is held and `path` names the same place as the file on show.
bool CMainFrame::IsFileRead(const std::string& path) const {
  if (!state_.heldFile || !state_.heldFile->Held()) return false;
  const auto place = [](const std::string& name) {
    std::error_code error;
    // weakly_canonical resolves links and ".." even when the tail does not exist, so "a/../b.tgp"
    // and "b.tgp" compare equal. If it fails, the absolute path is normalized by its text alone.
    std::filesystem::path found = std::filesystem::weakly_canonical(name, error);
    return error ? std::filesystem::absolute(name, error).lexically_normal() : found;
  };
  return place(path) == place(state_.filePath);
}

bool CMainFrame::SaveFrameSet() {
  // Nothing unsaved counts as saved and writes nothing.
  if (!edit_.Unsaved()) return true;
  const QString path = QFile::decodeName(state_.filePath.c_str());
  const SaveOutcome outcome = SaveFrameSetTo(path);
  if (outcome == SaveOutcome::Declined) return false;
  if (outcome == SaveOutcome::Failed) {
    // A file that cannot be replaced whole (other hard links, a folder that
    // takes no temporary file) can still be written under another name;
    // a folder that takes no file is not offered again.
    const QString chosen = prompts_.chooseSaveName(this, folderRefused_ ? NameInAnotherFolder(path) : path);
    if (!chosen.isEmpty()) ChoseFile(chosen);
    const QString other = chosen.isEmpty() ? chosen : NameForSetKind(chosen);
    // The second name must also pass NameForSetKind and then be written, or the changes stay
    // unsaved.
    if (other.isEmpty() || SaveFrameSetTo(other) != SaveOutcome::Saved) return false;
    edit_.Saved();
    // From here on, the set is the file under the new name.
    state_.filePath = QFile::encodeName(other).toStdString();
    emit fileOpened(other);
    ShowSavedSet();
    FollowFileOnShow();
    RefreshCaption();
    return true;
  }
  edit_.Saved();
  ShowSavedSet();
  FollowFileOnShow();
  RefreshCaption();
  UpdateCommandUI();
  return true;
}

// The file's name goes in the dialog folder, else in the home folder, whichever comes first and is
// not the refused folder. Failing both, it goes in the system's temporary folder. For example,
// with /a/b/x.tgp refused and the dialog folder also /a/b, the home folder is used.
QString CMainFrame::NameInAnotherFolder(const QString& path) const {
  const QFileInfo info(path);
  const QString refused = info.absolutePath();
  for (const QString& folder : {DialogFolder(), QDir::homePath()}) {
    if (!folder.isEmpty() && QFileInfo(folder).absoluteFilePath() != refused)
      return QDir(folder).filePath(info.fileName());
  }
  return QDir(QDir::tempPath()).filePath(info.fileName());
}

void CMainFrame::ShowSavedSet() {
  // Nothing has been written yet, so there is nothing saved to show.
  if (!edit_.Written()) return;
  if (view_) view_->ForgetKeyMask();
  noxa::ShowSavedSet(state_, pausingUi_, edit_.Written());
  edit_.Showing(state_.file.get());
}

void CMainFrame::OnSaveFrameSet() { SaveFrameSet(); }

// A save writes the kind of file that was read. A name whose extension is
// another kind's (a TGP's frames under .tbf, which holds one picture) would
// be a file that is not what its name says: the name with the set's own
// extension is offered instead, or nothing is saved.
QString CMainFrame::NameForSetKind(const QString& chosen) {
  const noxa::EditedFrameSet* set = edit_.Set();
  if (set == nullptr) return chosen;
  const QFileInfo info(chosen);
  const QString named = info.suffix().toLower();
  const QString kind = set->Container() == noxa::ImageFormat::Tbf   ? QStringLiteral("tbf")
                       : set->Container() == noxa::ImageFormat::Tgp ? QStringLiteral("tgp")
                                                                    : QStringLiteral("taf");
  if (named == kind || (named != "tbf" && named != "tgp" && named != "taf")) return chosen;
  // completeBaseName keeps every dot but the last: "a.b.tbf" becomes "a.b.tgp".
  const QString fixed = info.dir().filePath(info.completeBaseName() + '.' + kind);
  const int frames = set->FrameCount();
  QString question = QStringLiteral("%1 is a name for a %2 file, but this set is saved as the %3 file it is")
                         .arg(info.fileName(), named.toUpper(), kind.toUpper());
  if (named == "tbf" && frames > 1)
    question += QStringLiteral(" (a TBF file holds one picture; the set has %1 frames)").arg(frames);
  question += QStringLiteral(". Save it as %1 instead%2?")
                  .arg(QFileInfo(fixed).fileName(),
                       QFileInfo::exists(fixed) ? QStringLiteral(", replacing the file of that name") : QString());
  // An empty name tells both callers to save nothing.
  return prompts_.confirm(this, question) ? fixed : QString();
}

void CMainFrame::OnSaveFrameSetAs() {
  if (state_.fileOpen != 1) return;
  QString other = prompts_.chooseSaveName(this, QFile::decodeName(state_.filePath.c_str()));
  // EditedSet begins the model if none exists, so Save As works on a file with no changes too.
  if (other.isEmpty() || EditedSet() == nullptr) return;
  ChoseFile(other);
  other = NameForSetKind(other);
  if (other.isEmpty() || SaveFrameSetTo(other) != SaveOutcome::Saved) return;
  edit_.Saved();
  const QFileInfo info(other);
  // The path, name and extension on show all become the new file's.
  state_.filePath = QFile::encodeName(info.absoluteFilePath()).toStdString();
  state_.fileName = QFile::encodeName(info.completeBaseName()).toStdString();
  state_.fileExt = QFile::encodeName(info.suffix()).toStdString();
  emit fileOpened(info.absoluteFilePath());
  ShowSavedSet();
  FollowFileOnShow();
  RefreshCaption();
  UpdateCommandUI();
}

// The set as read is shown again before the model goes, so that whatever
// the command that follows leaves on show (a cancelled Open leaves it all)
// is the file as read, and a later change starts from it.
void CMainFrame::DropChanges() {
  // Only an active model has something to show again.
  if (edit_.Active()) {
    if (view_) view_->ForgetKeyMask();
    noxa::ShowFileAsOpened(state_, pausingUi_, edit_.FileAsOpened(), edit_.SetAsOpened());
  }
  // The model is forgotten even when none was active.
  edit_.Forget();
  RefreshCaption();
  FollowFileOnShow();
}

// True when nothing is unsaved, when the save works, or when the changes are dropped. Cancel, or a
// save that fails or is declined, keeps everything as it is.
bool CMainFrame::MayDropChanges() {
  if (!edit_.Unsaved()) return true;
  switch (prompts_.askUnsaved(this, FileNameOf(state_))) {
    case UnsavedAnswer::Save: return SaveFrameSet();
    case UnsavedAnswer::Discard: DropChanges(); return true;
    case UnsavedAnswer::Cancel: break;
  }
  return false;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (!MayDropChanges()) {
    // An ignored close leaves the window open with its changes.
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

// The window's own save is no change from outside; another program's change
// is read again, unless it would drop changes the user wants to keep.
void CMainFrame::FileChangedOnDisk() {
  const QString path = QFile::decodeName(state_.filePath.c_str());
  if (edit_.Active() && edit_.IsOwnWrite(path)) {
    // Watching the path is taken up again after the window's own write.
    fileWatch_.Follow(path);
    return;
  }
  if (edit_.Unsaved()) {
    // A no keeps the changes and does not reload the file.
    if (!prompts_.askReloadChanged(this, FileNameOf(state_))) return;
    DropChanges();
  }
  RunCommand(*noxa::shell::FindCommand(noxa::shell::kIdReload));
}

// The frames shown through the tried palette: the viewer decodes through the
// palette it holds, so the set and the model stay as they are.
void CMainFrame::OnTryPalette() {
  // The try applies only to an 8-bit set on show; anything else says why in a box.
  if (state_.fileOpen != 1 || state_.frames.video != noxa::kVideo8) {
    pausingUi_.MessageBox(std::string("Only an 8-bit set has a palette to try another in place of."), kEditCaption,
                          noxa::MessageIcon::None);
    return;
  }
  const QString path =
      prompts_.chooseFile(this, QStringLiteral("Try Palette"),
                          QStringLiteral("Palettes (*.pal *.act *.gpl *.taf);;All files (*)"), DialogFolder());
  if (path.isEmpty()) return;
  ChoseFile(path);
  std::string error;
  const std::optional<noxa::PaletteRead> palette = noxa::ReadPaletteFile(QFile::encodeName(path).toStdString(), error);
  if (!palette) {
    pausingUi_.MessageBox(QFileInfo(path).fileName().toStdString() + ": " + error, kEditCaption,
                          noxa::MessageIcon::Exclamation);
    return;
  }
  // The set's own palette is kept only on the first try, so trying a second palette still goes
  // Back to the set's own.
  if (!tried_) tried_ = TriedPalette{{}, state_.frames.palette, state_.frames.paletteBytes};
  // The palette on show is built from the file read and the set's own palette. The entries are
  // kept for Apply.
  tried_->tried = noxa::PaletteOver(*palette, tried_->own);
  tried_->entries = palette->entries;
  state_.frames.palette = tried_->tried;
  state_.frames.paletteBytes = state_.frames.palette.size();
  // The viewer decodes the current frames through the palette now in state_; the model is not
  // touched.
  noxa::LoadFrameRow(state_, pausingUi_, noxa::AfterSetupFailure::Repaint);
  // The bar is made once and reused. EndTriedPalette hides it.
  if (triedBar_ == nullptr) {
    triedBar_ = new QWidget(this);
    auto* layout = new QHBoxLayout(triedBar_);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(triedBar_);
    label->setObjectName(QStringLiteral("triedPaletteName"));
    layout->addWidget(label);
    const auto button = [&](const QString& text, const std::function<void()>& act) {
      auto* push = new QPushButton(text, triedBar_);
      connect(push, &QPushButton::clicked, this, act);
      layout->addWidget(push);
    };
    button(QStringLiteral("Apply, keep indices"), [this] { ApplyTriedPalette(noxa::PaletteKeep::Indices); });
    button(QStringLiteral("Apply, keep colours"), [this] { ApplyTriedPalette(noxa::PaletteKeep::Colours); });
    button(QStringLiteral("Back"), [this] { BackFromTriedPalette(); });
    statusBar()->addPermanentWidget(triedBar_);
  }
  // The label is found by the object name it was given when the bar was made.
  triedBar_->findChild<QLabel*>(QStringLiteral("triedPaletteName"))
      ->setText(QStringLiteral("Trying %1").arg(QFileInfo(path).fileName()));
  triedBar_->show();
  FollowFileOnShow();
}

void CMainFrame::EndTriedPalette() {
  tried_.reset();
  if (triedBar_ != nullptr) triedBar_->hide();
}

void CMainFrame::BackFromTriedPalette() {
  if (!tried_) return;
  // The set's own palette and its size go back into the viewer state.
  state_.frames.palette = tried_->own;
  state_.frames.paletteBytes = tried_->ownBytes;
  EndTriedPalette();
  noxa::LoadFrameRow(state_, pausingUi_, noxa::AfterSetupFailure::Repaint);
  FollowFileOnShow();
}

void CMainFrame::ApplyTriedPalette(noxa::PaletteKeep keep) {
  if (!tried_) return;
  // The palette is copied here, because BackFromTriedPalette resets tried_.
  const noxa::PaletteRead palette{tried_->tried, tried_->entries};
  // The set's own palette is shown again first, so the change made below goes through the model
  // from the set as it was read.
  BackFromTriedPalette();
  noxa::EditedFrameSet* set = EditedSet();
  if (set == nullptr) return;
  TakeColourEdit([&](const noxa::ColourOptions& options) { return set->ReplacePalette(palette, keep, options); });
  UpdateCommandUI();
}
