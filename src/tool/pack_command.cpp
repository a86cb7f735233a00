// noxatool pack: TBF, TGP and TAF files made from ordinary pictures.

#include <QCommandLineParser>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "export/picture_packer.h"
#include "tool/command_line.h"
#include "tool/commands.h"
#include "tool/picture_input.h"
#include "viewer/file_stream.h"
#include "viewer/frame_set.h"

namespace noxa::tool {
namespace {

struct PackRequest {
  ImageFormat container = ImageFormat::None;
  int video = kVideo16;
  Coding coding = Coding::Shortest;
  bool quantize = false;
  QString palettePath;
  std::filesystem::path output;
};

ImageFormat ContainerFor(const std::filesystem::path& output) {
  QString extension = QString::fromStdString(output.extension().string()).toLower();
  if (extension == ".tbf") return ImageFormat::Tbf;
  if (extension == ".tgp") return ImageFormat::Tgp;
  if (extension == ".taf") return ImageFormat::Taf;
  return ImageFormat::None;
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

std::vector<std::filesystem::path> PictureFiles(const QStringList& inputs) {
  std::vector<std::filesystem::path> files;
  for (const QString& input : inputs) {
    const std::filesystem::path path = input.toStdString();
    if (std::filesystem::is_directory(path)) {
      const auto inFolder = PicturesInFolder(path);
      files.insert(files.end(), inFolder.begin(), inFolder.end());
    } else {
      files.push_back(path);
    }
  }
  return files;
}

// The palette of a paletted file, given or built from the pictures; for
// 16-bit frames an unused one. Reports its own failure.
std::optional<Palette> ChoosePalette(const std::vector<Picture>& pictures, const PackRequest& request) {
  if (request.video == kVideo16) return Palette{};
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

}  // namespace

int RunPack(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Makes a TBF (one picture), TGP or TAF file from PNG or TGA pictures, the container chosen by OUT's extension. "
      "A folder stands for its pictures in the order of the numbers in their names (as export writes them). "
      "Colours that no 16-bit word or palette entry gives are taken to the nearest; pack says how many pixels "
      "that changed.");
  const QCommandLineOption output({"o", "output"}, "The file to write: .tbf, .tgp or .taf.", "OUT");
  const QCommandLineOption video("video", "TAF only: 16 (5-6-5 words, default) or 19 (paletted).", "VIDEO", "16");
  const QCommandLineOption palette("palette", "VIDEO 19: the palette of a TAF file, or a 768-byte palette file.",
                                   "FILE");
  const QCommandLineOption quantize("quantize", "VIDEO 19: keep the 256 commonest colours of more.");
  const QCommandLineOption raw("raw", "16-bit frames stored raw.");
  const QCommandLineOption rle("rle", "16-bit frames run-length coded (default: whichever is shorter).");
  parser.addOptions({output, video, palette, quantize, raw, rle});
  parser.addPositionalArgument("INPUT", "Pictures (PNG, TGA) or folders of numbered pictures.", "INPUT...");
  if (auto exit = ParseOrExit(parser, "pack", arguments, 1)) return *exit;

  PackRequest request;
  request.output = parser.value(output).toStdString();
  request.container = ContainerFor(request.output);
  request.video = parser.value(video).toInt();
  request.quantize = parser.isSet(quantize);
  request.palettePath = parser.value(palette);
  request.coding = parser.isSet(raw) ? Coding::Raw : parser.isSet(rle) ? Coding::RunLength : Coding::Shortest;
  if (!parser.isSet(output) || request.container == ImageFormat::None) {
    return ReportError("pack", "-o names the file to write, ending in .tbf, .tgp or .taf"), kExitUsage;
  }
  if ((request.video != kVideo16 && request.video != kVideo8) ||
      (request.video == kVideo8 && request.container != ImageFormat::Taf) || (parser.isSet(raw) && parser.isSet(rle))) {
    return ReportError("pack", "--video takes 16 or 19 (19 for TAF only); --raw and --rle exclude each other"),
           kExitUsage;
  }

  std::vector<Picture> pictures;
  for (const auto& file : PictureFiles(parser.positionalArguments())) {
    std::string error;
    auto picture = ReadPicture(file, error);
    if (!picture) return ReportError(QString::fromStdString(file.string()), QString::fromStdString(error)), kExitSomeFailed;
    pictures.push_back(std::move(*picture));
  }
  if (pictures.empty() || (request.container == ImageFormat::Tbf && pictures.size() != 1)) {
    return ReportError("pack", "a TBF takes exactly one picture, a TGP or TAF one or more"), kExitSomeFailed;
  }

  const std::optional<Palette> colours = ChoosePalette(pictures, request);
  if (!colours) return kExitSomeFailed;
  std::size_t changed = 0;
  const std::vector<EncodedFrame> frames = PackFrames(pictures, request, *colours, changed);
  const auto bytes = WriteContainer(frames, request, *colours);
  if (!bytes) {
    return ReportError(QString::fromStdString(request.output.string()),
                       "does not fit the format: at most 32767 frames and 32767 pixels a side"),
           kExitSomeFailed;
  }
  std::ofstream out(request.output, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
  if (!out.flush()) return ReportError(QString::fromStdString(request.output.string()), "cannot be written"), kExitSomeFailed;
  std::printf("%s: %zu frame%s, %zu bytes; %zu pixels changed to the nearest colour\n", request.output.c_str(),
              frames.size(), frames.size() == 1 ? "" : "s", bytes->size(), changed);
  return kExitOk;
}

}  // namespace noxa::tool
