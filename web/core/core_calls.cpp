// The calls the page's worker makes into the module. Each returns 1 when it
// did what was asked, 0 otherwise; its answer is then read with noxa_text()
// (a JSON object, or on failure the plain-words line saying why) and
// noxa_bytes() / noxa_bytes_size() (the pixels or file made), which stay
// until the next call.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "format/container_info.h"
#include "format/container_json.h"
#include "format/json_writer.h"
#include "format/key_colour.h"
#include "format/pixel_buffer.h"
#include "format/rgba_picture.h"
#include "frame_files.h"

namespace noxa::web {
namespace {

struct OpenFile {
  std::string name;
  tool::ContainerInfo info;
};

std::map<int, std::unique_ptr<OpenFile>> files;
int lastHandle = 0;

struct Answer {
  std::string text;
  std::vector<std::uint8_t> bytes;
} answer;

int Done(std::string text, std::vector<std::uint8_t> bytes = {}) {
  answer = {std::move(text), std::move(bytes)};
  return 1;
}

int Failed(std::string line) {
  answer = {std::move(line), {}};
  return 0;
}

OpenFile* Find(int handle) {
  const auto found = files.find(handle);
  return found == files.end() ? nullptr : found->second.get();
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

std::optional<TrueColour> KeyColourOf(const FrameSet& set) {
  if (!HasKey(set.video)) return std::nullopt;
  return KeyTrueColour(set, DefaultKey(set.video));
}

// The file's model as the page holds it (the info object is asked for
// apart, with noxa_info).
std::string ModelJson(int handle, const OpenFile& file) {
  const tool::ContainerInfo& info = file.info;
  JsonWriter json;
  json.BeginObject();
  json.Key("file").Number(handle);
  json.Key("frameCount").Number(std::int64_t(info.frames.size()));
  json.Key("storedFrameCount").Number(info.set.numFrames);
  json.Key("video").Number(info.set.video);
  json.Key("paletted").Bool(info.set.video == kVideo8);
  json.Key("problems").String(Joined(tool::ProblemLines(info)));
  json.Key("keyColour");
  if (const std::optional<TrueColour> key = KeyColourOf(info.set)) {
    json.BeginArray().Number(key->red).Number(key->green).Number(key->blue).End();
  } else {
    json.BeginArray().End();
  }
  json.End();
  return json.Text();
}

std::vector<std::uint8_t> PaletteBytes(const FrameSet& set) {
  std::vector<std::uint8_t> bytes;
  if (set.video != kVideo8) return bytes;
  for (int entry = 0; entry < 256; ++entry) {
    const TrueColour c = PaletteEntryToTrueColour(set.palette, std::uint8_t(entry));
    bytes.insert(bytes.end(), {c.red, c.green, c.blue});
  }
  return bytes;
}

// The frame's row, or the line that says why there is none.
const FrameEntry* FrameRow(const OpenFile& file, int index, std::string& error) {
  const int count = int(file.info.frames.size());
  if (index >= 0 && index < count) return &file.info.frames[std::size_t(index)].entry;
  error = file.name + ": there is no frame " + std::to_string(index) + " (the file has " + std::to_string(count) +
          (count == 1 ? " frame)" : " frames)");
  return nullptr;
}

// Progress of a long export, to the worker, which passes it on.
EM_JS(void, ReportProgress, (int done, int total), {
  if (Module.noxaProgress) Module.noxaProgress(done, total);
});

}  // namespace
}  // namespace noxa::web

using namespace noxa;
using namespace noxa::web;

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* noxa_text() { return answer.text.c_str(); }
EMSCRIPTEN_KEEPALIVE std::uint8_t* noxa_bytes() { return answer.bytes.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t noxa_bytes_size() { return answer.bytes.size(); }
// Lets the answer's memory go once the worker has copied it out.
EMSCRIPTEN_KEEPALIVE void noxa_forget_answer() { answer = {}; }

// Takes `size` bytes at `bytes` (memory the worker had the module allocate,
// which this call frees) as the file `name`.
EMSCRIPTEN_KEEPALIVE int noxa_open(const char* name, std::uint8_t* bytes, std::size_t size) {
  std::vector<std::uint8_t> held;
  try {
    held.assign(bytes, bytes + size);
  } catch (const std::bad_alloc&) {
    std::free(bytes);
    return Failed(std::string(name) + ": not enough memory to open it");
  }
  std::free(bytes);
  auto file = std::make_unique<OpenFile>();
  file->name = name;
  file->info = tool::InspectContainer(name, OpenContainer(FileStream::FromBytes(std::move(held))));
  const tool::ContainerInfo& info = file->info;
  if (info.set.container == ImageFormat::None) {
    return Failed(file->name + ": " + (info.problems.empty() ? "cannot be read" : info.problems.front()));
  }
  const int handle = ++lastHandle;
  const std::string model = ModelJson(handle, *file);
  std::vector<std::uint8_t> palette = PaletteBytes(info.set);
  files[handle] = std::move(file);
  return Done(model, std::move(palette));
}

// `noxatool info --json`'s object for the file.
EMSCRIPTEN_KEEPALIVE int noxa_info(int handle) {
  OpenFile* file = Find(handle);
  if (!file) return Failed("that file is not open");
  return Done(tool::ContainerJson(file->info));
}

EMSCRIPTEN_KEEPALIVE int noxa_close(int handle) {
  files.erase(handle);
  return Done("{}");
}

// Frame `index` in RGBA, alpha 0 at the key's pixels when `keyClear`.
EMSCRIPTEN_KEEPALIVE int noxa_frame(int handle, int index, int keyClear) {
  OpenFile* file = Find(handle);
  if (!file) return Failed("that file is not open");
  std::string error;
  const FrameEntry* row = FrameRow(*file, index, error);
  if (!row) return Failed(error);
  const std::string which = file->name + ": frame " + std::to_string(index);
  if (!FrameSizeAllowed(row->width, row->height)) {
    return Failed(which + " is " + std::to_string(row->width) + " x " + std::to_string(row->height) +
                  " pixels, which cannot be shown (the largest frame is 2^27 pixels, and no side may be negative)");
  }
  const FrameSet& set = file->info.set;
  const std::optional<std::uint32_t> key = keyClear ? std::optional(DefaultKey(set.video)) : std::nullopt;
  std::optional<RgbaPicture> picture = DecodeToRgba(*file->info.file, set, *row, key);
  if (!picture) return Failed(which + ": not enough memory to show it");
  const bool empty = picture->Empty();
  JsonWriter json;
  json.BeginObject();
  json.Key("index").Number(index);
  json.Key("width").Number(empty ? 0 : picture->width);
  json.Key("height").Number(empty ? 0 : picture->height);
  json.Key("problems").String(Joined(file->info.frames[std::size_t(index)].problems));
  json.End();
  std::vector<std::uint8_t> rgba(picture->rgba.begin(), picture->rgba.end());
  picture.reset();
  return Done(json.Text(), std::move(rgba));
}

EMSCRIPTEN_KEEPALIVE int noxa_frame_png(int handle, int index, int transparent) {
  OpenFile* file = Find(handle);
  if (!file) return Failed("that file is not open");
  std::string error;
  if (!FrameRow(*file, index, error)) return Failed(error);
  const std::optional<TrueColour> clear = transparent ? KeyColourOf(file->info.set) : std::nullopt;
  MadeFile png = FramePng(file->info, index, clear);
  if (!png.error.empty()) return Failed(file->name + ": " + png.error);
  return Done("{}", std::move(png.bytes));
}

EMSCRIPTEN_KEEPALIVE int noxa_frames_zip(int handle, int transparent, std::uint32_t dosTime) {
  OpenFile* file = Find(handle);
  if (!file) return Failed("that file is not open");
  const std::optional<TrueColour> clear = transparent ? KeyColourOf(file->info.set) : std::nullopt;
  ZippedFrames made = FramesZip(file->info, file->name, clear, dosTime, ReportProgress);
  if (!made.zip.error.empty()) return Failed(file->name + ": " + made.zip.error);
  JsonWriter json;
  json.BeginObject();
  json.Key("skipped").BeginArray();
  for (const std::string& line : made.skipped) json.String(line);
  json.End();
  json.End();
  return Done(json.Text(), std::move(made.zip.bytes));
}

}  // extern "C"
