// The calls the page's worker makes into the module. Each returns 1 when it
// did what was asked, 0 otherwise; its answer is then read with noxa_text()
// (a JSON object, or on failure the plain-words line saying why) and
// noxa_bytes() / noxa_bytes_size() (the pixels or file made), which stay
// until the next call.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "choice_words.h"
#include "export_choices.h"
#include "format/decoding/frame_decode.h"
#include "format/decoding/key_colour.h"
#include "format/palettes/palette_file.h"
#include "format/pixels/pixel_buffer.h"
#include "format/words/container_info.h"
#include "format/words/container_json.h"
#include "format/words/json_writer.h"
#include "format/words/problem_text.h"
#include "frame_files.h"
#include "image_files/animation.h"
#include "open_files.h"
#include "sheet_downloads.h"
#include "tool_options/animation_plan.h"
#include "tool_options/colour_words.h"
#include "tool_options/option_rows_json.h"
#include "zip_file.h"

namespace noxa::web {
namespace {

std::map<int, std::unique_ptr<OpenFile>> files;
int lastHandle = 0;

// A frame's pixels stay in the picture they were decoded into: at the
// largest frame, a copy would take another 512 MiB of the module's memory.
struct Answer {
  std::string text;
  std::vector<std::uint8_t> bytes;
  Picture picture;

  const std::uint8_t* Data() const { return picture.bytes.empty() ? bytes.data() : picture.bytes.data(); }
  std::size_t Size() const { return picture.bytes.empty() ? bytes.size() : picture.bytes.size(); }
} answer;

OpenFile* Find(int handle) { return FindFile(handle); }

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

}  // namespace

int Done(std::string text, std::vector<std::uint8_t> bytes) {
  answer = {std::move(text), std::move(bytes), {}};
  return 1;
}

int Failed(std::string line) {
  answer = {std::move(line), {}, {}};
  return 0;
}

OpenFile* FindFile(int handle) {
  const auto found = files.find(handle);
  return found == files.end() ? nullptr : found->second.get();
}

// The file's model as the page holds it at once: a few numbers, the file's
// information without its frame rows (each is asked for apart, with
// noxa_frame_info, and the whole with noxa_info), and the problems. Written
// for the page, not for noxatool, so in JSON's plain layout.
std::string ModelJson(int handle, const OpenFile& file) {
  const ContainerInfo& info = file.info;
  JsonWriter json;
  json.BeginObject();
  json.Key("file").Number(handle);
  json.Key("container").String(FormatName(info.set.container));
  json.Key("frameCount").Number(std::int64_t(info.frames.size()));
  json.Key("storedFrameCount").Number(info.set.numFrames);
  json.Key("video").Number(info.set.video);
  json.Key("paletted").Bool(info.set.video == kVideo8);
  json.Key("problems").String(Joined(ProblemLines(info)));
  json.Key("keyColour");
  if (const std::optional<TrueColour> key = TransparentOf(info.set, kKeyColour)) {
    json.BeginArray().Number(key->red).Number(key->green).Number(key->blue).End();
  } else {
    json.BeginArray().End();
  }
  json.Key("about");
  WriteContainerJson(json, info, FrameRows::Left);
  // Where the changes stand: what undo and redo would do, and whether a
  // save would write other bytes than the file's.
  json.Key("edit").BeginObject();
  const EditedFrameSet* edit = file.edit ? &*file.edit : nullptr;
  json.Key("changed").Bool(edit && edit->Changed());
  // Whether the set stands as it was last saved (or read).
  json.Key("saved").Bool(!edit || edit->AtSavedPoint());
  json.Key("undo").String(edit && edit->CanUndo() ? edit->UndoName() : "");
  json.Key("redo").String(edit && edit->CanRedo() ? edit->RedoName() : "");
  json.Key("tryingPalette").Bool(file.ownPalette.has_value());
  json.Key("lostOnSave").BeginArray();
  if (edit) {
    for (const std::string& line : edit->LostOnSave()) json.String(line);
  }
  json.End();
  json.End();
  json.End();
  return json.Text();
}

// Each frame's stored width and height, as 32-bit pairs in the module's
// byte order (the page reads them as an Int32Array), then a paletted set's
// 256 true colours as RGB.
std::vector<std::uint8_t> TableBytes(const ContainerInfo& info) {
  std::vector<std::int32_t> sizes;
  sizes.reserve(2 * info.frames.size());
  for (const FrameInfo& frame : info.frames) sizes.insert(sizes.end(), {frame.entry.width, frame.entry.height});
  const auto* first = reinterpret_cast<const std::uint8_t*>(sizes.data());
  std::vector<std::uint8_t> bytes(first, first + sizes.size() * sizeof(std::int32_t));
  if (info.set.video != kVideo8) return bytes;
  for (int entry = 0; entry < 256; ++entry) {
    const TrueColour c = PaletteEntryToTrueColour(info.set.palette, std::uint8_t(entry));
    bytes.insert(bytes.end(), {c.red, c.green, c.blue});
  }
  return bytes;
}

int ModelAnswer(int handle, const OpenFile& file) { return Done(ModelJson(handle, file), TableBytes(file.info)); }

namespace {

// The frame's row, or the line that says why there is none.
const FrameEntry* FrameRow(const OpenFile& file, int index, std::string& error) {
  const int count = int(file.info.frames.size());
  if (index >= 0 && index < count) return &file.info.frames[std::size_t(index)].entry;
  error = file.name + ": there is no frame " + std::to_string(index) + " (the file has " + std::to_string(count) +
          (count == 1 ? " frame)" : " frames)");
  return nullptr;
}

// Tags as the worker sends them: a line NAME=FROM-TO each, as noxatool's
// --tag takes them (ReadSheetTags reads them).
std::vector<std::string> TagsFrom(const std::string& lines) {
  std::vector<std::string> tags;
  std::size_t at = 0;
  while (at < lines.size()) {
    std::size_t end = lines.find('\n', at);
    if (end == std::string::npos) end = lines.size();
    if (end > at) tags.push_back(lines.substr(at, end - at));
    at = end + 1;
  }
  return tags;
}

// Runs `body` on the open file `handle`. Memory running short anywhere in
// it (the module's memory has a fixed ceiling) fails the call with a line,
// and the module goes on.
template <typename Body>
int WithFile(int handle, Body body) {
  OpenFile* file = Find(handle);
  if (!file) return Failed("that file is not open");
  try {
    return body(*file);
  } catch (const std::bad_alloc&) {
    return Failed(file->name + ": " + kMemoryShort);
  }
}

// `lines` as the array `key` of the object `json` is writing.
void WriteLines(JsonWriter& json, const char* key, const std::vector<std::string>& lines) {
  json.Key(key).BeginArray();
  for (const std::string& line : lines) json.String(line);
  json.End();
}

// A sheet's files in one ZIP, at its top, named for the file's stem and
// kind and the sheet's picture ("ball.tgp" gives ball-tgp-sheet-png.zip), so
// that no two exports of one folder share a name.
NamedFile ZippedSheet(const std::string& name, bool webp, const std::vector<NamedFile>& files, std::uint32_t dosTime) {
  const std::filesystem::path path(name);
  const std::string kind = path.extension().string();
  const std::string stem = path.stem().string() + (kind.size() > 1 ? "-" + kind.substr(1) : "");
  ZipFile zip(dosTime);
  for (const NamedFile& file : files) zip.Add(file.name, file.bytes);
  return {stem + "-sheet-" + (webp ? "webp" : "png") + ".zip", zip.Finish()};
}

// Progress of a long export, to the worker, which passes it on.
EM_JS(void, ReportProgress, (int done, int total), {
  if (Module.noxaProgress) Module.noxaProgress(done, total);
});

// Progress as an export reports it: how far it is, and, while one large
// picture is encoded, the same once more now and then, since the client
// ends an export that stays silent.
struct Progress {
  int done = 0, total = 0;

  std::function<void(int, int)> Step() {
    return [this](int d, int t) { ReportProgress(done = d, total = t); };
  }
  std::function<void()> StillWorking() {
    return [this] { ReportProgress(done, total); };
  }
};

}  // namespace
}  // namespace noxa::web

using namespace noxa;
using namespace noxa::web;

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* noxa_text() { return answer.text.c_str(); }
EMSCRIPTEN_KEEPALIVE const std::uint8_t* noxa_bytes() { return answer.Data(); }
EMSCRIPTEN_KEEPALIVE std::size_t noxa_bytes_size() { return answer.Size(); }
// Lets the answer's memory go once the worker has copied it out.
EMSCRIPTEN_KEEPALIVE void noxa_forget_answer() { answer = {}; }

// noxatool's option rows (OptionRowsJson), which the page builds and checks
// its export fields from.
EMSCRIPTEN_KEEPALIVE int noxa_option_rows() { return Done(tool::OptionRowsJson()); }

// The colour a transparent colour field names, read as noxatool reads
// --transparent: { "rgb": [r, g, b] }; 0, with the field's line, for words
// that name no colour.
EMSCRIPTEN_KEEPALIVE int noxa_colour(const char* text) {
  const std::optional<tool::ColourWords> colour = tool::ReadColourWords(text);
  if (!colour) return Failed(tool::WrongValueText(tool::kTransparentRow, tool::Naming::Field));
  JsonWriter json;
  json.BeginObject().Key("rgb").BeginArray().Number(colour->red).Number(colour->green).Number(colour->blue).End().End();
  return Done(json.Text());
}

// Takes `size` bytes at `bytes` (memory the worker had the module allocate,
// which this call frees) as the file `name`.
EMSCRIPTEN_KEEPALIVE int noxa_open(const char* name, std::uint8_t* bytes, std::size_t size) {
  const std::string fileName = name;
  try {
    auto held = std::make_shared<const std::vector<std::uint8_t>>(bytes, bytes + size);
    std::free(std::exchange(bytes, nullptr));
    auto file = std::make_unique<OpenFile>();
    file->name = fileName;
    file->opened = file->shown = held;
    file->info = ContainerInfoOf(fileName, OpenContainer(FileStream::FromView(held, *held)));
    const ContainerInfo& info = file->info;
    if (info.set.container == ImageFormat::None) {
      return Failed(fileName + ": " + (info.problems.empty() ? "cannot be read" : info.problems.front()));
    }
    const int handle = ++lastHandle;
    std::string model = ModelJson(handle, *file);
    std::vector<std::uint8_t> table = TableBytes(info);
    files[handle] = std::move(file);
    return Done(std::move(model), std::move(table));
  } catch (const std::bad_alloc&) {
    std::free(bytes);
    return Failed(fileName + ": " + kMemoryShort);
  }
}

// `noxatool info --json`'s object for the file.
EMSCRIPTEN_KEEPALIVE int noxa_info(int handle) {
  return WithFile(handle, [&](OpenFile& file) {
    JsonWriter json;
    WriteContainerJson(json, file.info);
    return Done(json.Text());
  });
}

// Frame `index`'s object in the file's `noxatool info --json`.
EMSCRIPTEN_KEEPALIVE int noxa_frame_info(int handle, int index) {
  return WithFile(handle, [&](OpenFile& file) {
    std::string error;
    if (!FrameRow(file, index, error)) return Failed(error);
    JsonWriter json;
    WriteFrameJson(json, file.info, index);
    return Done(json.Text());
  });
}

EMSCRIPTEN_KEEPALIVE int noxa_close(int handle) {
  files.erase(handle);
  return Done("{}");
}

// Frame `index` in RGBA, alpha 0 at the key's pixels when `keyClear`.
EMSCRIPTEN_KEEPALIVE int noxa_frame(int handle, int index, int keyClear) {
  return WithFile(handle, [&](OpenFile& file) {
    std::string error;
    const FrameEntry* row = FrameRow(file, index, error);
    if (!row) return Failed(error);
    const std::string which = file.name + ": frame " + std::to_string(index);
    if (!FrameSizeAllowed(row->width, row->height)) {
      return Failed(which + " is " + std::to_string(row->width) + " x " + std::to_string(row->height) +
                    " pixels, which cannot be shown (the largest frame is 2^27 pixels, and no side may be negative)");
    }
    const FrameSet& set = file.info.set;
    const std::optional<std::uint32_t> key = keyClear ? std::optional(DefaultKey(set.video)) : std::nullopt;
    DecodedPicture decoded = DecodePicture(*file.info.file, set, *row, PixelFormat::Rgba32, {.clearKey = key});
    if (!decoded) return Failed(which + ": not enough memory to show it");
    Picture& picture = decoded.picture;
    const bool empty = picture.Empty();
    JsonWriter json;
    json.BeginObject();
    json.Key("index").Number(index);
    json.Key("width").Number(empty ? 0 : picture.width);
    json.Key("height").Number(empty ? 0 : picture.height);
    json.Key("problems").String(Joined(file.info.frames[std::size_t(index)].problems));
    json.End();
    Done(json.Text());
    answer.picture = std::move(picture);
    return 1;
  });
}

EMSCRIPTEN_KEEPALIVE int noxa_frame_png(int handle, int index, int transparent) {
  return WithFile(handle, [&](OpenFile& file) {
    std::string error;
    if (!FrameRow(file, index, error)) return Failed(error);
    Progress progress{0, 1};
    MadeFile png = FramePng(file.info, index, TransparentOf(file.info.set, transparent), progress.StillWorking());
    if (!png.error.empty()) return Failed(file.name + ": " + png.error);
    return Done("{}", std::move(png.bytes));
  });
}

// `noxatool export FILE --format png|tga` in one ZIP, with --frames `frames`
// ("" for all), --name-width (0 for the viewer's names) and --transparent
// (see TransparentOf).
EMSCRIPTEN_KEEPALIVE int noxa_frames_zip(int handle, int tga, const char* frames, int nameWidth, int transparent,
                                         std::uint32_t dosTime) {
  return WithFile(handle, [&](OpenFile& file) {
    if (nameWidth != 0 && !InRange(nameWidth, tool::kNameWidthRow)) {
      return Failed(file.name + ": " + tool::WrongValueText(tool::kNameWidthRow, tool::Naming::Field));
    }
    if (tga && transparent != kNoColour) {
      return Failed(file.name + ": the transparent colour needs PNG: TGA files hold no alpha");
    }
    PickedFrames picked = PickFrames(frames, int(file.info.frames.size()));
    if (!picked.error.empty()) return Failed(file.name + ": " + picked.error);
    Progress progress;
    const FramesRequest request{.name = file.name,
                                .tga = tga != 0,
                                .frames = picked.frames,
                                .nameWidth = nameWidth,
                                .transparent = TransparentOf(file.info.set, transparent),
                                .dosTime = dosTime};
    ZippedFrames made = FramesZip(file.info, request, progress.Step(), progress.StillWorking());
    if (!made.zip.error.empty()) return Failed(file.name + ": " + made.zip.error);
    // In the order noxatool says them: the damage, the frames it lacks,
    // then each frame left out.
    std::vector<std::string> warnings;
    if (std::string damaged = DamagedWarning(file.info, ""); !damaged.empty()) warnings.push_back(damaged);
    warnings.insert(warnings.end(), picked.warnings.begin(), picked.warnings.end());
    warnings.insert(warnings.end(), made.skipped.begin(), made.skipped.end());
    JsonWriter json;
    json.BeginObject();
    WriteLines(json, "warnings", warnings);
    json.End();
    return Done(json.Text(), std::move(made.zip.bytes));
  });
}

// `noxatool export FILE --palette <stem>.gpl|.act|.pal`: the palette of a
// VIDEO 19 set alone.
EMSCRIPTEN_KEEPALIVE int noxa_palette_file(int handle, const char* extension) {
  return WithFile(handle, [&](OpenFile& file) {
    const std::optional<PaletteFileKind> kind = PaletteFileKindOf(extension);
    if (!kind) return Failed(file.name + ": a palette file is .gpl, .act or .pal");
    if (file.info.set.video != kVideo8) {
      return Failed(file.name + ": has no palette: its VIDEO is " + std::to_string(file.info.set.video) + ", not 19");
    }
    const std::string stem = std::filesystem::path(file.name).stem().string();
    const std::string bytes = PaletteFileBytes(file.info.set.palette, *kind, stem);
    return Done("{}", {bytes.begin(), bytes.end()});
  });
}

// `noxatool sheet` with the choices as its options; `zipped` makes the files
// one ZIP when there are several (the page hands over one download).
EMSCRIPTEN_KEEPALIVE int noxa_sheet(int handle, const char* layout, int webp, int fps, const char* tags, int maxSize,
                                    int nameWidth, int transparent, const char* frames, int columns, int padding,
                                    int zipped, std::uint32_t dosTime) {
  return WithFile(handle, [&](OpenFile& file) {
    const std::optional<SheetMapLayout> mapLayout = SheetMapLayoutNamed(layout);
    if (!mapLayout) return Failed(file.name + ": the map's layout is noxa, hash, array or aseprite");
    PickedFrames picked = PickFrames(frames, int(file.info.frames.size()));
    if (!picked.error.empty()) return Failed(file.name + ": " + picked.error);
    const SheetRequest request{.name = file.name,
                               .layout = *mapLayout,
                               .webp = webp != 0,
                               .fps = fps,
                               .tags = TagsFrom(tags),
                               .maxSize = maxSize,
                               .columns = columns,
                               .padding = padding,
                               .frames = picked.frames,
                               .nameWidth = nameWidth,
                               .transparent = TransparentOf(file.info.set, transparent)};
    Progress progress;
    SheetFiles made = MakeSheetFiles(file.info, request, progress.Step(), progress.StillWorking());
    if (!made.error.empty()) return Failed(file.name + ": " + made.error);
    // In the order noxatool says them: the frames it lacks, the sheet's
    // size, each empty frame, then the damage.
    std::vector<std::string> warnings = std::move(picked.warnings);
    if (!made.warning.empty()) warnings.push_back("warning: " + made.warning);
    for (const std::string& line : made.emptyFrames) warnings.push_back("warning: " + line);
    if (std::string damaged = DamagedWarning(file.info, "the sheet shows what could be read"); !damaged.empty()) {
      warnings.push_back(damaged);
    }
    if (zipped && made.files.size() > 1) made.files = {ZippedSheet(file.name, webp != 0, made.files, dosTime)};
    // The files one after the other in the bytes; their names and sizes in the text.
    JsonWriter json;
    json.BeginObject().Key("files").BeginArray();
    std::vector<std::uint8_t> bytes;
    for (const NamedFile& made_file : made.files) {
      json.BeginObject()
          .Key("name")
          .String(made_file.name)
          .Key("size")
          .Number(std::int64_t(made_file.bytes.size()))
          .End();
      bytes.insert(bytes.end(), made_file.bytes.begin(), made_file.bytes.end());
    }
    json.End();
    WriteLines(json, "warnings", warnings);
    json.End();
    return Done(json.Text(), std::move(bytes));
  });
}

// `noxatool anim FILE -o OUT.gif|.webp` with the choices as its options.
EMSCRIPTEN_KEEPALIVE int noxa_anim(int handle, int webp, int fps, int loop, int transparent, int dither,
                                   const char* frames, int scale) {
  return WithFile(handle, [&](OpenFile& file) {
    const std::string& name = file.name;
    if (!InRange(fps, tool::kFpsRow)) return Failed(name + ": " + RangeText("the frame rate", tool::kFpsRow));
    if (!InRange(loop, tool::kLoopRow)) {
      return Failed(name + ": " + RangeText("the loop count", tool::kLoopRow) + " (0 plays for ever)");
    }
    if (!InRange(scale, tool::kScaleRow)) {
      return Failed(name + ": " + tool::WrongValueText(tool::kScaleRow, tool::Naming::Field));
    }
    ContainerInfo& info = file.info;
    PickedFrames picked = PickFrames(frames, int(info.frames.size()));
    if (!picked.error.empty()) return Failed(name + ": " + picked.error);
    const std::vector<int>& chosen = picked.frames;
    const int count = int(chosen.size());
    if (count == 0) return Failed(name + ": no frame to animate: the file has none");
    std::vector<FrameEntry> rows;
    for (const int index : chosen) rows.push_back(info.frames[std::size_t(index)].entry);
    image_files::Animation animation;
    const image_files::AnimationKind kind = webp ? image_files::AnimationKind::Webp : image_files::AnimationKind::Gif;
    if (!image_files::FitCanvas(animation, rows, scale, kind)) {
      return Failed(name + ": " + tool::AnimationTooLargeText(tool::Naming::Field));
    }
    animation.fps = fps;
    animation.loop = loop;
    animation.dither = dither != 0;
    animation.frameCount = count;
    const std::optional<TrueColour> clear = TransparentOf(info.set, transparent);
    Progress progress;
    const auto step = progress.Step();
    animation.working = progress.StillWorking();
    std::vector<std::string> emptyFrames;  // in noxatool's words of its warnings
    animation.frame = [&](int place) {
      const int number = chosen[std::size_t(place)];
      DecodedPicture frame = DecodePicture(*info.file, info.set, rows[std::size_t(place)], PixelFormat::Rgba32);
      step(place + 1, count);
      PictureRefusal refusal = frame.refusal;
      Picture picture;
      if (frame) {
        if (clear) ClearColour(frame.picture, *clear);
        picture = image_files::Enlarge(std::move(frame.picture), scale, refusal);
      }
      if (refusal != PictureRefusal::None) {
        emptyFrames.push_back("warning: frame " + std::to_string(number) + ": " + EmptyFrameWords(refusal));
      }
      return picture;
    };
    std::vector<std::uint8_t> encoded;
    std::string error;
    const bool made = webp ? image_files::EncodeWebpAnimation(animation, encoded, error)
                           : image_files::EncodeGifAnimation(animation, encoded, error);
    if (!made) return Failed(name + ": " + error);
    std::vector<std::string> warnings = std::move(picked.warnings);
    warnings.insert(warnings.end(), emptyFrames.begin(), emptyFrames.end());
    if (std::string damaged = DamagedWarning(info, "the animation shows what could be read"); !damaged.empty()) {
      warnings.push_back(damaged);
    }
    JsonWriter json;
    json.BeginObject();
    WriteLines(json, "warnings", warnings);
    json.End();
    return Done(json.Text(), std::move(encoded));
  });
}

}  // extern "C"
