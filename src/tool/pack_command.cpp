// noxatool pack: TBF, TGP and TAF files made from ordinary pictures.

#include <algorithm>
#include <cstdio>

#include "format/picture_packer.h"
#include "tool/commands.h"
#include "encoders/image_output.h"
#include "tool/pack_inputs.h"
#include "tool/picture_input.h"
#include "format/plain_words.h"
#include "format/frame_set.h"
#include "format/kept_bytes.h"
#include "format/open_container.h"

namespace noxa::tool {
namespace {

struct PackRequest {
  ImageFormat container = ImageFormat::None;
  int video = kVideo16;
  Coding coding = Coding::Shortest;
  bool quantize = false;
  QString palettePath;
  std::optional<Palette> sourcePalette;  // the source file's, when it is paletted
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

std::optional<SourceFormat> FormatOf(const std::filesystem::path& source, std::string named,
                                     OpenFailure& failure) {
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

ImageFormat ContainerFor(const std::filesystem::path& output) {
  QString extension = QString::fromStdString(output.extension().string()).toLower();
  if (extension == ".tbf") return ImageFormat::Tbf;
  if (extension == ".tgp") return ImageFormat::Tgp;
  if (extension == ".taf") return ImageFormat::Taf;
  return ImageFormat::None;
}

const char* ContainerName(ImageFormat container) {
  return container == ImageFormat::Tbf ? "TBF" : container == ImageFormat::Tgp ? "TGP" : "TAF";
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

// The palette of a paletted file: given, the source's, or built from the
// pictures; for 16-bit frames an unused one. Reports its own failure.
std::optional<Palette> ChoosePalette(const std::vector<PackerPicture>& pictures, const PackRequest& request) {
  if (request.video == kVideo16) return Palette{};
  if (request.palettePath.isEmpty() && request.sourcePalette) return request.sourcePalette;
  std::string error;
  std::optional<Palette> palette = request.palettePath.isEmpty()
                                       ? BuildPalette(pictures, request.quantize, error)
                                       : ReadPaletteFile(request.palettePath, error);
  if (!palette) ReportError(request.palettePath.isEmpty() ? "pack" : request.palettePath, QString::fromStdString(error));
  return palette;
}

std::vector<EncodedFrame> PackFrames(const std::vector<PackerPicture>& pictures, const PackRequest& request,
                                     const Palette& palette, std::size_t& changed) {
  std::vector<EncodedFrame> frames;
  frames.reserve(pictures.size());
  for (const PackerPicture& picture : pictures) {
    frames.push_back(request.video == kVideo16 ? PackFrame16(picture, request.coding, changed)
                                               : PackFrame8(picture, palette, changed));
  }
  return frames;
}

std::optional<std::vector<std::uint8_t>> WriteContainer(const std::vector<EncodedFrame>& frames,
                                                        const PackRequest& request, const Palette& palette) {
  if (request.container == ImageFormat::Tbf) return WriteTbf(frames.front());
  if (request.container == ImageFormat::Tgp) return WriteTgp(frames);
  return WriteTaf(request.video, frames, palette);
}

// Each wrong argument is named on its own; returns false after reporting it.
bool ReadOptions(const CommandLine& line, const std::optional<SourceFormat>& source, PackRequest& request) {
  QString output;
  if (!line.Read(kOutputRow, output)) return false;
  request.output = output.toStdString();
  request.container = ContainerFor(request.output);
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

std::optional<std::vector<PackerPicture>> ReadPictures(const PackInputs& inputs, const PackRequest& request) {
  std::vector<PackerPicture> pictures;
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
  if (request.container == ImageFormat::Tbf && pictures.size() != 1) {
    ReportError("pack", QString("a TBF holds one picture; %1 were given").arg(pictures.size()));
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

void PrintMade(const PackRequest& request, const std::vector<EncodedFrame>& frames, std::size_t bytes,
               std::size_t changed) {
  const auto coded = std::size_t(std::count_if(frames.begin(), frames.end(), [](const EncodedFrame& f) { return f.pakFlag != 0; }));
  std::printf("%s: %s, VIDEO %d (%s), %zu frame%s (%zu run-length coded, %zu raw), %zu bytes; %zu pixels changed "
              "to the nearest colour\n",
              request.output.c_str(), ContainerName(request.container), request.video,
              ColourWords(request.video), frames.size(),
              frames.size() == 1 ? "" : "s", coded, frames.size() - coded, bytes, changed);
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

  const auto pictures = ReadPictures(*inputs, request);
  if (!pictures) return kExitSomeFailed;
  const std::optional<Palette> colours = ChoosePalette(*pictures, request);
  if (!colours) return kExitSomeFailed;
  std::size_t changed = 0;
  const std::vector<EncodedFrame> frames = PackFrames(*pictures, request, *colours, changed);
  auto bytes = WriteContainer(frames, request, *colours);
  if (!bytes) {
    return ReportError(QString::fromStdString(request.output.string()),
                       "does not fit the format: at most 32767 frames and 32767 pixels a side"),
           kExitSomeFailed;
  }
  std::size_t kept = 0;
  if (source) {
    // What no decoder reads stays as the source has it.
    const OpenedContainer opened = OpenContainer(source->path.string());
    if (opened.Recognised()) kept = KeepUnreadBytes(*bytes, *opened.file, opened.set);
  }
  if (!WriteOutput(request.output, *bytes)) return kExitSomeFailed;
  if (source) {
    std::printf("defaults and %zu unread header bytes from %s\n", kept, source->named.c_str());
  }
  PrintMade(request, frames, bytes->size(), changed);
  return kExitDone;
}

}  // namespace noxa::tool
