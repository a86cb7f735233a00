// The page's pack: numbered pictures, a ZIP of an export's frames with its
// list, or sheets with their JSON, into a TBF, TGP or TAF file, through the
// same packing as noxatool pack, so the file is the one noxatool writes from
// the same pictures. The worker starts a pack (noxa_pack_begin), hands the
// files over one call at a time (noxa_pack_add), each picture decoded as it
// comes while the worker reads the next files, then asks for the file
// (noxa_pack), which lets them go.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "format/reading/kept_bytes.h"
#include "format/words/json_writer.h"
#include "open_files.h"
#include "pack/pack_build.h"
#include "pack/pack_pictures.h"
#include "pack_sources.h"
#include "read_pictures.h"
#include "zip_reader.h"

namespace noxa::web {
namespace {

std::vector<PackSource> sources;

// How far the pack is, in pictures read, to the worker, which passes it on
// (and which takes a pack that says nothing for long as stuck).
EM_JS(void, ReportPackProgress, (int done, int total), {
  if (Module.noxaProgress) Module.noxaProgress(done, total);
});

// What pack says of noxatool's options, in the Pack panel's words for the
// same choices: its lines and refusals name the panel's fields.
constexpr std::pair<std::string_view, std::string_view> kPanelWords[] = {
    {"--transparent COLOR says which colour they become", "Transparent pixels as says which colour they become"},
    {"--quantize keeps the commonest", "Fewer colours when needed keeps the commonest"},
};

std::string InPanelWords(std::string line) {
  for (const auto& [option, field] : kPanelWords) {
    if (const std::size_t at = line.find(option); at != std::string::npos) line.replace(at, option.size(), field);
  }
  return line;
}

// A refusal of the pack, said as the panel says it.
int Refuse(const std::string& line) { return Failed(InPanelWords(line)); }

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

// What noxa_pack_begin and noxa_pack are asked, as they take it.
PackAsked AskedOf(const char* output, int video, int coding, int likeHandle, int transparent, int quantize) {
  PackAsked asked{
      output,     video,        coding == 1 ? Coding::Raw : coding == 2 ? Coding::RunLength : Coding::Shortest,
      likeHandle, std::nullopt, quantize != 0};
  if (transparent >= 0) asked.transparent = pack::RgbColour(transparent);
  return asked;
}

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

// How the pictures are coded as they come, when a pack of numbered
// pictures alone makes 16-bit frames: each picture is then one frame, and
// coding it needs nothing of the others (see noxa_pack_begin).
struct EarlyCoding {
  Coding coding = Coding::Shortest;
  std::optional<pack::RgbColour> transparent;
};
std::optional<EarlyCoding> early;

// The picture in `bytes` read as soon as its file comes, while the worker
// reads the files after it, and with `coding` coded into its frame too.
// What cannot be read or packed is kept as its line for the pack to say if
// it comes to it, so that the pack still refuses the first picture in frame
// order. Throws std::bad_alloc when memory is short.
ReadPicture ReadNow(const std::string& name, std::span<const std::uint8_t> bytes,
                    const std::optional<EarlyCoding>& coding) {
  ReadPicture read{name, std::nullopt, std::nullopt, 0, {}};
  std::optional<BgrImage> image = pack::ReadPackImage(bytes, IsTga(name), read.unreadable);
  if (!image || !coding) {
    read.image = std::move(image);
    return read;
  }
  const std::optional<PictureToPack> picture =
      pack::FramePicture(std::move(*image), coding->transparent, read.unreadable);
  if (picture) read.frame = PackFrame16(picture->colours, coding->coding, read.nearest);
  return read;
}

void TakeRead(PackSource& source, ReadPicture read) {
  source.image = std::move(read.image);
  source.frame = std::move(read.frame);
  source.nearest = read.nearest;
  source.unreadable = std::move(read.unreadable);
  source.read = true;
}

// `source` with its picture read early and its bytes let go; short of
// memory it is left for the pack to read, as if it had not come early.
void ReadEarly(PackSource& source) {
  if (!IsPicture(source.name)) return;
  try {
    TakeRead(source, ReadNow(source.name, source.bytes, early));
    std::vector<std::uint8_t>().swap(source.bytes);
  } catch (const std::bad_alloc&) {
    source.image.reset();
    source.frame.reset();
    source.read = false;
  }
}

// The frames of the pictures in frame order, each coded as it came (or now,
// if it came unread), or the line refusing the first that cannot be, as
// ReadPictures refuses it. A picture may give more than one frame.
std::optional<std::vector<EncodedFrame>> CodedFrames(const PackOrder& order, std::size_t& nearest, std::string& error) {
  std::vector<EncodedFrame> frames;
  frames.reserve(order.pictures.size());
  for (const PackItem& item : order.pictures) {
    PackSource& file = sources[std::size_t(item.file - sources.data())];
    if (item.onSheet || (file.read && !file.frame && file.image)) {
      return error = file.name + ": not coded as it came", std::nullopt;
    }
    if (!file.read) TakeRead(file, ReadNow(file.name, file.bytes, early));
    if (!file.frame) return error = file.name + ": " + file.unreadable, std::nullopt;
    frames.push_back(*file.frame);
    nearest += file.nearest;
    ReportPackProgress(int(frames.size()), int(order.pictures.size()));
  }
  return frames;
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
    return Refuse("the file to pack like is not open");
  }
  std::string error;
  const std::optional<PackOrder> order = OrderPackSources(sources, error);
  if (!order) return Refuse(error);
  const std::optional<pack::PackRequest> request = RequestOf(asked, like, error);
  if (!request) return Refuse(error);
  const std::string output = asked.output.empty() ? likeName : asked.output;
  pack::PackRefusal refusal;
  std::optional<pack::PackedFile> packed;
  if (early) {
    if (request->video != kVideo16) return Refuse("the pack was begun for 16-bit frames");
    std::size_t nearest = 0;
    std::optional<std::vector<EncodedFrame>> frames = CodedFrames(*order, nearest, error);
    if (!frames) return Refuse(error);
    if (const auto refused = pack::CountRefusal(request->container, frames->size())) {
      return Refuse(refused->who + ": " + refused->what);
    }
    packed = pack::PackCodedFrames(std::move(*frames), nearest, Palette{}, *request, output, refusal);
  } else {
    const auto pictures = ReadPictures(*order, asked, error);
    if (!pictures) return Refuse(error);
    if (const auto refused = pack::CountRefusal(request->container, pictures->size())) {
      return Refuse(refused->who + ": " + refused->what);
    }
    packed = pack::PackPictures(*pictures, *request, output, refusal);
  }
  if (!packed) return Refuse(refusal.who + ": " + refusal.what);
  std::vector<std::string> lines = order->notes;
  if (like) {
    // What no decoder reads stays as the file packed like has it.
    const std::size_t kept = KeepUnreadBytes(packed->bytes, *like->file, like->set);
    lines.push_back(pack::PackedLikeLine(likeName, kept));
  }
  lines.push_back(pack::PackedLine(output, *request, *packed));
  JsonWriter json;
  json.BeginObject().Key("name").String(output).Key("lines").BeginArray();
  for (const std::string& line : lines) json.String(InPanelWords(line));
  json.End().End();
  return Done(json.Text(), std::move(packed->bytes));
}

}  // namespace
}  // namespace noxa::web

using namespace noxa;
using namespace noxa::web;

extern "C" {

// Each pack starts with this, with what noxa_pack is then asked (see
// there); it lets go of the files of a pack that stopped part way (the
// worker short of memory for the next file). `numbered` says that the files
// are numbered pictures alone (no list.txt, no sheet's .json, no ZIP): when
// they are packed into 16-bit frames, each is coded as it comes. Answers
// { codeEarly: true } then, for the pictures a helper reads to be coded too.
EMSCRIPTEN_KEEPALIVE int noxa_pack_begin(int numbered, const char* output, int video, int coding, int likeHandle,
                                         int transparent, int quantize) {
  sources.clear();
  sources.shrink_to_fit();
  early.reset();
  const PackAsked asked = AskedOf(output, video, coding, likeHandle, transparent, quantize);
  const OpenFile* likeFile = likeHandle != 0 ? FindFile(likeHandle) : nullptr;
  std::string error;
  const auto request = RequestOf(asked, likeFile ? &likeFile->info : nullptr, error);
  if (numbered && request && request->video == kVideo16) early = EarlyCoding{asked.coding, asked.transparent};
  JsonWriter json;
  json.BeginObject().Key("codeEarly").Bool(early.has_value()).End();
  return Done(json.Text());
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

// Takes pictures a helper worker read (the bytes of PicturesAsBytes, at
// `bytes`, which stay the caller's) as the next files to pack, in their order.
EMSCRIPTEN_KEEPALIVE int noxa_pack_add_read(const std::uint8_t* bytes, std::size_t size) {
  try {
    std::optional<std::vector<ReadPicture>> pictures = PicturesFromBytes({bytes, size});
    if (!pictures) {
      sources.clear();
      return Failed("the pictures read for the pack came damaged");
    }
    for (ReadPicture& picture : *pictures) {
      if (picture.frame && !early) {
        sources.clear();
        return Failed("the pictures read for the pack came coded, unasked");
      }
      sources.push_back({std::move(picture.name), {}});
      TakeRead(sources.back(), std::move(picture));
    }
    return Done("{}");
  } catch (const std::bad_alloc&) {
    sources.clear();
    return Failed(kMemoryShort);
  }
}

// In a helper worker: the `count` pictures at `bytes` (one after another,
// their sizes 32-bit numbers at `sizes`, their names one a line) read as
// the pack reads them, answered as PicturesAsBytes writes them; with
// `codeEarly`, coded into 16-bit frames as `coding` and `transparent` (see
// noxa_pack) ask.
EMSCRIPTEN_KEEPALIVE int noxa_read_pictures(const std::uint8_t* bytes, const std::uint32_t* sizes, int count,
                                            const char* names, int codeEarly, int coding, int transparent) {
  std::optional<EarlyCoding> codingAsked;
  if (codeEarly) {
    const PackAsked asked = AskedOf("", 0, coding, 0, transparent, 0);
    codingAsked = EarlyCoding{asked.coding, asked.transparent};
  }
  try {
    std::vector<ReadPicture> pictures;
    std::string_view left = names;
    for (int i = 0; i < count; ++i) {
      const std::size_t end = std::min(left.find('\n'), left.size());
      pictures.push_back(ReadNow(std::string(left.substr(0, end)), {bytes, sizes[i]}, codingAsked));
      left.remove_prefix(std::min(end + 1, left.size()));
      bytes += sizes[i];
    }
    return Done("{}", PicturesAsBytes(pictures));
  } catch (const std::bad_alloc&) {
    return Failed(kMemoryShort);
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
  const PackAsked asked = AskedOf(output, video, coding, likeHandle, transparent, quantize);
  int done = 0;
  try {
    done = Pack(asked);
  } catch (const std::bad_alloc&) {
    done = Failed(std::string(output) + ": " + kMemoryShort);
  }
  sources.clear();
  sources.shrink_to_fit();
  early.reset();
  return done;
}

}  // extern "C"
