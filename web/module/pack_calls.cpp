// The page's pack: numbered pictures, a ZIP of an export's frames with its
// list, or sheets with their JSON, into a TBF, TGP or TAF file, through the
// same packing as noxatool pack, so the file is the one noxatool writes from
// the same pictures. The worker starts a pack (noxa_pack_begin), hands the
// files over one call at a time (noxa_pack_add), each picture decoded as it
// comes while the worker reads the next files, then asks for the file
// (noxa_pack), which lets them go.

#include <emscripten/emscripten.h>

#include <cctype>
#include <cstdlib>
#include <new>
#include <optional>
#include <utility>

#include "format/json_writer.h"
#include "format/kept_bytes.h"
#include "open_files.h"
#include "pack/pack_build.h"
#include "pack/pack_pictures.h"
#include "pack_sources.h"
#include "zip_reader.h"

namespace noxa::web {
namespace {

std::vector<PackSource> sources;

// How far the pack is, in pictures read, to the worker, which passes it on
// (and which takes a pack that says nothing for long as stuck).
EM_JS(void, ReportPackProgress, (int done, int total), {
  if (Module.noxaProgress) Module.noxaProgress(done, total);
});

bool EndsWith(const std::string& text, const std::string& end) {
  if (text.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i]) return false;
  }
  return true;
}

struct PackAsked {
  std::string output;  // its extension names the container; empty: the open file's kind
  int video = 0;       // 16 or 19; 0 for the default
  Coding coding = Coding::Shortest;
  int likeHandle = 0;  // the open file packed like (--like), 0 for none
  std::optional<pack::RgbColour> transparent;
  bool quantize = false;
};

// The request as noxatool reads its options, with the open file's kind,
// VIDEO and palette as the defaults of a pack like it.
std::optional<pack::PackRequest> RequestOf(const PackAsked& asked, const ContainerInfo* like, std::string& error) {
  pack::PackRequest request;
  request.container = pack::ContainerNamed(asked.output);
  if (request.container == ImageFormat::None && like) request.container = like->set.container;
  if (request.container == ImageFormat::None)
    return error = "the file made must end in .tbf, .tgp or .taf", std::nullopt;
  const bool likeTaf = like && like->set.container == ImageFormat::Taf;
  request.video = likeTaf ? (like->set.video == kVideo8 ? kVideo8 : kVideo16) : kVideo16;
  if (asked.video != 0) request.video = asked.video;
  if (request.video != kVideo16 && request.video != kVideo8) return error = "VIDEO is 16 or 19", std::nullopt;
  if (request.video == kVideo8 && request.container != ImageFormat::Taf) {
    return error = "VIDEO 19 is for TAF files only", std::nullopt;
  }
  request.coding = asked.coding;
  request.quantize = asked.quantize;
  if (likeTaf && like->set.video == kVideo8) request.sourcePalette = like->set.palette;
  return request;
}

std::string BaseName(const std::string& name) { return name.substr(name.rfind('/') + 1); }

bool IsTga(const std::string& name) { return EndsWith(name, ".tga"); }

bool IsPicture(const std::string& name) {
  return EndsWith(name, ".png") || EndsWith(name, ".tga") || EndsWith(name, ".webp");
}

// Reads the picture `source` holds as soon as it comes, while the worker
// reads the files after it, and lets its bytes go. What cannot be read is
// kept as its line for the pack to say if it comes to it, so that the pack
// still refuses the first picture in frame order. Short of memory the
// picture is left for the pack to read, as if it had not come early.
void ReadEarly(PackSource& source) {
  if (!IsPicture(source.name)) return;
  try {
    std::string why;
    std::optional<BgrImage> image = pack::ReadPackImage(source.bytes, IsTga(source.name), why);
    source.unreadable = std::move(why);
    source.image = std::move(image);
    source.read = true;
    std::vector<std::uint8_t>().swap(source.bytes);
  } catch (const std::bad_alloc&) {
    source.image.reset();
    source.read = false;
  }
}

// The picture of `source`, read early or read now; when read early and
// `lastUse`, its pixels are handed over rather than copied.
std::optional<BgrImage> TakeImage(PackSource& source, bool lastUse, std::string& why) {
  if (!source.read) return pack::ReadPackImage(source.bytes, IsTga(source.name), why);
  if (!source.image) return why = source.unreadable, std::nullopt;
  if (!lastUse) return source.image;
  return std::exchange(source.image, std::nullopt);
}

// The pictures in frame order; a sheet's picture is read once while its
// frames follow one another.
std::optional<std::vector<PictureToPack>> ReadPictures(const PackOrder& order, const PackAsked& asked,
                                                       std::string& error) {
  // How many frames each picture still gives, so that its last hands its
  // pixels over.
  std::vector<std::size_t> usesLeft(sources.size(), 0);
  for (const PackItem& item : order.pictures) ++usesLeft[std::size_t(item.file - sources.data())];
  std::vector<PictureToPack> pictures;
  pictures.reserve(order.pictures.size());
  const PackSource* sheetFile = nullptr;
  std::optional<BgrImage> sheetReadNow;
  const BgrImage* sheet = nullptr;
  for (const PackItem& item : order.pictures) {
    std::string why;
    std::optional<PictureToPack> picture;
    PackSource& file = sources[std::size_t(item.file - sources.data())];
    const bool lastUse = --usesLeft[std::size_t(item.file - sources.data())] == 0;
    if (!item.onSheet) {
      std::optional<BgrImage> image = TakeImage(file, lastUse, why);
      if (image) picture = pack::FramePicture(std::move(*image), asked.transparent, why);
    } else {
      if (sheetFile != item.file) {
        sheetFile = item.file;
        sheetReadNow = file.read ? std::nullopt : pack::ReadPackImage(file.bytes, IsTga(file.name), why);
        sheet = file.read ? (file.image ? &*file.image : nullptr) : (sheetReadNow ? &*sheetReadNow : nullptr);
        if (file.read && !sheet) why = file.unreadable;
        if (!sheet) why = file.name + ", its sheet: " + why;
      }
      if (sheet) picture = pack::CutSheetPicture(*sheet, *item.onSheet, BaseName(file.name), asked.transparent, why);
      if (!sheet) sheetFile = nullptr;
    }
    if (!picture) return error = (item.map ? item.map : item.file)->name + ": " + why, std::nullopt;
    pictures.push_back(std::move(*picture));
    ReportPackProgress(int(pictures.size()), int(order.pictures.size()));
  }
  return pictures;
}

int Pack(const PackAsked& asked) {
  const OpenFile* likeFile = asked.likeHandle != 0 ? FindFile(asked.likeHandle) : nullptr;
  const ContainerInfo* like = likeFile ? &likeFile->info : nullptr;
  const std::string likeName = likeFile ? likeFile->name : "";
  if (asked.likeHandle != 0 && (!like || like->set.container == ImageFormat::None)) {
    return Failed("the file to pack like is not open");
  }
  std::string error;
  const std::optional<PackOrder> order = OrderPackSources(sources, error);
  if (!order) return Failed(error);
  const std::optional<pack::PackRequest> request = RequestOf(asked, like, error);
  if (!request) return Failed(error);
  const std::string output = asked.output.empty() ? likeName : asked.output;
  const auto pictures = ReadPictures(*order, asked, error);
  if (!pictures) return Failed(error);
  if (const auto refusal = pack::CountRefusal(request->container, pictures->size())) {
    return Failed(refusal->who + ": " + refusal->what);
  }
  pack::PackRefusal refusal;
  std::optional<pack::PackedFile> packed = pack::PackPictures(*pictures, *request, output, refusal);
  if (!packed) return Failed(refusal.who + ": " + refusal.what);
  std::vector<std::string> lines = order->notes;
  if (like) {
    // What no decoder reads stays as the file packed like has it.
    const std::size_t kept = KeepUnreadBytes(packed->bytes, *like->file, like->set);
    lines.push_back(pack::PackedLikeLine(likeName, kept));
  }
  lines.push_back(pack::PackedLine(output, *request, *packed));
  JsonWriter json;
  json.BeginObject().Key("name").String(output).Key("lines").BeginArray();
  for (const std::string& line : lines) json.String(line);
  json.End().End();
  return Done(json.Text(), std::move(packed->bytes));
}

}  // namespace
}  // namespace noxa::web

using namespace noxa;
using namespace noxa::web;

extern "C" {

// Lets go of the files of a pack that stopped part way (the worker short of
// memory for the next file): each pack starts with this.
EMSCRIPTEN_KEEPALIVE int noxa_pack_begin() {
  sources.clear();
  sources.shrink_to_fit();
  return Done("{}");
}

// Takes `size` bytes at `bytes` (memory the worker had the module allocate,
// which this call frees) as the file `name` to pack, a picture read at once
// (see ReadEarly); a ZIP archive (.zip) gives its entries, or is refused
// whole with its line, and then the files given before it are let go too.
EMSCRIPTEN_KEEPALIVE int noxa_pack_add(const char* name, std::uint8_t* bytes, std::size_t size) {
  const std::string fileName = name;
  try {
    std::vector<std::uint8_t> held(bytes, bytes + size);
    std::free(std::exchange(bytes, nullptr));
    if (!EndsWith(fileName, ".zip")) {
      sources.push_back({fileName, std::move(held)});
      ReadEarly(sources.back());
      return Done("{}");
    }
    std::string error;
    std::optional<std::vector<ZipEntry>> entries = ReadZip(held, error);
    if (!entries) {
      sources.clear();
      return Failed(fileName + ": " + error);
    }
    // A ZIP's pictures are read at the pack, which says how far it is.
    for (ZipEntry& entry : *entries) sources.push_back({std::move(entry.name), std::move(entry.bytes)});
    return Done("{}");
  } catch (const std::bad_alloc&) {
    std::free(bytes);
    sources.clear();
    return Failed(fileName + ": " + kMemoryShort);
  }
}

// Packs the files given since the last pack into the file `output` (its
// extension names the kind; "" for the kind of the file packed like),
// VIDEO `video` (16, 19, or 0 for the default), `coding` 0 the shortest, 1
// raw, 2 run-length, like the open file `likeHandle` (0 for none), with
// fully transparent pixels as `transparent` (0xRRGGBB; -1 refuses them),
// `quantize` keeping the 256 commonest colours of a paletted file. The file
// made is the answer's bytes, its text { name, lines }.
EMSCRIPTEN_KEEPALIVE int noxa_pack(const char* output, int video, int coding, int likeHandle, int transparent,
                                   int quantize) {
  PackAsked asked{
      output,     video,        coding == 1 ? Coding::Raw : coding == 2 ? Coding::RunLength : Coding::Shortest,
      likeHandle, std::nullopt, quantize != 0};
  if (transparent >= 0) asked.transparent = pack::RgbColour(transparent);
  int done = 0;
  try {
    done = Pack(asked);
  } catch (const std::bad_alloc&) {
    done = Failed(std::string(output) + ": " + kMemoryShort);
  }
  sources.clear();
  sources.shrink_to_fit();
  return done;
}

}  // extern "C"
