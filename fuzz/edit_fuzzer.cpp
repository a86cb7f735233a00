// Takes the input as a frame set and an edit script: the set is opened in
// the editing model, the script's operations are applied, and the saved file
// is read back: it must hold the frames the model holds, pixel for pixel.
// Undoing every change must then save the input's own bytes. Both ways of
// taking a damaged file's frames are run.
//
// Input: byte 0 is the script's length L, the next L bytes the script, the
// rest the file. Each operation of the script is one byte (its kind) and
// the bytes its arguments take: frame numbers, a picture's size and colours.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "format/containers/frame_set.h"
#include "format/decoding/decoders.h"
#include "format/editing/edited_frame_set.h"
#include "format/palettes/palette_file.h"
#include "format/reading/frame_set_reader.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "edit broken: %s\n", what);
  std::abort();
}

class Script {
 public:
  Script(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Done() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  // A frame number near the set's range, out of it now and then.
  int Frame(int count) { return int(Byte()) % (count + 2) - (Byte() % 16 == 0 ? 1 : 0); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

noxa::PictureIn Picture(Script& script, const noxa::Palette& palette) {
  noxa::PictureIn in;
  const std::uint8_t kind = script.Byte();
  const int width = script.Byte() % 9, height = script.Byte() % 9;
  const std::uint8_t seed = script.Byte();
  in.picture.width = width;
  in.picture.height = height;
  if (kind % 3 == 0) {
    in.picture.format = noxa::PixelFormat::Index8;
    std::array<noxa::TrueColour, 256> colours{};
    for (int e = 0; e < 256; ++e) colours[std::size_t(e)] = noxa::PaletteEntryToTrueColour(palette, std::uint8_t(e));
    in.palette = colours;
    for (int i = 0; i < width * height; ++i) in.picture.bytes.push_back(std::uint8_t(seed + i / 3));
  } else {
    in.picture.format = kind % 3 == 1 ? noxa::PixelFormat::Rgb24 : noxa::PixelFormat::Rgba32;
    const int bpp = noxa::BytesPerPixelOf(in.picture.format);
    for (int i = 0; i < width * height * bpp; ++i) in.picture.bytes.push_back(std::uint8_t(seed * (i / bpp / 2 + 1)));
  }
  return in;
}

std::vector<int> List(Script& script, int count) {
  std::vector<int> list(1 + script.Byte() % 3);
  for (int& n : list) n = script.Frame(count);
  return list;
}

// A palette file as a paint program writes one, of 1 to 256 colours
// (JASC-PAL text, or a .act with its count), or the script's own bytes
// taken as one: read, then given to the set. A palette of fewer colours
// replaces that many entries and the set keeps the rest.
void PaletteFile(noxa::EditedFrameSet& set, Script& script, const noxa::ColourOptions& options) {
  const std::uint8_t kind = script.Byte();
  const int colours = 1 + script.Byte();
  std::string bytes, extension = ".pal";
  if (kind % 3 == 0) {
    bytes = "JASC-PAL\r\n0100\r\n" + std::to_string(colours) + "\r\n";
    for (int i = 0; i < colours * 3; i += 3) {
      bytes += std::to_string(script.Byte()) + " " + std::to_string(script.Byte()) + " " +
               std::to_string(script.Byte()) + "\r\n";
    }
  } else if (kind % 3 == 1) {
    extension = ".act";
    bytes.assign(772, '\0');
    for (int i = 0; i < colours * 3; ++i) bytes[std::size_t(i)] = char(script.Byte());
    bytes[768] = char(colours >> 8), bytes[769] = char(colours & 0xFF);
  } else {
    for (int i = 0; i < colours * 4; ++i) bytes += char(script.Byte());
  }
  std::string error;
  const auto read =
      noxa::ReadPaletteBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, extension, error);
  Require(read || kind % 3 == 2, "a palette file of 1 to 256 colours is refused");
  if (!read) return;
  Require(read->entries >= 1 && read->entries <= 256 && (kind % 3 == 2 || read->entries == colours),
          "a palette file read as another count of colours");
  const noxa::Palette before = set.CurrentPalette();
  const noxa::EditResult result =
      set.ReplacePalette(*read, script.Byte() % 2 ? noxa::PaletteKeep::Indices : noxa::PaletteKeep::Colours, options);
  if (!result.applied) return;
  const noxa::Palette& now = set.CurrentPalette();
  const auto given = std::ptrdiff_t(read->entries) * 3;
  Require(std::equal(now.begin(), now.begin() + given, read->palette.begin()), "the file's colours are not taken");
  Require(std::equal(now.begin() + given, now.end(), before.begin() + given), "entries past the file's changed");
  Require((read->entries < 256) == (result.name.find(" kept") != std::string::npos),
          "the change does not say what it kept");
}

void Apply(noxa::EditedFrameSet& set, Script& script) {
  const int count = set.FrameCount();
  noxa::ColourOptions options;
  options.nearest = script.Byte() % 2 == 0;
  options.transparent = std::uint32_t(script.Byte());
  switch (script.Byte() % 10) {
    case 0: set.Replace(script.Frame(count), Picture(script, set.CurrentPalette()), options); break;
    case 1: {
      std::vector<noxa::PictureIn> pictures(1 + script.Byte() % 2);
      for (auto& p : pictures) p = Picture(script, set.CurrentPalette());
      set.Insert(script.Frame(count), pictures, options);
      break;
    }
    case 2: set.Delete(List(script, count)); break;
    case 3: set.Duplicate(script.Frame(count)); break;
    case 4: {
      const std::vector<int> list = List(script, count);
      set.Move(list, script.Frame(count));
      break;
    }
    case 5: {
      const int first = script.Frame(count);
      set.Reverse(first, script.Frame(count));
      break;
    }
    case 6: set.Undo(); break;
    case 7: set.Redo(); break;
    case 8: {
      noxa::Palette palette = set.CurrentPalette();
      const std::uint8_t shift = script.Byte();
      for (std::size_t i = 0; i < palette.size(); i += 3) palette[i] = std::uint8_t((palette[i] + shift) & 63);
      set.ReplacePalette(palette, script.Byte() % 2 ? noxa::PaletteKeep::Indices : noxa::PaletteKeep::Colours, options);
      break;
    }
    case 9: PaletteFile(set, script, options); break;
    default: break;
  }
}

// A frame's pixels as stored (words or indices); frames too large to be
// worth decoding here are left out of the comparison.
std::optional<Bytes> Pixels(int video, int width, int height, const auto& decode) {
  if (width <= 0 || height <= 0 || std::int64_t(width) * height > (1 << 16)) return std::nullopt;
  const noxa::PixelFormat format = video == noxa::kVideo8 ? noxa::PixelFormat::Index8 : noxa::PixelFormat::Rgb565;
  Bytes out(std::size_t(width) * std::size_t(height) * std::size_t(noxa::BytesPerPixelOf(format)));
  decode(noxa::FrameDestination{format, width, height, out});
  return out;
}

// The set taken both ways a damaged file's frames are taken: the frames it
// holds (noxatool's, the page's) and the rows the viewer shows (the window's).
void Check(const std::shared_ptr<const Bytes>& file, const std::uint8_t* scriptBytes, std::size_t scriptSize,
           noxa::FramesTaken taken) {
  std::string error;
  std::optional<noxa::EditedFrameSet> opened = noxa::EditedFrameSet::Open(file, error, taken);
  if (!opened) return;
  noxa::EditedFrameSet& set = *opened;
  if (!set.Changed()) {
    const std::optional<Bytes> same = set.Save(error);
    Require(same && *same == *file, "a save with no change gives other bytes");
  }
  Script script(scriptBytes, scriptSize);
  for (int steps = 0; !script.Done() && steps < 16; ++steps) Apply(set, script);

  const std::optional<Bytes> saved = set.Save(error);
  if (!saved) return;
  // Unchanged, a damaged file saves as its own bytes, not as the model
  // holds it.
  if (!set.Changed() && !set.LostOnSave().empty()) return;
  auto stream = noxa::FileStream::FromBytes(*saved);
  // A TGP cut short is taken, as the model takes it, as its frames followed
  // from the start.
  noxa::FrameSet back = noxa::ReadFrameSet(*stream);
  noxa::TakeFramesFollowedFromTheStart(back);
  Require(back.container == set.Container(), "the container changed");
  Require(noxa::FrameCountOf(back) == set.FrameCount(), "the frame count differs");
  for (int i = 0; i < set.FrameCount(); ++i) {
    const noxa::FrameEntry model = set.FrameAt(i);
    const noxa::FrameEntry row = noxa::FrameOf(back, i);
    Require(model.width == row.width && model.height == row.height && model.pakFlag == row.pakFlag,
            "a frame's fields differ");
    const auto mine = Pixels(set.Video(), model.width, model.height,
                             [&](const noxa::FrameDestination& to) { set.DecodeFrameAt(i, to); });
    const auto theirs = Pixels(back.video, row.width, row.height, [&](const noxa::FrameDestination& to) {
      noxa::DecodeFrame(*stream, back, noxa::StreamOf(row), to);
    });
    Require(mine == theirs, "a frame's pixels differ");
  }
  while (set.Undo()) {
  }
  if (!set.Changed()) {
    const std::optional<Bytes> again = set.Save(error);
    Require(again && *again == *file, "every change undone gives other bytes");
  }
}

// Frames that declare far more pixels than this input could hold would
// only make the run slow (a frame cut short is written out whole), taken
// either way.
bool WorthEditing(const std::shared_ptr<const Bytes>& file) {
  auto stream = noxa::FileStream::FromView(file, *file);
  noxa::FrameSet read = noxa::ReadFrameSet(*stream);
  const auto fits = [](const noxa::FrameSet& set) {
    std::int64_t total = 0;
    for (int i = 0; i < noxa::FrameCountOf(set); ++i) {
      const noxa::FrameEntry row = noxa::FrameOf(set, i);
      const std::int64_t pixels = std::int64_t(row.width) * row.height;
      if (pixels > (1 << 16)) return false;
      total += std::max<std::int64_t>(pixels, 0);
    }
    return total <= (1 << 21);
  };
  if (!fits(read)) return false;
  noxa::TakeFramesFollowedFromTheStart(read);
  return fits(read);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > (1 << 16)) return 0;
  const std::size_t scriptSize = std::min<std::size_t>(data[0], size - 1);
  auto file = std::make_shared<const Bytes>(data + 1 + scriptSize, data + size);
  if (!WorthEditing(file)) return 0;
  for (const noxa::FramesTaken taken : {noxa::FramesTaken::Held, noxa::FramesTaken::AsShown}) {
    Check(file, data + 1, scriptSize, taken);
  }
  return 0;
}
