// noxatool edit: a frame set changed by operations given in order, written
// once at the end through the editing model, whole or not at all.

#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include "format/containers/input_file.h"
#include "format/editing/edited_frame_set.h"
#include "format/editing/sheet_onto_set.h"
#include "format/editing/transparent_value.h"
#include "format/palettes/palette_file.h"
#include "format/pixels/pixel_format.h"
#include "format/words/plain_words.h"
#include "image_files/picture_file.h"
#include "pack/pack_build.h"
#include "system_files/existing_file.h"
#include "system_files/file_writer.h"
#include "tool/commands.h"
#include "tool/interruption.h"
#include "tool/sheet_input.h"

namespace noxa::tool {
namespace {

namespace fs = std::filesystem;

// What went wrong in an operation, and the exit code it gives: a frame the
// set does not have or a value of the wrong form is the command line's
// (kExitUsage); a picture, palette or sheet that cannot be taken is the
// input's (kExitSomeFailed).
struct Refusal {
  // What ReportError names first: "edit" when a value has the wrong form, the set's path when a
  // frame is missing, or the path of a picture, palette or sheet map that could not be read.
  QString file;  // what the line names: the set, or the picture
  QString what;
  // The refusals built with only a file and a line (unreadable inputs) keep this; the usage
  // refusals set kExitUsage themselves.
  int exitCode = kExitSomeFailed;
};

// The state every operation shares while RunEdit walks the steps: the set being changed, the
// colour options fixed before the first step, and the counts and change names the final summary
// line is built from.
struct EditRun {
  QString file;
  EditedFrameSet set;
  ColourOptions colours;
  // RunEdit sets this before each step from that step's bound --keep, so a step without one sees
  // nothing here; ApplyPalette dereferences it, and StepsOf refuses any --palette left without
  // one.
  std::optional<PaletteKeep> keep;  // the operation's own --keep, for a --palette
  // From --resize; FromSheet's takeCount returns it, so a map with another frame count changes the
  // set's count instead of stopping with Stop::Count.
  bool resize = false;
  std::vector<std::string> changes;  // each change's name, in order
  // Summed from each applied operation that changed the set; only a nonzero total adds the
  // "changed to the nearest colour" clause.
  std::size_t nearestPixels = 0;
  // Summed even for operations that left the set unchanged; when nonzero, RunEdit prints
  // PartlyClearText as an error line after saving.
  std::size_t partlyClearPixels = 0;
};

std::string Text(const QString& text) { return text.toStdString(); }

// Whitespace around the number is dropped first, so " 7 " reads as 7; anything ParseWholeNumber
// refuses gives nullopt.
std::optional<int> Number(const QString& text) { return ParseWholeNumber(Text(text.trimmed())); }

// "(it has 8 frames)", and where a number one past the last frame is taken
// ("8 is the end"), that too.
QString HasText(int count, bool endTaken) {
  // With count 8 and endTaken this gives "(it has 8 frames; 8 is the end)", the frame word counted
  // by Counted.
  return QString("(it has %1%2)")
      .arg(QString::fromStdString(Counted(count, "frame")),
           endTaken ? QString("; %1 is the end").arg(count) : QString());
}

// The frames of a list such as "3-5,9", each once, in frame order; every
// one below `count`.
std::optional<std::vector<int>> FramesOf(const QString& text, int count, const char* option, Refusal& refusal,
                                         const QString& file) {
  // A list that does not parse is the command line's fault, so the refusal names "edit", not the
  // set.
  const std::optional<FrameSelection> selection = FrameSelection::Parse(Text(text));
  if (!selection) {
    refusal = {"edit", QString("--%1 takes a list such as 3-5,9, not \"%2\"").arg(option, text), kExitUsage};
    return std::nullopt;
  }
  // Pick splits the list into the frames below count and the text of those beyond it; any frame
  // beyond refuses the whole list.
  FrameSelection::Picked picked = selection->Pick(count);
  if (!picked.missing.empty()) {
    refusal = {file,
               QString("--%1 names %2, which the set does not have %3")
                   .arg(option, QString::fromStdString(picked.missing), HasText(count, false)),
               kExitUsage};
    return std::nullopt;
  }
  return std::move(picked.frames);
}

// A frame number past the set's `count` frames; `endTaken` where `count`
// itself stands for the end (--insert, --move's TO).
bool FrameRefused(int frame, int count, bool endTaken, const char* option, const QString& file, Refusal& refusal) {
  // With count 8, frame 8 is refused for --replace but allowed for --insert and --move's TO, where
  // it means after the last frame; 9 is refused for both.
  if (frame < count + (endTaken ? 1 : 0)) return false;
  refusal = {file,
             QString("--%1 names frame %2, which the set does not have %3")
                 .arg(option)
                 .arg(frame)
                 .arg(HasText(count, endTaken)),
             kExitUsage};
  return true;
}

std::optional<PictureIn> ReadPictureArgument(const QString& path, Refusal& refusal) {
  std::string error;
  std::optional<PictureIn> picture = image_files::ReadPictureFile(Text(path), error);
  // The exit code stays kExitSomeFailed: an unreadable picture is the input's failure, and the
  // line names the picture's path.
  if (!picture) refusal = {path, QString::fromStdString(error)};
  return picture;
}

// The colours a paletted set lacks, as the line after a refusal lists them.
QString MissingText(const std::vector<MissingColour>& missing) {
  // At most eight colours are listed; with 11 missing the line ends "and 3 more".
  constexpr std::size_t kListed = 8;
  QStringList colours;
  for (std::size_t i = 0; i < std::min(kListed, missing.size()); ++i) {
    const TrueColour c = missing[i].colour;
    // Each as lower-case hex with its pixel count, for example "#ff00ff (1 pixel)".
    colours << QString::asprintf("#%02x%02x%02x (%zu pixel%s)", c.red, c.green, c.blue, missing[i].pixels,
                                 missing[i].pixels == 1 ? "" : "s");
  }
  if (missing.size() > kListed) colours << QString("and %1 more").arg(missing.size() - kListed);
  return colours.join(", ");
}

// Keeps what an operation did; a refusal keeps its line.
bool Took(EditRun& run, const EditResult& result, const QString& option, Refusal& refusal) {
  // A refused result becomes a refusal named for the set, prefixed with the option as given, such
  // as "--palette p.act: ..."; missing colours add the hint about --nearest.
  if (!result.applied) {
    QString what = option + ": " + QString::fromStdString(result.error);
    if (!result.missing.empty())
      what += "; the colours missing: " + MissingText(result.missing) + " (--nearest takes the nearest)";
    refusal = {run.file, what};
    return false;
  }
  // Counted before the unchanged check, so partly clear pixels are reported even from an operation
  // that changed nothing.
  run.partlyClearPixels += result.partlyClearPixels;
  // An operation that left the set as it was adds no change name and no nearest count.
  if (result.unchanged) return true;
  run.changes.push_back(result.name);
  run.nearestPixels += result.nearestPixels;
  return true;
}

// A replacement, and the frame's new size when the picture's differs.
bool TookReplace(EditRun& run, int frame, const PictureIn& picture, const QString& option, Refusal& refusal) {
  const EditResult result = run.set.Replace(frame, picture, run.colours);
  if (!Took(run, result, option, refusal)) return false;
  // The resize note follows the replacement's own name, so the summary reads the replacement, then
  // the frame's new size.
  if (!result.resized.empty()) run.changes.push_back(result.resized);
  return true;
}

// "N=REST": the frame number and what follows the first '='.
bool SplitNumbered(const QString& value, const char* option, int& number, QString& rest, Refusal& refusal) {
  // The first '=' splits, so a path holding '=' stays whole: "3=a=b.png" is frame 3 and the
  // picture "a=b.png".
  const qsizetype equals = value.indexOf('=');
  const std::optional<int> frame = equals > 0 ? Number(value.left(equals)) : std::nullopt;
  // Refused when '=' is missing or first ("=x.png"), when nothing follows it ("3="), or when the
  // number does not read.
  if (!frame || equals + 1 >= value.size()) {
    refusal = {"edit", QString("--%1 takes N=PICTURE, not \"%2\"").arg(option, value), kExitUsage};
    return false;
  }
  number = *frame;
  rest = value.mid(equals + 1);
  return true;
}

bool Replace(EditRun& run, const QString& value, Refusal& refusal) {
  int frame = 0;
  QString path;
  if (!SplitNumbered(value, "replace", frame, path, refusal)) return false;
  // The frame is checked before the picture is read, so a bad number is reported as usage without
  // opening the picture.
  if (FrameRefused(frame, run.set.FrameCount(), false, "replace", run.file, refusal)) return false;
  const std::optional<PictureIn> picture = ReadPictureArgument(path, refusal);
  return picture && TookReplace(run, frame, *picture, "--replace " + value, refusal);
}

bool Insert(EditRun& run, const QString& value, Refusal& refusal) {
  int before = 0;
  QString paths;
  if (!SplitNumbered(value, "insert", before, paths, refusal)) return false;
  // before may equal the frame count: with 8 frames, "8=a.png" appends after the last frame.
  if (FrameRefused(before, run.set.FrameCount(), true, "insert", run.file, refusal)) return false;
  std::vector<PictureIn> pictures;
  // Every comma-separated path is read before the set is touched; the first unreadable one stops
  // the insert with the set unchanged.
  for (const QString& path : paths.split(',')) {
    std::optional<PictureIn> picture = ReadPictureArgument(path, refusal);
    if (!picture) return false;
    pictures.push_back(std::move(*picture));
  }
  return Took(run, run.set.Insert(before, pictures, run.colours), "--insert " + value, refusal);
}

bool Delete(EditRun& run, const QString& value, Refusal& refusal) {
  // FramesOf refuses the whole list when any frame is missing, so nothing is deleted when one
  // number is wrong.
  const auto frames = FramesOf(value, run.set.FrameCount(), "delete", refusal, run.file);
  return frames && Took(run, run.set.Delete(*frames), "--delete " + value, refusal);
}

bool Duplicate(EditRun& run, const QString& value, Refusal& refusal) {
  const std::optional<int> frame = Number(value);
  // The line is the row's own wrong-value wording; the comma expression sets the refusal and
  // returns false.
  if (!frame) return refusal = {"edit", QString::fromStdString(WrongValueText(kDuplicateRow)), kExitUsage}, false;
  if (FrameRefused(*frame, run.set.FrameCount(), false, "duplicate", run.file, refusal)) return false;
  return Took(run, run.set.Duplicate(*frame), "--duplicate " + value, refusal);
}

bool Move(EditRun& run, const QString& value, Refusal& refusal) {
  // The last ':' splits LIST from TO, so "7-9:0" is the list "7-9" and the destination 0.
  const qsizetype colon = value.lastIndexOf(':');
  const std::optional<int> to = colon > 0 ? Number(value.mid(colon + 1)) : std::nullopt;
  if (!to)
    return refusal = {"edit", QString("--move takes LIST:TO such as 7-9:0, not \"%1\"").arg(value), kExitUsage}, false;
  const auto frames = FramesOf(value.left(colon), run.set.FrameCount(), "move", refusal, run.file);
  // TO may equal the frame count, which moves the frames to the end.
  if (!frames || FrameRefused(*to, run.set.FrameCount(), true, "move", run.file, refusal)) return false;
  // The list's order, not frame order: "9,7:0" puts 9 first.
  std::vector<int> ordered;
  // The list is walked again by hand to keep its written order; a repeated frame keeps its first
  // place, so "9,7-9:0" gives 9, 7, 8.
  for (const QString& part : value.left(colon).split(',')) {
    const QStringList ends = part.split('-');
    const int first = *Number(ends.front()), last = *Number(ends.back());
    for (int frame = first; frame <= last; ++frame) {
      if (std::find(ordered.begin(), ordered.end(), frame) == ordered.end()) ordered.push_back(frame);
    }
  }
  return Took(run, run.set.Move(ordered, *to), "--move " + value, refusal);
}

bool Reverse(EditRun& run, const QString& value, Refusal& refusal) {
  // Exactly one '-' with a number on each side and the first not above the last: "2-6" passes,
  // while "6-2" and "2" are usage errors.
  const QStringList ends = value.split('-');
  const std::optional<int> first = ends.size() == 2 ? Number(ends[0]) : std::nullopt;
  const std::optional<int> last = ends.size() == 2 ? Number(ends[1]) : std::nullopt;
  if (!first || !last || *first > *last) {
    return refusal = {"edit", QString("--reverse takes A-B such as 2-6, not \"%1\"").arg(value), kExitUsage}, false;
  }
  // Only the last frame is checked against the count, since the first is not above it.
  if (FrameRefused(*last, run.set.FrameCount(), false, "reverse", run.file, refusal)) return false;
  return Took(run, run.set.Reverse(*first, *last), "--reverse " + value, refusal);
}

bool FromSheet(EditRun& run, const QString& value, Refusal& refusal) {
  std::string error;
  // The map's rectangles, each naming its sheet image, are copied into the editing model's form
  // before any sheet picture is read.
  const std::optional<std::vector<SheetFrame>> frames = ReadSheetMap(Text(value), error);
  if (!frames) return refusal = {value, QString::fromStdString(error)}, false;
  std::vector<SheetMapFrame> rectangles;
  rectangles.reserve(frames->size());
  for (const SheetFrame& frame : *frames) {
    rectangles.push_back({frame.image.string(), frame.name, frame.x, frame.y, frame.width, frame.height});
  }
  const QString option = "--from-sheet " + value;
  // The lambdas below capture this cache, the map and refusal by reference, so they must be used
  // within this call, as PutSheetOntoSet does.
  std::map<fs::path, PictureIn> sheets;  // each sheet's picture, read once
  SheetOntoSet how;
  how.colours = run.colours;
  // Reads each sheet image on its first use, so rectangles sharing a sheet read it once; an
  // unreadable sheet returns null with its refusal already set.
  how.sheetOf = [&](const SheetMapFrame&, std::size_t i) -> const PictureIn* {
    const fs::path& image = (*frames)[i].image;
    auto sheet = sheets.find(image);
    if (sheet == sheets.end()) {
      std::optional<PictureIn> picture = ReadPictureArgument(QString::fromStdString(image.string()), refusal);
      if (!picture) return nullptr;
      sheet = sheets.emplace(image, std::move(*picture)).first;
    }
    return &sheet->second;
  };
  // Whatever the two counts, --resize alone decides whether the set may take the map's frame
  // count.
  how.takeCount = [&](int, int) { return run.resize; };
  // Keeps each applied result as Took does, then the resize note when the frame's size changed.
  how.applied = [&](const EditResult& result) {
    Took(run, result, option, refusal);
    if (!result.resized.empty()) run.changes.push_back(result.resized);
  };
  const std::string name = "Frames from " + fs::path(Text(value)).filename().string();
  const SheetOntoSetOutcome outcome = PutSheetOntoSet(run.set, rectangles, name, how);
  using Stop = SheetOntoSetOutcome::Stop;
  switch (outcome.stop) {
    case Stop::None: return true;
    // A 12-frame map onto an 8-frame set without --resize reads "the map has 12 frames, the set 8;
    // --resize lets the set take the map's count".
    case Stop::Count: {
      const int mapped = int(frames->size());
      refusal = {value, QString("the map has %1 frame%2, the set %3; --resize lets the set take the map's count")
                            .arg(mapped)
                            .arg(mapped == 1 ? "" : "s")
                            .arg(run.set.FrameCount())};
      return false;
    }
    case Stop::Rectangle:
      // A bad rectangle is blamed on the map file that listed it, found by the frame's index into
      // the map's rows.
      refusal = {QString::fromStdString((*frames)[outcome.frame].map.string()), QString::fromStdString(outcome.error)};
      return false;
    case Stop::Refused: return Took(run, outcome.refused, option, refusal);
    case Stop::Picture:  // the picture's refusal is said already
    case Stop::Declined: return false;
  }
  return false;
}

bool ApplyPalette(EditRun& run, const QString& value, Refusal& refusal) {
  std::string error;
  // An unreadable palette is the input's failure, named by its own path.
  const std::optional<PaletteRead> palette = ReadPaletteFile(Text(value), error);
  if (!palette) return refusal = {value, QString::fromStdString(error)}, false;
  // run.keep was set from this step's bound --keep just before the call.
  return Took(run, run.set.ReplacePalette(*palette, *run.keep, run.colours), "--palette " + value, refusal);
}

using Operation = bool (*)(EditRun&, const QString&, Refusal&);

// Binds an option row to the function that carries it out; only the eight rows in kOperations are
// operations.
struct OperationRow {
  const OptionRow& row;
  Operation apply;
};

const OperationRow kOperations[] = {
    {kReplaceRow, Replace}, {kInsertRow, Insert},   {kDeleteRow, Delete},       {kDuplicateRow, Duplicate},
    {kMoveRow, Move},       {kReverseRow, Reverse}, {kFromSheetRow, FromSheet}, {kEditPaletteRow, ApplyPalette},
};

// Matched by name, not address: InOrder gives the command's own row, which is a different object
// from these rows.
Operation OperationOf(const OptionRow& row) {
  for (const OperationRow& operation : kOperations) {
    if (std::string_view(operation.row.name) == row.name) return operation.apply;
  }
  return nullptr;
}

// An operation as given, and for a --palette the --keep after it.
struct Step {
  Operation apply = nullptr;
  QString value;
  std::optional<PaletteKeep> keep;
};

// The operations in the order given, each --keep bound to the --palette
// before it; nothing, after one line, when a --keep has no --palette of
// its own or a --palette no --keep.
std::optional<std::vector<Step>> StepsOf(const CommandLine& line) {
  std::vector<Step> steps;
  // The step index of the latest --palette, so each --keep binds to the nearest --palette before
  // it: "--palette a --keep indices --palette b --keep colours" gives a indices and b colours.
  std::optional<std::size_t> palette;  // the last --palette's step
  for (const CommandLine::Given& given : line.InOrder()) {
    // Options that are neither an operation nor --keep, such as --nearest or -o, are passed over
    // here and read by RunEdit.
    if (const Operation apply = OperationOf(*given.row)) {
      if (apply == ApplyPalette) palette = steps.size();
      steps.push_back({apply, given.value, std::nullopt});
      continue;
    }
    if (std::string_view(given.row->name) != kKeepRow.name) continue;
    if (given.value != "indices" && given.value != "colours") {
      return line.Refuse("--keep takes indices or colours"), std::nullopt;
    }
    if (!palette)
      return line.Refuse("--keep " + given.value + " comes before any --palette: it goes after its --palette"),
             std::nullopt;
    Step& bound = steps[*palette];
    // A second --keep for the same --palette is refused rather than replacing the first.
    if (bound.keep) return line.Refuse("--keep is given twice for --palette " + bound.value), std::nullopt;
    bound.keep = given.value == "indices" ? PaletteKeep::Indices : PaletteKeep::Colours;
  }
  // Only once every option is seen can a --palette be known to lack its --keep.
  for (const Step& step : steps) {
    if (step.apply == ApplyPalette && !step.keep) {
      return line.Refuse("--palette " + step.value + " needs --keep indices or --keep colours after it"), std::nullopt;
    }
  }
  return steps;
}

// --transparent as the set stores it: a 5-6-5 word, or the lowest palette
// entry of that colour.
bool TransparentFor(EditRun& run, std::optional<QRgb> colour, Refusal& refusal) {
  // Without --transparent the colour options keep their default transparency.
  if (!colour) return true;
  const TrueColour wanted{std::uint8_t(qRed(*colour)), std::uint8_t(qGreen(*colour)), std::uint8_t(qBlue(*colour))};
  // Nothing comes back when the set has no stored form of that colour; the refusal then names the
  // set.
  run.colours.transparent = StoredTransparent(run.set, wanted);
  if (run.colours.transparent) return true;
  refusal = {run.file, QString::asprintf("--transparent #%02x%02x%02x is no colour of the set's palette", wanted.red,
                                         wanted.green, wanted.blue)};
  return false;
}

bool SamePlace(const fs::path& a, const fs::path& b) {
  std::error_code error;
  // equivalent needs both paths to exist, so weakly_canonical also compares an output not yet
  // made, such as "./a.tbf" against "a.tbf".
  return fs::equivalent(a, b, error) || fs::weakly_canonical(a, error) == fs::weakly_canonical(b, error);
}

const char* ContainerWord(ImageFormat container) {
  // Any container that is neither TBF nor TGP is called TAF.
  return container == ImageFormat::Tbf ? "TBF" : container == ImageFormat::Tgp ? "TGP" : "TAF";
}

std::string ChangesText(const EditRun& run) {
  std::string text;
  // Joined with "; " in the order the changes happened.
  for (const std::string& change : run.changes) text += (text.empty() ? "" : "; ") + change;
  return text;
}

// Prints the refusal's line and hands back its exit code, so callers can return Report(refusal).
int Report(const Refusal& refusal) {
  ReportError(refusal.file, refusal.what);
  return refusal.exitCode;
}

// A new file is named for its kind; FILE edited in place keeps its name,
// whatever it says (kinds are told by their bytes).
bool NamedForItsKind(const CommandLine& line, const QString& file, ImageFormat container) {
  // Without -o the set is written over FILE, which keeps its name.
  if (!line.IsSet(kEditOutputRow)) return true;
  const fs::path output = Text(line.Value(kEditOutputRow));
  const ImageFormat named = pack::ContainerNamed(output.filename().string());
  // Accepted when the output's name shows no container kind, shows this one, or the output is FILE
  // itself.
  if (named == ImageFormat::None || named == container || SamePlace(output, Text(file))) return true;
  const QString kind = ContainerWord(container);
  // A TGP set given "-o x.tbf" reads "-o x.tbf: the set is a TGP file; name it .tgp".
  return line.Refuse(
      QString("-o %1: the set is a %2 file; name it .%3").arg(line.Value(kEditOutputRow), kind, kind.toLower()));
}

}  // namespace

int RunEdit(const CommandLine& line) {
  // Installed first, so an interrupt during the work sets the flag passed to WriteWhole below.
  CatchInterrupts();
  if (line.Positionals().size() != 1) return line.Refuse("edit takes one FILE"), kExitUsage;
  const QString file = line.Positionals().front();
  std::optional<QRgb> transparent;
  // A malformed colour is a usage error found here; matching it to the set waits until the set is
  // open.
  if (!line.Read(kTransparentRow, transparent)) return kExitUsage;
  // Every operation and --keep is checked before FILE is read, so a usage error never opens it.
  const std::optional<std::vector<Step>> steps = StepsOf(line);
  if (!steps) return kExitUsage;
  const std::vector<Step>& operations = *steps;
  if (operations.empty()) {
    return line.Refuse(
               "nothing to do: give an operation (--replace, --insert, --delete, --duplicate, --move, "
               "--reverse, --from-sheet, --palette)"),
           kExitUsage;
  }

  // Held from before the read to the rename: a change by another program in
  // between is found and refused, never written over.
  const HeldFile held(Text(file));
  std::string error;
  std::optional<std::vector<std::uint8_t>> bytes = ReadInputFile(Text(file), kFrameSetInput, error);
  if (!bytes) return ReportError(file, QString::fromStdString(error)), kExitSomeFailed;
  // The set takes the file's bytes as a shared buffer; FileBytes is later compared with the saved
  // bytes.
  std::optional<EditedFrameSet> set =
      EditedFrameSet::Open(std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes)), error);
  if (!set) return ReportError(file, QString::fromStdString(error)), kExitSomeFailed;
  // Checked once the set is open, since its kind comes from the bytes, not the file's name.
  if (!NamedForItsKind(line, file, set->Container())) return kExitUsage;
  // Aggregate order: file, set, colours, keep, resize, changes, nearestPixels, partlyClearPixels.
  EditRun run{file, std::move(*set), {}, std::nullopt, line.IsSet(kResizeRow), {}, 0, 0};
  run.colours.nearest = line.IsSet(kNearestRow);
  Refusal refusal;
  // Resolved before the first step, so every operation stores transparency the same way.
  if (!TransparentFor(run, transparent, refusal)) return Report(refusal);
  for (const Step& step : operations) {
    run.keep = step.keep;
    // The first refusal stops the run before anything is written, so the edit is whole or not at
    // all.
    if (!step.apply(run, step.value, refusal)) return Report(refusal);
  }

  const fs::path output = Text(line.IsSet(kEditOutputRow) ? line.Value(kEditOutputRow) : file);
  // The saved bytes decide everything after: the damage check, the comparison with the output and
  // the write.
  std::optional<std::vector<std::uint8_t>> saved = run.set.Save(error);
  if (!saved) return ReportError(file, QString::fromStdString(error)), kExitSomeFailed;
  const bool inPlace = SamePlace(output, Text(file));
  const bool quiet = line.IsSet(kQuietRow);
  const std::vector<std::string>& lost = run.set.LostOnSave();
  // A damaged file is written over only when asked: what a save cannot
  // keep of it would be gone for good.
  const bool losesInPlace = inPlace && !lost.empty() && *saved != run.set.FileBytes();
  if (losesInPlace && !line.IsSet(kOverwriteRow)) return ReportDamagedLeft(file, lost), kExitSomeFailed;
  // Losses are still printed as error lines when writing elsewhere or with --overwrite.
  for (const std::string& loss : lost) ReportError(file, QString::fromStdString(loss));
  if (run.partlyClearPixels > 0) ReportError(file, QString::fromStdString(PartlyClearText(run.partlyClearPixels)));
  const std::string made = std::string(ContainerWord(run.set.Container())) + ", " +
                           std::to_string(run.set.FrameCount()) + " frame" + (run.set.FrameCount() == 1 ? "" : "s") +
                           ", " + std::to_string(saved->size()) + " bytes";
  // Empty when no pixel was taken to a nearest colour, so the summary has no such clause.
  const std::string nearest =
      run.nearestPixels ? "; " + Counted((long long)run.nearestPixels, "pixel") + " changed to the nearest colour" : "";
  const bool dryRun = line.IsSet(kDryRunRow);
  // Identical bytes at the output end the command successfully without a write, dry run or not.
  const ExistingFile existing = CompareExisting(output, {std::span<const std::uint8_t>(*saved)});
  if (existing == ExistingFile::Same) {
    if (!quiet) std::printf("%s: already holds these bytes; left as it was\n", output.c_str());
    return kExitDone;
  }
  // Another existing file needs --overwrite; FILE itself is written over, its damage having been
  // checked above.
  if (!inPlace && existing == ExistingFile::Different && !line.IsSet(kOverwriteRow)) {
    ReportError(QString::fromStdString(output.string()),
                "exists with other bytes; left as it was (--overwrite replaces it)");
    return kExitSomeFailed;
  }
  WriteOptions options;
  options.makeFolder = true;
  // Only an in-place write is checked against the held file, so a change to FILE since it was read
  // is refused.
  options.readFirst = inPlace ? &held : nullptr;
  options.stop = &InterruptFlag();
  // A dry run still goes through WriteWhole, so its refusals are reported the same way before
  // "nothing written" is printed.
  options.checkOnly = dryRun;
  const WriteResult result = WriteWhole(output.string(), *saved, options);
  // ReportNotWritten prints the line and picks the exit code, kExitInterrupted or kExitSomeFailed.
  if (!result.Written()) return ReportNotWritten("edit", output, result);
  if (dryRun) {
    std::printf("%s: would be %s (%s)%s; nothing written\n", output.c_str(), made.c_str(), ChangesText(run).c_str(),
                nearest.c_str());
    return kExitDone;
  }
  // --quiet drops only this success line; the error lines above are still printed.
  if (!quiet) std::printf("%s: %s (%s)%s\n", output.c_str(), made.c_str(), ChangesText(run).c_str(), nearest.c_str());
  return kExitDone;
}

}  // namespace noxa::tool
