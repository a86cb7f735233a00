/*
 * Builds the export dialog and turns its state into a noxatool command line. A radio group says
 * what to export, a combo box says as what, a line edit says where, and a stack holds one
 * CommandFields per command, showing the one for the chosen target. Every edit reaches Recheck,
 * which runs Problem (frames, then where, then fields) and Notice, and enables OK only when there
 * is no problem. The What and As choices are kept on the same side, animation or frames, and
 * adjusting_ stops the two handlers from undoing each other. RestoreChoices must run after
 * construction: it reads the settings, lets As decide the pairing, and drops values the file
 * cannot take.
 */
#include "app/export_dialog/export_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <numeric>

#include "app/export_dialog/command_fields.h"
#include "image_files/animation.h"
#include "tool_options/animation_plan.h"
#include "tool_options/colour_words.h"
#include "tool_options/frame_selection.h"
#include "tool_options/sheet_tags.h"
#include "viewer/viewer_state.h"

namespace noxa::shell {
namespace {

// Pairs each What choice with its settings key; the constructor's labels are indexed in the same
// order.
struct WhatRow {
  ExportWhat what;
  const char* key;  // as the settings keep it
};
// The order here is the order of the labels array in the constructor and of the settings lookups;
// reordering one without the other mislabels the buttons.
constexpr std::array kWhatRows = {
    WhatRow{.what = ExportWhat::FrameOnShow, .key = "frame-on-show"},
    WhatRow{.what = ExportWhat::AllFrames, .key = "all-frames"},
    WhatRow{.what = ExportWhat::FrameList, .key = "frame-list"},
    WhatRow{.what = ExportWhat::Animation, .key = "animation"},
};

// The group that holds every key below, with one subgroup per command for its fields.
constexpr const char* kGroup = "Export";
constexpr const char* kWhatKey = "what";
constexpr const char* kAsKey = "as";
constexpr const char* kFolderKey = "folder";
constexpr const char* kFileFolderKey = "file-folder";
constexpr const char* kFramesKey = "frames";
constexpr const char* kAnimationFramesKey = "animation-frames";
// Whether export's name width was the count's width of its file, and so
// follows the count of the next file.
constexpr const char* kNameWidthFollowsKey = "name-width-follows-count";

// The commands whose fields the dialog holds, each once.
constexpr std::array kCommands = {"export", "sheet", "anim"};

// Targets that write into a folder have an empty extension, so a non-empty one means a single
// output file.
bool WritesOneFile(const ExportTarget& target) { return *target.extension != '\0'; }

// The row named `name` among the target's, or null.
const tool::OptionRow* RowNamed(const ExportTarget& target, const char* name) {
  // Linear search by name; the first row with that name wins.
  for (const tool::OptionRow& row : target.options) {
    if (std::strcmp(row.name, name) == 0) return &row;
  }
  return nullptr;
}

// Only exactly 1 is singular, so a count of 0 reads "0 frames".
QString FramesWord(int count) { return count == 1 ? QStringLiteral("frame") : QStringLiteral("frames"); }

// `path` with the extension of one target in place of another's, or added.
QString WithExtension(const QString& path, const QString& extension) {
  // The test uses the file name, but the cut is made on the whole path; the two share the same
  // suffix. Example with ".webp": "/x/run.GIF" becomes "/x/run.webp", while "/x/run.txt", which no
  // one-file target ends in, becomes "/x/run.txt.webp".
  const QFileInfo file(path);
  const QString name = file.fileName();
  // The first target whose extension matches, in ExportTargets order, decides how much is cut.
  for (const ExportTarget& target : ExportTargets()) {
    if (WritesOneFile(target) && name.endsWith(QString::fromLatin1(target.extension), Qt::CaseInsensitive)) {
      return path.left(path.size() - qsizetype(std::strlen(target.extension))) + extension;
    }
  }
  return path + extension;
}

}  // namespace

// Example: a frame set with numFrames 40 but only 30 table rows gives a count of 30; a negative
// numFrames gives 0; a single picture always gives 1.
ExportSubject ExportSubjectOf(const ViewerState& state) {
  // A frame set's rows as far as they were read; a TBF's one picture.
  const int count =
      state.multiFrame != 0
          ? int(std::clamp<std::int64_t>(state.frames.numFrames, 0, std::int64_t(state.frames.frameTable.size())))
          : 1;
  // Rows are the first `count` table entries, or frame 0 of a single picture, so rows.size()
  // equals count here.
  const FrameSet& set = state.frames;
  std::vector<FrameEntry> rows;
  if (state.multiFrame == 0) rows.push_back(FrameOf(set, 0));
  else rows.assign(set.frameTable.begin(), set.frameTable.begin() + count);
  // noxatool takes a cut TGP's frames as followed from its start.
  const bool cut = !set.cutRows.empty();
  // The cut rows replace the table rows only when there are enough of them; `cut` stays true even
  // when they do not.
  if (cut && set.cutRows.size() >= rows.size()) rows.assign(set.cutRows.begin(), set.cutRows.begin() + count);
  return {.file = QString::fromStdString(state.filePath),
          .frameCount = count,
          .frameOnShow = state.currentFrame,
          .rows = std::move(rows),
          .cut = cut};
}

// Example: 121 frames gives last 120, and the loop goes 120 to 12 to 1, giving width 3. Ten frames
// gives 1, raised to 2. Zero frames gives last 0, also raised to 2.
int CountWidth(int frameCount) {
  int width = 1;
  for (int last = std::max(0, frameCount - 1); last >= 10; last /= 10) ++width;
  return std::max(2, width);
}

// Both folders start at the open file's folder until RestoreChoices brings back remembered ones.
ExportDlg::ExportDlg(const ExportSubject& subject, QWidget* parent)
    : QDialog(parent), subject_(subject), folder_(QFileInfo(subject.file).absolutePath()), fileFolder_(folder_) {
  setWindowTitle(QStringLiteral("Export"));

  auto* what = new QVBoxLayout;
  const QString count = QStringLiteral("%1 %2").arg(subject.frameCount).arg(FramesWord(subject.frameCount));
  // Indexed in step with kWhatRows, so its order must stay the same.
  const std::array<QString, kWhatRows.size()> labels = {
      QStringLiteral("The frame on &show (%1)").arg(subject.frameOnShow),
      QStringLiteral("&All frames (%1)").arg(count),
      QStringLiteral("F&rames:"),
      QStringLiteral("The a&nimation (GIF or WebP)"),
  };
  // All the buttons share this dialog as parent, so Qt makes them mutually exclusive.
  for (std::size_t i = 0; i < kWhatRows.size(); ++i) {
    auto* choice = new QRadioButton(labels[i], this);
    choice->setObjectName(QString::fromLatin1(kWhatRows[i].key));
    whatChoices_[kWhatRows[i].what] = choice;
    const ExportWhat chosen = kWhatRows[i].what;
    // toggled fires for the button turning off as well, so only the one turning on is passed on.
    connect(choice, &QRadioButton::toggled, this, [this, chosen](bool on) {
      if (on) OnWhatChosen(chosen);
    });
  }
  frames_ = new QLineEdit(this);
  frames_->setObjectName(QStringLiteral("frames"));
  frames_->setPlaceholderText(QStringLiteral("0-9,12"));
  frames_->setToolTip(QString::fromLatin1(tool::kFramesRow.help));
  // Typing a list is choosing it.
  connect(frames_, &QLineEdit::textEdited, this, [this] { WhatChoice(ExportWhat::FrameList)->setChecked(true); });
  // textChanged also fires on programmatic changes, so restored lists are checked too.
  connect(frames_, &QLineEdit::textChanged, this, &ExportDlg::Recheck);
  auto* list = new QHBoxLayout;
  list->addWidget(WhatChoice(ExportWhat::FrameList));
  list->addWidget(frames_, 1);
  // The animation of all frames, or of those a list names.
  animationFrames_ = new QLineEdit(this);
  animationFrames_->setObjectName(QStringLiteral("animation-frames"));
  animationFrames_->setPlaceholderText(QStringLiteral("all frames"));
  animationFrames_->setToolTip(QString::fromLatin1(tool::kFramesRow.help));
  connect(animationFrames_, &QLineEdit::textEdited, this,
          [this] { WhatChoice(ExportWhat::Animation)->setChecked(true); });
  connect(animationFrames_, &QLineEdit::textChanged, this, &ExportDlg::Recheck);
  auto* animation = new QHBoxLayout;
  animation->addWidget(WhatChoice(ExportWhat::Animation));
  animation->addWidget(animationFrames_, 1);
  framesNote_ = new QLabel(this);
  framesNote_->setObjectName(QStringLiteral("frames-note"));
  framesNote_->setWordWrap(true);
  framesNote_->hide();
  // A note about a dropped remembered list goes away as soon as the user types in either list.
  for (QLineEdit* field : {frames_, animationFrames_})
    connect(field, &QLineEdit::textEdited, framesNote_, &QLabel::hide);
  what->addWidget(WhatChoice(ExportWhat::FrameOnShow));
  what->addWidget(WhatChoice(ExportWhat::AllFrames));
  what->addLayout(list);
  what->addLayout(animation);
  what->addWidget(framesNote_);
  // Shown only for a cut TGP, where the window and the export number frames differently.
  if (subject.cut) {
    auto* cut = new QLabel(
        QStringLiteral("This TGP file is cut short: the export takes its frames as followed from the start of "
                       "the file; the window and Save one follow its frame table as stored."),
        this);
    cut->setObjectName(QStringLiteral("cut-note"));
    cut->setWordWrap(true);
    what->addWidget(cut);
  }

  as_ = new QComboBox(this);
  as_->setObjectName(QStringLiteral("as"));
  // Each item's data is its target's key; Target() looks the target up through it.
  for (const ExportTarget& target : ExportTargets()) {
    as_->addItem(QString::fromLatin1(target.label), QString::fromLatin1(target.key));
  }

  whereLabel_ = new QLabel(this);
  where_ = new QLineEdit(this);
  where_->setObjectName(QStringLiteral("output"));
  whereLabel_->setBuddy(where_);
  connect(where_, &QLineEdit::textChanged, this, &ExportDlg::Recheck);
  auto* browse = new QPushButton(QStringLiteral("&Browse..."), this);
  // A one-file target opens a save dialog filtered to its extension; any other target opens a
  // folder picker.
  connect(browse, &QPushButton::clicked, this, [this] {
    const ExportTarget& target = Target();
    QString chosen;
    if (WritesOneFile(target)) {
      const QString extension = QString::fromLatin1(target.extension);
      // The export asks itself, and only about a file of other bytes.
      chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Export as"), where_->text(),
                                            QString::fromLatin1(target.label) + " (*" + extension + ")", nullptr,
                                            QFileDialog::DontConfirmOverwrite);
      // Adds the extension when the user typed a name without it, so Problem's extension check
      // passes.
      if (!chosen.isEmpty() && !chosen.endsWith(extension, Qt::CaseInsensitive)) chosen += extension;
    } else {
      chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Export into"), where_->text());
    }
    // A cancelled dialog returns an empty string and leaves the field as it was.
    if (!chosen.isEmpty()) where_->setText(chosen);
  });
  auto* whereRow = new QHBoxLayout;
  whereRow->addWidget(where_, 1);
  whereRow->addWidget(browse);

  options_ = new QStackedWidget(this);
  // One page per command, built from the options of the first target that uses it; later targets
  // with the same command share that page.
  for (const char* command : kCommands) {
    for (const ExportTarget& target : ExportTargets()) {
      if (std::strcmp(target.command, command) != 0) continue;
      auto* fields = new CommandFields(command, target.options, options_);
      connect(fields, &CommandFields::Changed, this, &ExportDlg::Recheck);
      options_->addWidget(fields);
      break;
    }
  }
  // The stack sits inside a group box; OnTargetChosen picks the visible page.
  auto* optionsBox = new QGroupBox(QStringLiteral("Options"), this);
  (new QVBoxLayout(optionsBox))->addWidget(options_);

  problem_ = new QLabel(this);
  problem_->setWordWrap(true);
  problem_->setObjectName(QStringLiteral("problem"));
  notice_ = new QLabel(this);
  notice_->setWordWrap(true);
  notice_->setObjectName(QStringLiteral("notice"));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Until ok_ is set, Recheck does nothing, so the signals fired while the fields are being built
  // are ignored.
  ok_ = buttons->button(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &ExportDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("What:"), what);
  form->addRow(QStringLiteral("A&s:"), as_);
  form->addRow(whereLabel_, whereRow);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(optionsBox);
  layout->addWidget(problem_);
  layout->addWidget(notice_);
  layout->addWidget(buttons);

  // Frame files that sort by name; noxatool's own default stays the viewer's names.
  if (auto* width = qobject_cast<QSpinBox*>(FieldsOf("export")->Field("name-width"))) {
    width->setValue(CountWidth(subject.frameCount));
  }
  // Fires OnWhatChosen, which may move As to a frames target; As's own signal is not yet
  // connected, so OnTargetChosen does not run until it is called explicitly below.
  WhatChoice(ExportWhat::AllFrames)->setChecked(true);
  connect(as_, &QComboBox::currentIndexChanged, this, &ExportDlg::OnTargetChosen);
  // Sets the visible page, the unfit field and the where field for the first target; shown_ is
  // null, so nothing is saved from the where field.
  OnTargetChosen();
}

// Falls back to AllFrames while no button is checked, as before the constructor checks one.
ExportWhat ExportDlg::What() const {
  for (const auto& [what, choice] : whatChoices_) {
    if (choice->isChecked()) return what;
  }
  return ExportWhat::AllFrames;
}

// Looks the target up by the key stored as the combo item's data.
const ExportTarget& ExportDlg::Target() const {
  return ExportTargetKeyed(as_->currentData().toString().toLatin1().constData());
}

void ExportDlg::ChooseAs(const char* key) { as_->setCurrentIndex(as_->findData(QString::fromLatin1(key))); }

// The page of the chosen target's command, which the stack also shows.
CommandFields* ExportDlg::Fields() const { return FieldsOf(Target().command); }

CommandFields* ExportDlg::FieldsOf(const char* command) const {
  for (int i = 0; i < options_->count(); ++i) {
    auto* fields = static_cast<CommandFields*>(options_->widget(i));
    if (std::strcmp(fields->Command(), command) == 0) return fields;
  }
  return nullptr;
}

QString ExportDlg::NoteOf(const char* name) const { return Fields()->Note(name); }

QWidget* ExportDlg::Field(const char* name) const { return Fields()->Field(name); }

// The animation goes with GIF and WebP, frames with the rest: choosing one
// side's "What" brings back the last "As" of that side.
void ExportDlg::OnWhatChosen(ExportWhat what) {
  if (!adjusting_ && (what == ExportWhat::Animation) != Target().animation) {
    adjusting_ = true;
    const QString key = what == ExportWhat::Animation ? animationKey_ : framesKey_;
    as_->setCurrentIndex(as_->findData(key));
    adjusting_ = false;
  }
  // Only frame-side choices are remembered, so that going back from an animation format restores
  // the last one.
  if (what != ExportWhat::Animation) framesWhat_ = what;
  Recheck();
}

// Also runs with adjusting_ set, from OnWhatChosen or RestoreChoices; then it only records keys
// and updates the page and the where field.
void ExportDlg::OnTargetChosen() {
  const ExportTarget& target = Target();
  (target.animation ? animationKey_ : framesKey_) = QString::fromLatin1(target.key);
  if (!adjusting_ && (What() == ExportWhat::Animation) != target.animation) {
    adjusting_ = true;
    // Checking the button fires OnWhatChosen with adjusting_ set, which skips the As change but
    // still rechecks.
    WhatChoice(target.animation ? ExportWhat::Animation : framesWhat_)->setChecked(true);
    adjusting_ = false;
  }
  options_->setCurrentWidget(Fields());
  Fields()->SetUnfit(target.unfitOption);
  const ExportTarget* before = shown_;
  shown_ = &target;
  // The first time, or after shown_ is cleared, `before` is the target itself, so ShowWhere saves
  // nothing and suggests a fresh path.
  ShowWhere(before ? *before : target);
  Recheck();
}

// Example: "/x/run.v2.tgp" with fileFolder_ "/out" and extension ".gif" gives "/out/run.v2.gif";
// completeBaseName keeps everything before the last dot.
QString ExportDlg::SuggestedFile(const ExportTarget& target) const {
  return QDir(fileFolder_)
      .filePath(QFileInfo(subject_.file).completeBaseName() + QString::fromLatin1(target.extension));
}

// A folder for files written into one, a file for the rest; a file's name
// follows the format as it changes.
void ExportDlg::ShowWhere(const ExportTarget& before) {
  // Runs after OnTargetChosen has changed the target, so `before` is the previous one.
  const ExportTarget& target = Target();
  whereLabel_->setText(WritesOneFile(target) ? QStringLiteral("&File:") : QStringLiteral("&Folder:"));
  // Before the field is overwritten, its text is saved into whichever folder the previous target
  // used: a file's folder or the folder as typed.
  if (&before != &target) {
    if (WritesOneFile(before)) fileFolder_ = QFileInfo(where_->text()).absolutePath();
    else folder_ = where_->text();
  }
  if (!WritesOneFile(target)) {
    where_->setText(folder_);
  } else if (&before != &target && WritesOneFile(before) && !where_->text().isEmpty()) {
    where_->setText(WithExtension(where_->text(), QString::fromLatin1(target.extension)));
  } else {
    where_->setText(SuggestedFile(target));
  }
}

namespace {

// Example: 3 gives "3 frames, numbered 0 to 2"; 0 or less gives "no frames".
QString HasText(int frameCount) {
  return frameCount > 0
             ? QStringLiteral("%1 %2, numbered 0 to %3").arg(frameCount).arg(FramesWord(frameCount)).arg(frameCount - 1)
             : QStringLiteral("no frames");
}

// Why a list of frames does not fit a file of `frameCount`; "" when it does.
QString ListProblem(const QString& text, int frameCount) {
  // A list that does not parse and a list that names frames past the file are told apart, each
  // with its own message.
  const auto selection = tool::FrameSelection::Parse(text.toStdString());
  if (!selection) {
    return QStringLiteral(
               "\"%1\" is not a list of frames: give numbers and ranges with commas between them, such as 0-9,12.")
        .arg(text);
  }
  // Pick reports the frames the file cannot give; when there are none, the list fits.
  const std::string missing = selection->Pick(frameCount).missing;
  if (missing.empty()) return {};
  return QStringLiteral("This file has %1; %2 is not among them.")
      .arg(HasText(frameCount), QString::fromStdString(missing));
}

}  // namespace

// The frames noxatool is to take, as the dialog stands; nothing while a list
// is not one the file can give.
std::optional<std::vector<int>> ExportDlg::PickedFrames() const {
  QString list;
  switch (What()) {
    // The frame on show is taken as it is, with no range check.
    case ExportWhat::FrameOnShow: return std::vector<int>{subject_.frameOnShow};
    case ExportWhat::AllFrames: break;
    case ExportWhat::FrameList: list = frames_->text().trimmed(); break;
    case ExportWhat::Animation: list = animationFrames_->text().trimmed(); break;
  }
  // An empty list, as with All frames, picks what a default FrameSelection gives for this count.
  if (list.isEmpty()) return tool::FrameSelection().Pick(subject_.frameCount).frames;
  // Dereferencing the parse below relies on this check: an empty ListProblem means the list
  // parsed.
  if (!ListProblem(list, subject_.frameCount).isEmpty()) return std::nullopt;
  return tool::FrameSelection::Parse(list.toStdString())->Pick(subject_.frameCount).frames;
}

QString ExportDlg::FramesProblem() const {
  // A frame list must be typed; the animation's list may be left empty for the default pick.
  if (What() == ExportWhat::FrameList) {
    const QString text = frames_->text().trimmed();
    if (text.isEmpty()) return QStringLiteral("Type the frames to export, such as 0-9,12.");
    return ListProblem(text, subject_.frameCount);
  }
  if (What() == ExportWhat::Animation && !animationFrames_->text().trimmed().isEmpty()) {
    return ListProblem(animationFrames_->text().trimmed(), subject_.frameCount);
  }
  return {};
}

// The sheet's layout for the frames chosen; nothing when they are not known.
std::optional<tool::SheetPlan> ExportDlg::Plan(tool::Naming naming) const {
  const std::optional<std::vector<int>> picked = PickedFrames();
  // Only sheets get a plan, and only when every picked frame has a known row, because frame sizes
  // decide the layout.
  if (std::strcmp(Target().command, "sheet") != 0 || !picked || picked->empty() ||
      std::any_of(picked->begin(), picked->end(),
                  [&](int frame) { return std::size_t(frame) >= subject_.rows.size(); })) {
    return std::nullopt;
  }
  const CommandFields* fields = Fields();
  // Left-out columns, padding and max-size go in as 0.
  return tool::PlanSheet(tool::SheetSizesOf(subject_.rows, *picked), fields->Number("columns", 0),
                         fields->Number("padding", 0), fields->Number("max-size", 0), naming);
}

// Each field checked as noxatool checks its option, in the field's words.
QString ExportDlg::FieldsProblem() const {
  // Value gives "" when the command has no transparent row or the field is disabled, so the colour
  // check applies only to commands that take one.
  const CommandFields* fields = Fields();
  if (const QString colour = fields->Value("transparent");
      !colour.isEmpty() && !tool::ReadColourWords(colour.toStdString())) {
    return QStringLiteral("\"%1\" is not a colour: %2.")
        .arg(colour, QString::fromStdString(tool::WrongValueText(tool::kTransparentRow, tool::Naming::Field)));
  }
  const std::optional<std::vector<int>> picked = PickedFrames();
  // Frames that cannot be picked are already reported by FramesProblem, which Problem runs first.
  if (!picked) return {};
  if (std::strcmp(Target().command, "anim") == 0) {
    std::vector<FrameEntry> rows;
    for (const int frame : *picked) {
      // A frame without a known row leaves the canvas check to noxatool.
      if (std::size_t(frame) >= subject_.rows.size()) return {};
      rows.push_back(subject_.rows[std::size_t(frame)]);
    }
    image_files::Animation animation;
    // Any anim key other than "gif" is checked as WebP.
    const auto kind =
        std::strcmp(Target().key, "gif") == 0 ? image_files::AnimationKind::Gif : image_files::AnimationKind::Webp;
    // The canvas is checked at the chosen scale, with 1 when scale is left out.
    if (!rows.empty() && !image_files::FitCanvas(animation, rows, fields->Number("scale", 1), kind)) {
      return QString::fromStdString(tool::AnimationTooLargeText(tool::Naming::Field));
    }
    return {};
  }
  if (std::strcmp(Target().command, "sheet") != 0) return {};
  std::vector<std::string> given;
  for (const QString& tag : fields->Values("tag")) given.push_back(tag.toStdString());
  std::vector<SheetTag> tags;
  // Tags are read against this file's base name and the number of frames picked, with the field's
  // label before any message.
  const std::string tagProblem = tool::ReadSheetTags(given, QFileInfo(subject_.file).completeBaseName().toStdString(),
                                                     int(picked->size()), tags, tool::FieldLabel(tool::kTagRow) + ": ");
  // A full stop is added after the tag message.
  if (!tagProblem.empty()) return QString::fromStdString(tagProblem) + '.';
  if (const auto plan = Plan(tool::Naming::Field)) {
    // A refusal is reported before the size limit.
    if (!plan->refused.empty()) return QString::fromStdString(plan->refused);
    if (!plan->tooLarge.empty()) return QString::fromStdString(plan->tooLarge);
  }
  return {};
}

// Checks run in the order the user meets the dialog: frames, then where, then the fields; the
// first problem found is the one shown.
QString ExportDlg::Problem() const {
  const ExportTarget& target = Target();
  if (const QString frames = FramesProblem(); !frames.isEmpty()) return frames;
  const QString where = where_->text().trimmed();
  if (where.isEmpty()) {
    return WritesOneFile(target) ? QStringLiteral("Choose the file to write.")
                                 : QStringLiteral("Choose the folder to export into.");
  }
  const QString extension = QString::fromLatin1(target.extension);
  if (WritesOneFile(target) && !where.endsWith(extension, Qt::CaseInsensitive)) {
    // Example: "out.png" for a GIF target asks for a name ending in the GIF target's extension;
    // the case of the extension does not matter.
    return QStringLiteral("The file's name must end in %1 for %2.").arg(extension, as_->currentText());
  }
  return FieldsProblem();
}

QString ExportDlg::Notice() const {
  const auto plan = Plan(tool::Naming::Field);
  // Only sheets have a notice: the plan's warning in the dialog's words.
  return plan ? QString::fromStdString(plan->warning) : QString();
}

QList<QPair<QString, QString>> ExportDlg::Rewordings() const {
  // The same plan, worded once as noxatool prints it and once as the dialog shows it, so the
  // outcome can replace one with the other.
  const auto noxatools = Plan(tool::Naming::CommandLine);
  const auto dialogs = Plan(tool::Naming::Field);
  if (!noxatools || !dialogs || noxatools->warning.empty()) return {};
  return {{QString::fromStdString(noxatools->warning), QString::fromStdString(dialogs->warning)}};
}

void ExportDlg::Recheck() {
  // Fields are made before the buttons; the first check comes once all are.
  if (!ok_) return;
  const QString problem = Problem();
  problem_->setText(problem);
  problem_->setVisible(!problem.isEmpty());
  ok_->setEnabled(problem.isEmpty());
  // A notice is hidden while there is a problem, so the user sees only one thing at a time.
  const QString notice = problem.isEmpty() ? Notice() : QString();
  notice_->setText(notice);
  notice_->setVisible(!notice.isEmpty());
}

void ExportDlg::accept() {
  // Checked again here, because accept can be reached without the OK button, such as by a direct
  // call.
  if (Problem().isEmpty()) QDialog::accept();
}

QStringList ExportDlg::Arguments() const {
  const ExportTarget& target = Target();
  // A relative where is taken from the open file's folder: "out" for "/x/run.tgp" becomes
  // "/x/out"; an absolute path stays as it is.
  const QString where = QDir(QFileInfo(subject_.file).absolutePath()).absoluteFilePath(where_->text().trimmed());
  QStringList arguments{QString::fromLatin1(target.command), subject_.file, QStringLiteral("-o"), where};
  // --format is passed only when the command has a format row and this target's format is not its
  // default.
  if (const tool::OptionRow* format = RowNamed(target, "format");
      format && std::strcmp(target.format, format->defaultValue) != 0) {
    arguments << QStringLiteral("--format") << QString::fromLatin1(target.format);
  }
  // All frames passes no --frames; an empty animation list passes none either.
  if (What() == ExportWhat::FrameOnShow) {
    arguments << QStringLiteral("--frames") << QString::number(subject_.frameOnShow);
  } else if (What() == ExportWhat::FrameList) {
    arguments << QStringLiteral("--frames") << frames_->text().trimmed();
  } else if (What() == ExportWhat::Animation && !animationFrames_->text().trimmed().isEmpty()) {
    arguments << QStringLiteral("--frames") << animationFrames_->text().trimmed();
  }
  // The chosen command's options follow the ones the dialog answers itself.
  return arguments + Fields()->Arguments();
}

void ExportDlg::RestoreChoices(QSettings& settings) {
  settings.beginGroup(QString::fromLatin1(kGroup));
  // Empty or missing values keep the folders the constructor set.
  if (const QString folder = settings.value(QString::fromLatin1(kFolderKey)).toString(); !folder.isEmpty()) {
    folder_ = folder;
  }
  if (const QString folder = settings.value(QString::fromLatin1(kFileFolderKey)).toString(); !folder.isEmpty()) {
    fileFolder_ = folder;
  }
  // Each command's fields read their own subgroup, named after the command.
  for (int i = 0; i < options_->count(); ++i) {
    auto* fields = static_cast<CommandFields*>(options_->widget(i));
    settings.beginGroup(QString::fromLatin1(fields->Command()));
    fields->Restore(settings);
    settings.endGroup();
  }
  const QString what = settings.value(QString::fromLatin1(kWhatKey)).toString();
  const QString as = settings.value(QString::fromLatin1(kAsKey)).toString();
  // setText fires textChanged but not textEdited, so the choice and the note are left alone.
  frames_->setText(settings.value(QString::fromLatin1(kFramesKey)).toString());
  animationFrames_->setText(settings.value(QString::fromLatin1(kAnimationFramesKey)).toString());
  // When the key is absent, the width follows by default; a width the user set is kept only when
  // the last file's width differed from its count's.
  if (settings.value(QString::fromLatin1(kNameWidthFollowsKey), true).toBool()) {
    if (auto* width = qobject_cast<QSpinBox*>(FieldsOf("export")->Field("name-width"))) {
      width->setValue(CountWidth(subject_.frameCount));
    }
  }
  settings.endGroup();

  // Set before As changes, because the As change below makes ShowWhere save this text into folder_
  // or fileFolder_; without it, the constructor's path would overwrite the restored folders.
  where_->setText(WritesOneFile(Target()) ? SuggestedFile(Target()) : folder_);
  // While restoring, As and What are set with no pairing between them; unknown keys leave them as
  // they are.
  adjusting_ = true;
  if (as_->findData(as) >= 0) as_->setCurrentIndex(as_->findData(as));
  for (const WhatRow& row : kWhatRows) {
    if (what == QLatin1String(row.key)) WhatChoice(row.what)->setChecked(true);
  }
  adjusting_ = false;
  // Settings from elsewhere might pair the two wrongly: "As" decides.
  shown_ = nullptr;
  OnTargetChosen();
  // Runs after the pairing so that, if it moves a frame list to All frames, that choice holds.
  DropWhatDoesNotFit();
  Recheck();
}

// A remembered value that the file on show cannot take is dropped, and the
// line under its field says what was dropped and why; the dialog never
// opens on a list it refuses.
void ExportDlg::DropWhatDoesNotFit() {
  // Each note takes the dropped value and the reason, with the reason's first letter lowered to
  // follow the colon.
  const QString lastExport = QStringLiteral("Dropped \"%1\" of the last export: %2");
  framesNote_->hide();
  // When both lists fail, the note shows the animation list's words, which are written last.
  for (QLineEdit* list : {frames_, animationFrames_}) {
    const QString text = list->text().trimmed();
    if (text.isEmpty()) continue;
    if (const QString problem = ListProblem(text, subject_.frameCount); !problem.isEmpty()) {
      list->clear();
      framesNote_->setText(lastExport.arg(text, problem.left(1).toLower() + problem.mid(1)));
      framesNote_->show();
    }
  }
  // An emptied frame list would only show a problem, so the choice moves to All frames.
  if (What() == ExportWhat::FrameList && frames_->text().trimmed().isEmpty()) {
    WhatChoice(ExportWhat::AllFrames)->setChecked(true);
  }
  // Every command's page is checked, not only the one on show, so a switch of As never brings up a
  // bad colour.
  for (const char* command : kCommands) {
    CommandFields* fields = FieldsOf(command);
    if (const QString colour = fields->Value("transparent");
        !colour.isEmpty() && !tool::ReadColourWords(colour.toStdString())) {
      fields->Reset("transparent");
      fields->SetNote("transparent", lastExport.arg(colour, QStringLiteral("not a colour.")));
    }
  }
  // Tags that run past this file's frames; those that fit stay.
  CommandFields* sheet = FieldsOf("sheet");
  QStringList kept, dropped;
  // Each tag is read alone against the whole file's frame count, with an empty base name, so one
  // bad tag does not drop the rest.
  for (const QString& tag : sheet->Values("tag")) {
    std::vector<SheetTag> tags;
    (tool::ReadSheetTags({tag.toStdString()}, "", subject_.frameCount, tags).empty() ? kept : dropped) << tag;
  }
  // A largest side that no cell of this file fits in.
  if (const QString side = sheet->Value("max-size");
      !side.isEmpty() && subject_.rows.size() >= std::size_t(subject_.frameCount)) {
    std::vector<int> all(std::size_t(std::max(0, subject_.frameCount)));
    std::iota(all.begin(), all.end(), 0);
    const tool::SheetPlan plan = tool::PlanSheet(tool::SheetSizesOf(subject_.rows, all), sheet->Number("columns", 0),
                                                 sheet->Number("padding", 0), side.toInt(), tool::Naming::Field);
    if (!plan.refused.empty()) {
      sheet->Reset("max-size");
      sheet->SetNote("max-size",
                     lastExport.arg(side, QStringLiteral("a cell of this file with its padding does not fit in it.")));
    }
  }
  // Kept tags are written back joined by "; ", and the note lists the dropped ones. Example: for
  // 10 frames it says places 0 to 9 at most.
  if (!dropped.isEmpty()) {
    qobject_cast<QLineEdit*>(sheet->Field("tag"))->setText(kept.join(QStringLiteral("; ")));
    sheet->SetNote(
        "tag",
        lastExport.arg(dropped.join(QStringLiteral("; ")),
                       QStringLiteral("this file's sheet has places 0 to %1 at most.").arg(subject_.frameCount - 1)));
  }
}

void ExportDlg::KeepChoices(QSettings& settings) const {
  settings.beginGroup(QString::fromLatin1(kGroup));
  // Only the checked choice's key is written; if none matches, the old value stays.
  const ExportWhat what = What();
  for (const WhatRow& row : kWhatRows) {
    if (row.what == what) settings.setValue(QString::fromLatin1(kWhatKey), QString::fromLatin1(row.key));
  }
  settings.setValue(QString::fromLatin1(kAsKey), QString::fromLatin1(Target().key));
  settings.setValue(QString::fromLatin1(kFramesKey), frames_->text().trimmed());
  settings.setValue(QString::fromLatin1(kAnimationFramesKey), animationFrames_->text().trimmed());
  // Example: a 121-frame file kept at width 3 stores true, so the next file gets its own count's
  // width, such as 2 for 50 frames.
  settings.setValue(QString::fromLatin1(kNameWidthFollowsKey),
                    FieldsOf("export")->Number("name-width", 0) == CountWidth(subject_.frameCount));
  // The folder not in use is stored as it was, so each kind of target gets back its own place.
  if (WritesOneFile(Target())) {
    settings.setValue(QString::fromLatin1(kFolderKey), folder_);
    settings.setValue(QString::fromLatin1(kFileFolderKey), QFileInfo(where_->text()).absolutePath());
  } else {
    settings.setValue(QString::fromLatin1(kFolderKey), where_->text());
    settings.setValue(QString::fromLatin1(kFileFolderKey), fileFolder_);
  }
  for (int i = 0; i < options_->count(); ++i) {
    auto* fields = static_cast<CommandFields*>(options_->widget(i));
    settings.beginGroup(QString::fromLatin1(fields->Command()));
    fields->Keep(settings);
    settings.endGroup();
  }
  settings.endGroup();
  // Flushes now, so that settings opened elsewhere see the choices.
  settings.sync();
}

}  // namespace noxa::shell
