// noxatool pack: TBF, TGP and TAF files made from ordinary pictures.

#include <algorithm>
#include <cstdio>

#include <fstream>
#include <iterator>
#include "format/edit_frame_set.h"
#include "format/file_writer.h"
#include "format/frame_set.h"
#include "format/kept_bytes.h"
#include "format/numbered_pictures.h"
#include "format/open_container.h"
#include "format/picture_packer.h"
#include "format/plain_words.h"
#include "image_files/picture_file.h"
#include "pack/pack_build.h"
#include "qt_images/image_output.h"
#include "tool/commands.h"
#include "tool/interruption.h"
#include "tool/pack_inputs.h"
#include "tool/picture_input.h"

namespace noxa::tool {
using qt_images::WriteWholeFile;
using qt_images::WrittenFile;

namespace {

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

std::optional<SourceFormat> FormatOf(const std::filesystem::path& source, std::string named, OpenFailure& failure) {
  const OpenedContainer opened = OpenContainer(source.string());
  failure = opened.failure;
  if (!opened.Recognised()) return std::nullopt;
  const FrameSet& set = opened.set;
  return SourceFormat{set.container, set.video == kVideo8 ? kVideo8 : kVideo16, set.palette, source, std::move(named)};
}

// --like names a source that must be there; a list's may have gone since.
// `failed` after reporting a --like that is no container.
std::optional<SourceFormat> ReadSourceFormat(const CommandLine& line, const PackInputs& inputs, bool& failed) {
  if (line.IsSet(kLikeRow)) {
    const std::string like = line.Value(kLikeRow).toStdString();
    OpenFailure failure = OpenFailure::None;
    auto source = FormatOf(like, like + " (--like)", failure);
    if (!source) ReportError(QString::fromStdString(like), QString("--like: ") + OpenFailureText(failure));
    failed = !source;
    return source;
  }
  if (inputs.resource.empty()) return std::nullopt;
  std::filesystem::path source = inputs.resource;
  if (source.is_relative()) source = inputs.listPath.parent_path() / source;
  OpenFailure ignored = OpenFailure::None;
  return FormatOf(source, inputs.resource + ", the source named in " + inputs.listPath.string(), ignored);
}

// A TAF file's palette, or a file of 768 bytes of 6-bit entries.
std::optional<Palette> ReadPaletteFile(const QString& path, std::string& error) {
  const OpenedContainer opened = OpenContainer(path.toStdString());
  if (!opened.file) {
    error = OpenFailureText(opened.failure);
    return std::nullopt;
  }
  if (opened.set.container == ImageFormat::Taf) return opened.set.palette;
  Palette palette{};
  if (opened.file->Size() != std::int64_t(palette.size())) {
    error = "neither a TAF file nor 768 bytes of palette";
    return std::nullopt;
  }
  opened.file->Seek(0);
  opened.file->Read(palette.data(), palette.size());
  // Photoshop's .act holds 8-bit values, as export --palette writes them.
  if (QString::fromStdString(std::filesystem::path(path.toStdString()).extension().string()).toLower() == ".act") {
    for (std::uint8_t& value : palette) value = std::uint8_t(value >> 2);
  }
  return palette;
}

// The palette file a paletted file is packed with, when one is named.
// Reports its own failure.
bool ReadGivenPalette(PackRequest& request) {
  if (request.video == kVideo16 || request.palettePath.isEmpty()) return true;
  std::string error;
  request.givenPalette = ReadPaletteFile(request.palettePath, error);
  if (!request.givenPalette) ReportError(request.palettePath, QString::fromStdString(error));
  return bool(request.givenPalette);
}

// Each wrong argument is named on its own; returns false after reporting it.
bool ReadOptions(const CommandLine& line, const std::optional<SourceFormat>& source, PackRequest& request) {
  QString output;
  if (!line.Read(kOutputRow, output)) return false;
  request.output = output.toStdString();
  request.container = pack::ContainerNamed(request.output.filename().string());
  if (request.container == ImageFormat::None && source) request.container = source->container;
  if (request.container == ImageFormat::None) return line.Refuse("-o OUT must end in .tbf, .tgp or .taf");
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

// A frame's stored values (5-6-5 words, or palette indices), as a save writes them.
std::vector<std::uint8_t> StoredValues(const EditedFrameSet& set, int index) {
  const FrameEntry frame = set.FrameAt(index);
  const PixelFormat format = set.Video() == kVideo8 ? PixelFormat::Index8 : PixelFormat::Rgb565;
  std::vector<std::uint8_t> values(std::size_t(std::max(0, int(frame.width))) *
                                   std::size_t(std::max(0, int(frame.height))) * std::size_t(BytesPerPixelOf(format)));
  set.DecodeFrameAt(index, {format, frame.width, frame.height, values});
  return values;
}

struct PackEdit {
  std::vector<int> changed;  // frames whose pixels the pictures changed, in the new set's numbers
  std::size_t nearest = 0;
};

// Frame `index` becomes `picture` unless that gives the very values stored
// there: an unchanged frame keeps its stored bytes.
bool ReplaceIfChanged(EditedFrameSet& set, int index, const PictureIn& picture, const ColourOptions& colours,
                      PackEdit& edit, std::string& error) {
  const FrameEntry before = set.FrameAt(index);
  const std::vector<std::uint8_t> stored = StoredValues(set, index);
  const EditResult result = set.Replace(index, picture, colours);
  if (!result.applied) return error = result.error, false;
  const FrameEntry after = set.FrameAt(index);
  if (after.width == before.width && after.height == before.height && StoredValues(set, index) == stored) {
    // As if never made: nothing of it is kept to redo.
    set.Withdraw();
    return true;
  }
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

std::shared_ptr<const std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  return std::make_shared<std::vector<std::uint8_t>>((std::istreambuf_iterator<char>(in)),
                                                     std::istreambuf_iterator<char>());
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

int PackEditOfSource(const PackInputs& inputs, const SourceFormat& source, const PackRequest& request, bool overwrite) {
  const QString sourceName = QString::fromStdString(source.path.string());
  // Held from before the read to the rename, as edit holds its file.
  const HeldFile held(source.path.string());
  const auto bytes = ReadFileBytes(source.path);
  std::string error;
  std::optional<EditedFrameSet> set = bytes ? EditedFrameSet::Open(bytes, error) : std::nullopt;
  if (!set)
    return ReportError(sourceName, bytes ? QString::fromStdString(error) : "cannot be opened for reading"),
           kExitSomeFailed;
  const int count = set->FrameCount();
  const auto targets = TargetFrames(inputs, count, error);
  if (!targets)
    return ReportError(QString::fromStdString(inputs.listPath.string()), QString::fromStdString(error)),
           kExitSomeFailed;
  // Colours come in as pack has always taken them: the nearest where none is exact.
  ColourOptions colours{.nearest = true, .transparent = StoredTransparent(*set, request.transparent)};
  if (request.coding != Coding::Shortest) colours.runLength = request.coding == Coding::RunLength;
  PackEdit edit;
  std::vector<PictureIn> added;
  for (std::size_t i = 0; i < targets->size(); ++i) {
    const std::filesystem::path& file = inputs.pictures[i].file;
    std::optional<PictureIn> picture = image_files::ReadPictureFile(file.string(), error);
    const bool taken =
        picture && ((*targets)[i] < 0 ? (added.push_back(std::move(*picture)), true)
                                      : ReplaceIfChanged(*set, (*targets)[i], *picture, colours, edit, error));
    if (!taken)
      return ReportError(QString::fromStdString(file.string()), QString::fromStdString(error)), kExitSomeFailed;
  }
  if (!added.empty()) {
    const EditResult result = set->Insert(count, added, colours);
    if (!result.applied) return ReportError("pack", QString::fromStdString(result.error)), kExitSomeFailed;
    for (int frame = count; frame < set->FrameCount(); ++frame) edit.changed.push_back(frame);
    edit.nearest += result.nearestPixels;
  }
  const std::optional<std::vector<std::uint8_t>> saved = set->Save(error);
  if (!saved)
    return ReportError(QString::fromStdString(request.output.string()), QString::fromStdString(error)), kExitSomeFailed;
  if (!FewerFramesAllowed(request.output, set->FrameCount(), overwrite)) return kExitSomeFailed;
  for (const std::string& lost : set->LostOnSave())
    std::fprintf(stderr, "noxatool: %s: %s\n", qPrintable(sourceName), lost.c_str());
  std::error_code notThere;
  WriteOptions options;
  options.readFirst = std::filesystem::equivalent(request.output, source.path, notThere) ? &held : nullptr;
  options.stop = &InterruptFlag();
  options.makeFolder = true;
  const WriteResult result = WriteWhole(request.output.string(), *saved, options);
  if (!result.Written()) return ReportNotWritten("pack", request.output, result);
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
  if (!ReadOptions(line, source, request)) return kExitUsage;
  CatchInterrupts();
  if (PacksAsEdit(line, *inputs, source, request)) {
    return PackEditOfSource(*inputs, *source, request, line.IsSet(kOverwriteRow));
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
  if (!FewerFramesAllowed(request.output, int(packed->frames.size()), line.IsSet(kOverwriteRow))) {
    return kExitSomeFailed;
  }
  if (!WriteOutput(request.output, packed->bytes)) return kExitSomeFailed;
  if (source) std::printf("%s\n", pack::PackedLikeLine(source->named, kept).c_str());
  std::printf("%s\n", pack::PackedLine(request.output.string(), request, *packed).c_str());
  return kExitDone;
}

}  // namespace noxa::tool
