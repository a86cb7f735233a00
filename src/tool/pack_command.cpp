// noxatool pack: TBF, TGP and TAF files made from ordinary pictures.

#include <QCommandLineParser>
#include <algorithm>
#include <cstdio>

#include "format/picture_packer.h"
#include "tool/command_line.h"
#include "tool/commands.h"
#include "encoders/image_output.h"
#include "tool/pack_inputs.h"
#include "tool/picture_input.h"
#include "format/plain_words.h"
#include "tool/transparent_colour.h"
#include "format/file_stream.h"
#include "format/frame_set.h"

namespace noxa::tool {
namespace {

struct PackRequest {
  ImageFormat container = ImageFormat::None;
  int video = kVideo16;
  Coding coding = Coding::Shortest;
  bool quantize = false;
  QString palettePath;
  std::optional<Palette> sourcePalette;  // the list's source file's, when it is paletted
  std::optional<QRgb> transparent;
  std::filesystem::path output;
};

// What the file a list was exported from says about how to pack it again.
struct SourceFormat {
  ImageFormat container = ImageFormat::None;
  int video = kVideo16;
  Palette palette{};
};

std::optional<SourceFormat> ReadSourceFormat(const PackInputs& inputs) {
  if (inputs.resource.empty()) return std::nullopt;
  std::filesystem::path source = inputs.resource;
  if (source.is_relative()) source = inputs.listPath.parent_path() / source;
  auto file = FileStream::Open(source.string());
  if (!file) return std::nullopt;
  const FrameSet set = ReadFrameSet(*file);
  if (set.container == ImageFormat::None) return std::nullopt;
  return SourceFormat{set.container, set.video == kVideo8 ? kVideo8 : kVideo16, set.palette};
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
  auto file = FileStream::Open(path.toStdString());
  if (!file) {
    error = "cannot be opened for reading";
    return std::nullopt;
  }
  if (RecognizeFormat(*file) == ImageFormat::Taf) return ReadFrameSet(*file).palette;
  Palette palette{};
  if (file->Size() != std::int64_t(palette.size())) {
    error = "neither a TAF file nor 768 bytes of palette";
    return std::nullopt;
  }
  file->Seek(0);
  file->Read(palette.data(), palette.size());
  return palette;
}

// The palette of a paletted file: given, the source's, or built from the
// pictures; for 16-bit frames an unused one. Reports its own failure.
std::optional<Palette> ChoosePalette(const std::vector<Picture>& pictures, const PackRequest& request) {
  if (request.video == kVideo16) return Palette{};
  if (request.palettePath.isEmpty() && request.sourcePalette) return request.sourcePalette;
  std::string error;
  std::optional<Palette> palette = request.palettePath.isEmpty()
                                       ? BuildPalette(pictures, request.quantize, error)
                                       : ReadPaletteFile(request.palettePath, error);
  if (!palette) ReportError(request.palettePath.isEmpty() ? "pack" : request.palettePath, QString::fromStdString(error));
  return palette;
}

std::vector<EncodedFrame> PackFrames(const std::vector<Picture>& pictures, const PackRequest& request,
                                     const Palette& palette, std::size_t& changed) {
  std::vector<EncodedFrame> frames;
  for (const Picture& picture : pictures) {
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

struct Options {
  QCommandLineOption output{{"o", "output"}, "The file to write: .tbf, .tgp or .taf (another name takes the "
                                             "container of the list's source file).", "OUT"};
  QCommandLineOption video{"video", "TAF only: 16 (5-6-5 words) or 19 (paletted); default: the list's source "
                                    "file's, else 16.", "VIDEO"};
  QCommandLineOption palette{"palette", "VIDEO 19: the palette of a TAF file, or a 768-byte palette file "
                                        "(default: the list's source file's, else made from the pictures).", "FILE"};
  QCommandLineOption quantize{"quantize", "VIDEO 19: keep the 256 commonest colours of more."};
  QCommandLineOption raw{"raw", "16-bit frames stored raw."};
  QCommandLineOption rle{"rle", "16-bit frames run-length coded (default: whichever is shorter)."};
  QCommandLineOption transparent = TransparentOption(
      "The colour fully transparent pixels become (#ff00ff, 255,0,255 or a name such as magenta); without it a "
      "picture with such pixels is refused.");
};

// Each wrong argument is named on its own; returns false after reporting it.
bool ReadOptions(const QCommandLineParser& parser, const Options& o, const std::optional<SourceFormat>& source,
                 PackRequest& request) {
  const auto refuse = [](const char* what) { return ReportError("pack", what), false; };
  if (!parser.isSet(o.output)) return refuse("-o OUT is required");
  request.output = parser.value(o.output).toStdString();
  request.container = ContainerFor(request.output);
  if (request.container == ImageFormat::None && source) request.container = source->container;
  if (request.container == ImageFormat::None) return refuse("-o OUT must end in .tbf, .tgp or .taf");
  const bool sourceIsTaf = source && source->container == ImageFormat::Taf;
  request.video = parser.isSet(o.video) ? parser.value(o.video).toInt() : sourceIsTaf ? source->video : kVideo16;
  if (request.video != kVideo16 && request.video != kVideo8) return refuse("--video takes 16 or 19");
  if (request.video == kVideo8 && request.container != ImageFormat::Taf) return refuse("--video 19 is for TAF files only");
  if (parser.isSet(o.raw) && parser.isSet(o.rle)) return refuse("--raw and --rle exclude each other");
  request.coding = parser.isSet(o.raw) ? Coding::Raw : parser.isSet(o.rle) ? Coding::RunLength : Coding::Shortest;
  request.quantize = parser.isSet(o.quantize);
  request.palettePath = parser.value(o.palette);
  if (sourceIsTaf && source->video == kVideo8) request.sourcePalette = source->palette;
  return ReadTransparentOption(parser, o.transparent, "pack", request.transparent);
}

std::optional<std::vector<Picture>> ReadPictures(const PackInputs& inputs, const PackRequest& request) {
  std::vector<Picture> pictures;
  for (const auto& file : inputs.pictures) {
    std::string error;
    auto picture = ReadPicture(file, request.transparent, error);
    if (!picture) return ReportError(QString::fromStdString(file.string()), QString::fromStdString(error)), std::nullopt;
    pictures.push_back(std::move(*picture));
  }
  if (request.container == ImageFormat::Tbf && pictures.size() != 1) {
    ReportError("pack", QString("a TBF holds one picture; %1 were given").arg(pictures.size()));
    return std::nullopt;
  }
  return pictures;
}

bool WriteOutput(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::error_code ignored;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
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

int RunPack(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Makes a TBF (one picture), TGP or TAF file from PNG or TGA pictures, the container chosen by OUT's "
      "extension. A folder holding a list.txt (or the frame folder beside one) is packed as the list says: its "
      "names give the frames and their order, and the file it was exported from, when it is still there, gives "
      "the container, VIDEO and palette, so export then pack gives back the same kind of file. Any other folder "
      "stands for its pictures in the order of the numbers in their names; two pictures with one number are "
      "refused. Colours that no 16-bit word or palette entry gives are taken to the nearest; pack says how many "
      "pixels that changed.");
  const Options o;
  parser.addOptions({o.output, o.video, o.palette, o.quantize, o.raw, o.rle, o.transparent});
  parser.addPositionalArgument("INPUT", "Pictures (PNG, TGA), list files, or folders.", "INPUT...");
  if (auto exit = ParseOrExit(parser, "pack", arguments, 1)) return *exit;

  PackInputError inputError;
  const std::optional<PackInputs> inputs = ResolvePackInputs(parser.positionalArguments(), inputError);
  if (!inputs) {
    ReportError(QString::fromStdString(inputError.file), QString::fromStdString(inputError.what));
    return kExitSomeFailed;
  }
  for (const std::string& note : inputs->notes) std::fprintf(stderr, "noxatool: %s\n", note.c_str());
  const std::optional<SourceFormat> source = ReadSourceFormat(*inputs);
  PackRequest request;
  if (!ReadOptions(parser, o, source, request)) return kExitUsage;

  const auto pictures = ReadPictures(*inputs, request);
  if (!pictures) return kExitSomeFailed;
  const std::optional<Palette> colours = ChoosePalette(*pictures, request);
  if (!colours) return kExitSomeFailed;
  std::size_t changed = 0;
  const std::vector<EncodedFrame> frames = PackFrames(*pictures, request, *colours, changed);
  const auto bytes = WriteContainer(frames, request, *colours);
  if (!bytes) {
    return ReportError(QString::fromStdString(request.output.string()),
                       "does not fit the format: at most 32767 frames and 32767 pixels a side"),
           kExitSomeFailed;
  }
  if (!WriteOutput(request.output, *bytes)) return kExitSomeFailed;
  if (source) std::printf("defaults from %s, the source named in %s\n", inputs->resource.c_str(), inputs->listPath.c_str());
  PrintMade(request, frames, bytes->size(), changed);
  return kExitOk;
}

}  // namespace noxa::tool
