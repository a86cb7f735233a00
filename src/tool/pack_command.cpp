// noxatool pack: TBF, TGP and TAF files made from ordinary pictures.

#include <algorithm>
#include <cstdio>

#include "format/coding/picture_packer.h"
#include "format/containers/frame_set.h"
#include "format/containers/input_file.h"
#include "format/editing/edited_frame_set.h"
#include "format/lists/export_record.h"
#include "format/lists/numbered_pictures.h"
#include "format/palettes/palette_file.h"
#include "format/reading/kept_bytes.h"
#include "format/reading/open_container.h"
#include "format/words/container_info.h"
#include "format/words/plain_words.h"
#include "image_files/picture_file.h"
#include "pack/pack_build.h"
#include "qt_images/image_output.h"
#include "system_files/existing_file.h"
#include "system_files/file_writer.h"
#include "tool/commands.h"
#include "tool/interruption.h"
#include "tool/pack_inputs.h"
#include "tool/picture_input.h"

namespace noxa::tool {
using qt_images::WriteWholeFile;
using qt_images::WrittenFile;

namespace {

namespace fs = std::filesystem;

// What pack writes (container, VIDEO, coding, palettes) and where.
struct PackRequest : pack::PackRequest {
  QString palettePath;
  std::optional<QRgb> transparent;
  std::filesystem::path output;
};

// What the file packed like (--like, or the one a list was exported from)
// says about how to pack it again.
struct SourceFormat {
  ImageFormat container = ImageFormat::None;
  int video = kVideo16;
  Palette palette{};
  std::filesystem::path path;
  std::string named;  // as given, with where: "fire.taf (--like)"
};

std::optional<SourceFormat> FormatOf(const std::filesystem::path& source, std::string named, std::string& why) {
  const OpenedContainer opened = OpenContainer(source.string());
  why = opened.FailureText();
  if (!opened.Recognised()) return std::nullopt;
  const FrameSet& set = opened.set;
  return SourceFormat{set.container, set.video == kVideo8 ? kVideo8 : kVideo16, set.palette, source, std::move(named)};
}

// --like names a source that must be there; a list's may have gone since.
// `failed` after reporting a --like that is no container.
std::optional<SourceFormat> ReadSourceFormat(const CommandLine& line, const PackInputs& inputs, bool& failed) {
  if (line.IsSet(kLikeRow)) {
    const std::string like = line.Value(kLikeRow).toStdString();
    std::string why;
    auto source = FormatOf(like, like + " (--like)", why);
    if (!source) ReportError(QString::fromStdString(like), QString("--like: ") + QString::fromStdString(why));
    failed = !source;
    return source;
  }
  bool beside = false;
  const fs::path source = ResourcePath(inputs, beside);
  if (source.empty()) return std::nullopt;
  std::string ignored;
  const std::string named = beside ? source.string() : inputs.resource;
  return FormatOf(source, named + ", the source named in " + inputs.listPath.string(), ignored);
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::equivalent(a, b, error);
}

// What the list's source holds now against what its export's record says,
// when both are there: the record beside the first list, and each frame's
// checksum in the source as pack reads it.
struct SourceCheck {
  std::optional<ExportRecord> record;
  std::vector<std::uint32_t> now;

  // Where every frame of the record now is (there must be a record).
  FoundFrames AllFound() const {
    std::vector<int> numbers;
    for (const ExportedFrame& frame : record->frames) numbers.push_back(frame.frame);
    return FindExportedFrames(*record, numbers, now);
  }
};

// A record is read whole; a JSON of the most frames a set holds is far below this.
constexpr InputKind kRecordInput{"an export's record", std::uint64_t(64) << 20};

// The record beside the first list, when there is one; `failed` after
// reporting one that cannot be read.
std::optional<ExportRecord> ReadRecord(const fs::path& listPath, bool& failed) {
  const fs::path path = ExportRecordPath(listPath);
  std::error_code error;
  if (listPath.empty() || !fs::exists(path, error)) return std::nullopt;
  std::string what;
  std::optional<ExportRecord> record;
  if (const auto bytes = ReadInputFile(path.string(), kRecordInput, what)) {
    record = ReadExportRecordJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), what);
  }
  if (!record) ReportError(QString::fromStdString(path.string()), QString::fromStdString(what));
  failed = !record;
  return record;
}

// What of pack's own inputs stands at `output`, or nothing: pack never
// writes over what it reads.
const char* OwnInputAt(const fs::path& output, const PackInputs& inputs) {
  std::error_code error;
  if (!fs::exists(output, error)) return nullptr;
  for (const fs::path& list : inputs.lists) {
    if (SameFile(output, list)) return "its list";
    if (SameFile(output, ExportRecordPath(list))) return "its list's record";
  }
  for (const PackPicture& picture : inputs.pictures) {
    if (!picture.onSheet && SameFile(output, picture.file)) return "a picture it packs";
    if (picture.onSheet && SameFile(output, picture.onSheet->map)) return "a sheet's map it reads";
    if (picture.onSheet && SameFile(output, picture.onSheet->image)) return "a sheet it cuts frames from";
  }
  return nullptr;
}

// Whether pack may write over what stands at `output`: nothing, the very
// bytes it would write, or anything with --overwrite; `over` allows the list's
// own source found as exported (an edit in place). `why` says what makes a
// refused file other than the export left it.
bool MayReplace(const fs::path& output, std::span<const std::uint8_t> bytes, bool overwrite, bool over,
                const std::string& why = {}) {
  if (overwrite || over || CompareExisting(output, {bytes}) != ExistingFile::Different) return true;
  ReportError(QString::fromStdString(output.string()),
              QString::fromStdString((why.empty() ? "exists with other bytes" : why) +
                                     "; left as it was (--overwrite replaces it)"));
  return false;
}

// The first few of `lines` on one line, and how many more there are.
std::string Joined(const std::vector<std::string>& lines) {
  constexpr std::size_t kShown = 5;
  std::string text;
  for (std::size_t i = 0; i < std::min(lines.size(), kShown); ++i) text += (i == 0 ? "" : "; ") + lines[i];
  if (lines.size() > kShown) text += "; and " + std::to_string(lines.size() - kShown) + " more";
  return text;
}

// What changed in the source since the export, when not every frame is
// where it was exported.
std::string ChangedSinceExport(const FoundFrames& found) {
  return "changed since the export (" + Joined(found.refusals.empty() ? found.moved : found.refusals) + ")";
}

// The palette file a paletted file is packed with, when one is named: any
// edit takes (a paletted TAF, .gpl, JASC-PAL or RIFF .pal, .act, or 768
// bytes of 6-bit entries). Reports its own failure.
bool ReadGivenPalette(PackRequest& request) {
  if (request.video == kVideo16 || request.palettePath.isEmpty()) return true;
  std::string error;
  const std::optional<PaletteRead> read = ReadPaletteFile(request.palettePath.toStdString(), error);
  if (!read) return ReportError(request.palettePath, QString::fromStdString(error)), false;
  request.givenPalette = read->palette;
  return true;
}

// Each wrong argument is named on its own; returns false after reporting it.
// A file packed back over its own source keeps the source's kind whatever
// its name: kinds are told by their bytes. A new one is named for its kind.
bool ReadOptions(const CommandLine& line, const std::optional<SourceFormat>& source, const PackInputs& inputs,
                 PackRequest& request) {
  QString output;
  if (!line.Read(kOutputRow, output)) return false;
  request.output = output.toStdString();
  if (const char* input = OwnInputAt(request.output, inputs)) {
    ReportError(output, QString("is one of pack's own inputs (%1); left as it was").arg(input));
    return false;
  }
  const std::size_t pictures = inputs.pictures.size();
  const bool overSource = source && SameFile(request.output, source->path);
  request.container = overSource ? source->container : pack::ContainerNamed(request.output.filename().string());
  if (request.container == ImageFormat::None && source) request.container = source->container;
  if (request.container == ImageFormat::None) return line.Refuse("-o OUT must end in .tbf, .tgp or .taf");
  if (request.container == ImageFormat::Tbf && pictures != 1) {
    const bool namedKind = source && source->container != ImageFormat::Tbf;
    return line.Refuse(
        QString("-o %1: a TBF file holds one picture and pack has %2; name it %3")
            .arg(output)
            .arg(pictures)
            .arg(namedKind ? (source->container == ImageFormat::Tgp ? ".tgp" : ".taf") : ".tgp or .taf"));
  }
  const bool sourceIsTaf = source && source->container == ImageFormat::Taf;
  request.video = sourceIsTaf ? source->video : kVideo16;
  if (line.IsSet(kVideoRow)) request.video = ParseWholeNumber(line.Value(kVideoRow).toStdString()).value_or(0);
  if (request.video != kVideo16 && request.video != kVideo8) return line.Refuse("--video takes 16 or 19");
  if (request.video == kVideo8 && request.container != ImageFormat::Taf) {
    return line.Refuse("--video 19 is for TAF files only");
  }
  if (line.IsSet(kRawRow) && line.IsSet(kRleRow)) return line.Refuse("--raw and --rle exclude each other");
  request.coding = line.IsSet(kRawRow) ? Coding::Raw : line.IsSet(kRleRow) ? Coding::RunLength : Coding::Shortest;
  request.quantize = line.IsSet(kQuantizeRow);
  request.palettePath = line.Value(kPaletteRow);
  if (sourceIsTaf && source->video == kVideo8) request.sourcePalette = source->palette;
  return line.Read(kTransparentRow, request.transparent);
}

std::optional<std::vector<PictureToPack>> ReadPictures(const PackInputs& inputs, const PackRequest& request) {
  std::vector<PictureToPack> pictures;
  SheetCutter sheets;
  for (const PackPicture& input : inputs.pictures) {
    std::string error;
    auto picture = input.onSheet ? sheets.Cut(*input.onSheet, request.transparent, error)
                                 : ReadPicture(input.file, request.transparent, error);
    if (!picture) {
      return ReportError(QString::fromStdString(input.file.string()), QString::fromStdString(error)), std::nullopt;
    }
    pictures.push_back(std::move(*picture));
  }
  if (const auto refusal = pack::CountRefusal(request.container, pictures.size())) {
    ReportError(QString::fromStdString(refusal->who), QString::fromStdString(refusal->what));
    return std::nullopt;
  }
  return pictures;
}

bool WriteOutput(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  MakeFolderFor(path);
  const WrittenFile written = WriteWholeFile(path, bytes.data(), bytes.size());
  if (written.error.empty()) return true;
  ReportError(QString::fromStdString(path.string()), QString::fromStdString(written.error));
  return false;
}

// A file of more frames than pack writes is replaced only with --overwrite:
// a list of some frames packed over the whole set would otherwise lose the
// rest without a word.
bool FewerFramesAllowed(const std::filesystem::path& output, int frames, bool overwrite) {
  if (overwrite) return true;
  const OpenedContainer existing = OpenContainer(output.string());
  if (!existing.Recognised() || existing.set.numFrames <= frames) return true;
  ReportError(QString::fromStdString(output.string()),
              QString("holds %1 frames and pack would write %2; left as it was (--overwrite replaces it)")
                  .arg(existing.set.numFrames)
                  .arg(frames));
  return false;
}

// --- A list exported from a file that is still there: an edit of it ------

// Whether pack changes the list's source file's frames instead of making a
// file anew: a list whose source is there, packed into a file of its kind
// (nothing asked that would make another kind: --like, --video, --palette,
// --quantize), its pictures all files. --raw and --rle then code the
// changed frames only.
bool PacksAsEdit(const CommandLine& line, const PackInputs& inputs, const std::optional<SourceFormat>& source,
                 const PackRequest& request) {
  if (!source || inputs.listPath.empty() || line.IsSet(kLikeRow) || line.IsSet(kPaletteRow) ||
      line.IsSet(kQuantizeRow)) {
    return false;
  }
  const bool allFiles = std::all_of(inputs.pictures.begin(), inputs.pictures.end(),
                                    [](const PackPicture& picture) { return !picture.onSheet; });
  return allFiles && request.container == source->container && request.video == source->video;
}

struct PackEdit {
  std::vector<int> changed;  // frames whose pixels the pictures changed, in the new set's numbers
  std::size_t nearest = 0;
  std::size_t partlyClear = 0;
};

// Frame `index` becomes `picture`; one that gives the very values stored
// there leaves the frame's stored bytes as they are.
bool ReplaceFrame(EditedFrameSet& set, int index, const PictureIn& picture, const ColourOptions& colours,
                  PackEdit& edit, std::string& error) {
  const EditResult result = set.Replace(index, picture, colours);
  if (!result.applied) return error = result.error, false;
  edit.partlyClear += result.partlyClearPixels;
  if (result.unchanged) return true;
  edit.changed.push_back(index);
  edit.nearest += result.nearestPixels;
  return true;
}

// The frame each picture replaces: picture i frame i for a list of every
// frame (or more: the rest are added); the numbers in the names for a list
// of some frames. -1 for a picture added past the end.
std::optional<std::vector<int>> TargetFrames(const PackInputs& inputs, int count, std::string& error) {
  std::vector<int> targets;
  const int pictures = int(inputs.pictures.size());
  targets.reserve(std::size_t(pictures));
  for (int i = 0; i < pictures; ++i) targets.push_back(pictures >= count ? (i < count ? i : -1) : 0);
  if (pictures >= count) return targets;
  for (int i = 0; i < pictures; ++i) {
    const std::filesystem::path& file = inputs.pictures[std::size_t(i)].file;
    const long long number = FrameNumberIn(file.stem().string());
    if (number < 0 || number >= count) {
      error = file.string() + (number < 0 ? " has no frame number in its name"
                                          : " names frame " + std::to_string(number) +
                                                ", which the source does "
                                                "not have (it has " +
                                                std::to_string(count) + " frames)");
      return std::nullopt;
    }
    if (std::find(targets.begin(), targets.begin() + i, int(number)) != targets.begin() + i) {
      error = "two pictures name frame " + std::to_string(number);
      return std::nullopt;
    }
    targets[std::size_t(i)] = int(number);
  }
  return targets;
}

// A list of some frames with its export's record: each picture replaces the
// frame the record's checksum finds in the source now (its own number when
// it is still there), so that frames moved since the export are followed and
// frames changed are refused. A picture the record does not know is taken by
// its number only while every exported frame is where it was. `moved` says
// which were followed.
std::optional<std::vector<int>> RecordedTargets(const PackInputs& inputs, const SourceCheck& check, int count,
                                                std::vector<std::string>& moved, std::string& error) {
  std::vector<int> numbers;
  for (const PackPicture& picture : inputs.pictures) {
    const long long number = FrameNumberIn(picture.file.stem().string());
    if (number < 0 || !RecordedChecksum(*check.record, int(number))) {
      const FoundFrames all = check.AllFound();
      if (all.inPlace) return TargetFrames(inputs, count, error);
      error =
          ChangedSinceExport(all) + ", and " + picture.file.string() + " is no frame of the export; nothing written";
      return std::nullopt;
    }
    if (std::find(numbers.begin(), numbers.end(), int(number)) != numbers.end()) {
      error = "two pictures name frame " + std::to_string(number);
      return std::nullopt;
    }
    numbers.push_back(int(number));
  }
  FoundFrames found = FindExportedFrames(*check.record, numbers, check.now);
  if (!found.refusals.empty()) {
    error = "changed since the export: " + Joined(found.refusals) + "; nothing written";
    return std::nullopt;
  }
  moved = std::move(found.moved);
  return std::move(found.at);
}

// The colour --transparent names, as the set stores it (see edit).
std::optional<std::uint32_t> StoredTransparent(const EditedFrameSet& set, std::optional<QRgb> colour) {
  if (!colour) return std::nullopt;
  if (set.Video() != kVideo8) {
    return std::uint32_t(((qRed(*colour) & 0xF8) << 8) | ((qGreen(*colour) & 0xFC) << 3) | (qBlue(*colour) >> 3));
  }
  for (int entry = 0; entry < 256; ++entry) {
    const TrueColour c = PaletteEntryToTrueColour(set.CurrentPalette(), std::uint8_t(entry));
    if (c.red >> 2 == qRed(*colour) >> 2 && c.green >> 2 == qGreen(*colour) >> 2 &&
        c.blue >> 2 == qBlue(*colour) >> 2) {
      return std::uint32_t(entry);
    }
  }
  return std::nullopt;
}

// A list packed back into its source's kind: the source edited, written to
// the output. Over the source itself it needs no --overwrite while the
// source holds the exported frames: a list of some frames finds them as its
// record says (or by their names, without one); a list of every frame gives
// the frames and their order, over a source whose frames are still where
// they were exported.
int PackEditOfSource(const PackInputs& inputs, const SourceFormat& source, SourceCheck check,
                     const PackRequest& request, bool overwrite) {
  const QString sourceName = QString::fromStdString(source.path.string());
  // Held from before the read to the rename, as edit holds its file.
  const HeldFile held(source.path.string());
  std::string error;
  std::optional<std::vector<std::uint8_t>> read = ReadInputFile(source.path.string(), kFrameSetInput, error);
  const std::shared_ptr<const std::vector<std::uint8_t>> bytes =
      read ? std::make_shared<const std::vector<std::uint8_t>>(std::move(*read)) : nullptr;
  std::optional<EditedFrameSet> set = bytes ? EditedFrameSet::Open(bytes, error) : std::nullopt;
  if (!set) return ReportError(sourceName, QString::fromStdString(error)), kExitSomeFailed;
  const int count = set->FrameCount();
  if (check.record) {
    ContainerInfo info = ContainerInfoOf(
        source.path.string(),
        OpenContainer(FileStream::FromView(bytes, std::span<const std::uint8_t>(bytes->data(), bytes->size()))));
    check.now = FrameChecksums(info);
  }
  std::vector<std::string> moved;
  std::optional<std::vector<int>> targets;
  bool over = SameFile(request.output, source.path);
  std::string why;
  if (check.record && int(inputs.pictures.size()) < count) {
    targets = RecordedTargets(inputs, check, count, moved, error);
    if (!targets) return ReportError(sourceName, QString::fromStdString(error)), kExitSomeFailed;
  } else {
    targets = TargetFrames(inputs, count, error);
    if (!targets)
      return ReportError(QString::fromStdString(inputs.listPath.string()), QString::fromStdString(error)),
             kExitSomeFailed;
    if (check.record && over) {
      const FoundFrames found = check.AllFound();
      over = found.inPlace;
      why = ChangedSinceExport(found);
    }
  }
  // Colours come in as pack has always taken them: the nearest where none is exact.
  ColourOptions colours;
  colours.nearest = true;
  colours.transparent = StoredTransparent(*set, request.transparent);
  if (request.coding != Coding::Shortest) colours.runLength = request.coding == Coding::RunLength;
  PackEdit edit;
  std::vector<PictureIn> added;
  for (std::size_t i = 0; i < targets->size(); ++i) {
    const std::filesystem::path& file = inputs.pictures[i].file;
    std::optional<PictureIn> picture = image_files::ReadPictureFile(file.string(), error);
    const bool taken =
        picture && ((*targets)[i] < 0 ? (added.push_back(std::move(*picture)), true)
                                      : ReplaceFrame(*set, (*targets)[i], *picture, colours, edit, error));
    if (!taken)
      return ReportError(QString::fromStdString(file.string()), QString::fromStdString(error)), kExitSomeFailed;
  }
  if (!added.empty()) {
    const EditResult result = set->Insert(count, added, colours);
    if (!result.applied) return ReportError("pack", QString::fromStdString(result.error)), kExitSomeFailed;
    for (int frame = count; frame < set->FrameCount(); ++frame) edit.changed.push_back(frame);
    edit.nearest += result.nearestPixels;
    edit.partlyClear += result.partlyClearPixels;
  }
  const std::optional<std::vector<std::uint8_t>> saved = set->Save(error);
  if (!saved)
    return ReportError(QString::fromStdString(request.output.string()), QString::fromStdString(error)), kExitSomeFailed;
  if (!FewerFramesAllowed(request.output, set->FrameCount(), overwrite) ||
      !MayReplace(request.output, *saved, overwrite, over, why)) {
    return kExitSomeFailed;
  }
  // A damaged source is written over only when asked, as edit writes one.
  std::error_code notSame;
  if (!overwrite && !set->LostOnSave().empty() && *saved != set->FileBytes() &&
      std::filesystem::equivalent(request.output, source.path, notSame)) {
    return ReportDamagedLeft(sourceName, set->LostOnSave()), kExitSomeFailed;
  }
  for (const std::string& lost : set->LostOnSave())
    std::fprintf(stderr, "noxatool: %s: %s\n", qPrintable(sourceName), lost.c_str());
  WriteOptions options;
  options.readFirst = SameFile(request.output, source.path) ? &held : nullptr;
  options.stop = &InterruptFlag();
  options.makeFolder = true;
  const WriteResult result = WriteWhole(request.output.string(), *saved, options);
  if (!result.Written()) return ReportNotWritten("pack", request.output, result);
  if (edit.partlyClear > 0) ReportError("pack", QString::fromStdString(PartlyClearText(edit.partlyClear)));
  for (const std::string& line : moved) std::printf("%s: %s\n", source.path.c_str(), line.c_str());
  const std::string changed = edit.changed.empty() ? "no frame changed" : FrameNumbersText(edit.changed) + " changed";
  int coded = 0;
  for (int frame = 0; frame < set->FrameCount(); ++frame) coded += set->FrameAt(frame).pakFlag != 0 ? 1 : 0;
  std::printf(
      "%s: %s, VIDEO %d (%s), %d frame%s (%d run-length coded, %d raw), %zu bytes; from %s: %s; %zu "
      "pixels changed to the nearest colour\n",
      request.output.c_str(), pack::ContainerName(request.container), request.video, ColourWords(request.video),
      set->FrameCount(), set->FrameCount() == 1 ? "" : "s", coded, set->FrameCount() - coded, saved->size(),
      source.named.c_str(), changed.c_str(), edit.nearest);
  return kExitDone;
}

}  // namespace

int RunPack(const CommandLine& line) {
  PackInputError inputError;
  const std::optional<PackInputs> inputs = ResolvePackInputs(line.Positionals(), inputError);
  if (!inputs) {
    ReportError(QString::fromStdString(inputError.file), QString::fromStdString(inputError.what));
    return kExitSomeFailed;
  }
  for (const std::string& note : inputs->notes) std::fprintf(stderr, "noxatool: %s\n", note.c_str());
  bool sourceFailed = false;
  const std::optional<SourceFormat> source = ReadSourceFormat(line, *inputs, sourceFailed);
  if (sourceFailed) return kExitSomeFailed;
  PackRequest request;
  if (!ReadOptions(line, source, *inputs, request)) return kExitUsage;
  // The record speaks for the list's source, not for a file named by --like.
  SourceCheck check;
  if (source && !line.IsSet(kLikeRow)) check.record = ReadRecord(inputs->listPath, sourceFailed);
  if (sourceFailed) return kExitSomeFailed;
  const bool overwrite = line.IsSet(kOverwriteRow);
  CatchInterrupts();
  if (PacksAsEdit(line, *inputs, source, request)) {
    return PackEditOfSource(*inputs, *source, std::move(check), request, overwrite);
  }

  const auto pictures = ReadPictures(*inputs, request);
  if (!pictures || !ReadGivenPalette(request)) return kExitSomeFailed;
  pack::PackRefusal refusal;
  std::optional<pack::PackedFile> packed = pack::PackPictures(*pictures, request, request.output.string(), refusal);
  if (!packed) {
    return ReportError(QString::fromStdString(refusal.who), QString::fromStdString(refusal.what)), kExitSomeFailed;
  }
  std::size_t kept = 0;
  if (source) {
    // What no decoder reads stays as the source has it.
    const OpenedContainer opened = OpenContainer(source->path.string());
    if (opened.Recognised()) kept = KeepUnreadBytes(packed->bytes, *opened.file, opened.set);
  }
  // Packed anew over the list's own source: an edit in place while the
  // source holds every exported frame where it was.
  bool overSource = source && !line.IsSet(kLikeRow) && SameFile(request.output, source->path);
  std::string why;
  if (overSource && check.record) {
    ContainerInfo info = ReadContainerInfo(source->path.string());
    check.now = FrameChecksums(info);
    const FoundFrames found = check.AllFound();
    overSource = found.inPlace;
    why = ChangedSinceExport(found);
  }
  if (!FewerFramesAllowed(request.output, int(packed->frames.size()), overwrite) ||
      !MayReplace(request.output, packed->bytes, overwrite, overSource, why)) {
    return kExitSomeFailed;
  }
  if (!WriteOutput(request.output, packed->bytes)) return kExitSomeFailed;
  std::size_t partlyClear = 0;
  for (const PictureToPack& picture : *pictures) partlyClear += picture.partlyClear;
  if (partlyClear > 0) ReportError("pack", QString::fromStdString(PartlyClearText(partlyClear)));
  if (source) std::printf("%s\n", pack::PackedLikeLine(source->named, kept).c_str());
  std::printf("%s\n", pack::PackedLine(request.output.string(), request, *packed).c_str());
  return kExitDone;
}

}  // namespace noxa::tool
