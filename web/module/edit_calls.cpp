// The calls that change an open file through the editing model, as
// noxatool edit and the window change one: each operation either applies
// and is kept for undo, or is refused with the model's own line. After a
// change the viewing calls read the set as a save would write it, so every
// frame the page shows is what the file will hold.
//
// Each operation answers 1 with a JSON object
//   { applied, changes, error, name, nearestPixels, missing, ask }
// (`changes`: how many changes it made, each undone on its own; `missing`:
// the colours a paletted set lacks, in the window's words, one line each,
// when the change needs the nearest entries; `ask`: a question to put to the
// user before the operation is made again with their leave; `resized`: a
// replacement's new size, "frame 3 becomes 32 x 32 (was 96 x 96)", several
// joined by "; ", as noxatool's summary says them), and 0 only when the file is not
// open or memory ran short.
//
// Pictures with clear pixels take the colour `transparent` (0xRRGGBB, or
// -1 for none, which refuses them), as noxatool edit's --transparent
// gives it; the page's field for it is named in what is said.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "format/containers/file_stream.h"
#include "format/editing/sheet_onto_set.h"
#include "format/editing/transparent_value.h"
#include "format/palettes/palette_file.h"
#include "format/reading/open_container.h"
#include "format/sheets/sheet_map_reader.h"
#include "format/words/json_writer.h"
#include "image_files/picture_file.h"
#include "open_files.h"
#include "tool_options/frame_selection.h"
#include "tool_options/option_rows.h"

namespace noxa::web {
namespace {

constexpr std::size_t kMissingColoursListed = 16;

// "#FF00FF: 12 pixels", one line a colour, the commonest first, as the
// window asks about them.
std::string MissingColoursText(const std::vector<MissingColour>& missing) {
  std::string text;
  for (std::size_t i = 0; i < missing.size() && i < kMissingColoursListed; ++i) {
    const TrueColour& c = missing[i].colour;
    char line[64];
    std::snprintf(line, sizeof line, "#%02X%02X%02X: %zu pixel%s", c.red, c.green, c.blue, missing[i].pixels,
                  missing[i].pixels == 1 ? "" : "s");
    text += (text.empty() ? "" : "\n") + std::string(line);
  }
  if (missing.size() > kMissingColoursListed) {
    text += "\nand " + std::to_string(missing.size() - kMissingColoursListed) + " more";
  }
  return text;
}

int ResultAnswer(const EditResult& result, int changes, const std::string& ask = "",
                 const std::vector<std::string>& resized = {}) {
  JsonWriter json;
  json.BeginObject();
  json.Key("applied").Bool(result.applied);
  json.Key("changes").Number(result.applied ? changes : 0);
  json.Key("ask").String(ask);
  json.Key("error").String(result.error);
  json.Key("name").String(result.name);
  json.Key("nearestPixels").Number(std::int64_t(result.nearestPixels));
  json.Key("unchanged").Bool(result.unchanged);
  json.Key("missing").String(MissingColoursText(result.missing));
  std::string sizes;
  for (const std::string& line : resized) sizes += (sizes.empty() ? "" : "; ") + line;
  if (resized.empty()) sizes = result.resized;
  json.Key("resized").String(result.applied ? sizes : "");
  json.End();
  return Done(json.Text());
}

int Refused(const std::string& line) {
  EditResult result;
  result.error = line;
  return ResultAnswer(result, 0);
}

// What an operation of several changes did: the last change's result, and
// how many were made.
struct Changes {
  EditResult last;
  int made = 0;
  std::string ask;
  std::vector<std::string> resized;  // each replacement's new size, when several
};

// The set as it now stands becomes what the viewing calls read. Only a set
// too large for the file's offsets fails to save: its last change goes as
// if never made, leaving undo and redo as the user had them.
bool ShowChanged(OpenFile& file, std::string& error) {
  EditedFrameSet& set = *file.edit;
  std::optional<std::vector<std::uint8_t>> bytes = set.Save(error);
  if (!bytes) {
    set.Withdraw();
    return false;
  }
  auto shown = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
  file.info = ContainerInfoOf(file.name, OpenContainer(FileStream::FromView(shown, *shown)));
  file.shown = std::move(shown);
  // A change ends a palette's trial: the frames show the set's palette.
  file.ownPalette.reset();
  return true;
}

// Whether the set as it stands can be saved. Only a set whose reading's
// bound passes the file's 32-bit offsets can fail, so only such a set is
// saved to find out.
bool Saves(const EditedFrameSet& set, std::string& error) {
  return set.Reading().saveBound <= std::numeric_limits<std::int32_t>::max() || set.Save(error).has_value();
}

// Runs `operation` on the model of the open file `handle`, made from the
// file's bytes at the first change.
template <typename Operation>
int WithChanges(int handle, Operation operation) {
  OpenFile* file = FindFile(handle);
  if (!file) return Failed("that file is not open");
  try {
    if (!file->edit) {
      std::string error;
      std::optional<EditedFrameSet> set = EditedFrameSet::Open(file->opened, error);
      if (!set) return Refused(file->name + ": " + error);
      file->edit = std::move(*set);
    }
    Changes changes = operation(*file->edit, *file);
    if (changes.made > 0) {
      std::string error;
      if (!ShowChanged(*file, error)) return Refused(error);
    }
    changes.last.applied = changes.made > 0;
    return ResultAnswer(changes.last, changes.made, changes.ask, changes.resized);
  } catch (const std::bad_alloc&) {
    return Failed(file->name + ": " + kMemoryShort);
  }
}

// An operation of one change.
template <typename Operation>
int WithEdit(int handle, Operation operation) {
  return WithChanges(handle, [&](EditedFrameSet& set, OpenFile& file) {
    EditResult result = operation(set, file);
    const int made = result.applied && !result.unchanged ? 1 : 0;
    return Changes{std::move(result), made, {}, {}};
  });
}

constexpr int kNoColour = -1;

// The colour options of a change; nothing, with the line that says why,
// for a transparent colour a paletted set's palette lacks.
std::optional<ColourOptions> Colours(const EditedFrameSet& set, int nearest, int transparent, std::string& error) {
  ColourOptions options;
  options.nearest = nearest != 0;
  if (transparent == kNoColour) return options;
  const TrueColour wanted{std::uint8_t(transparent >> 16), std::uint8_t(transparent >> 8), std::uint8_t(transparent)};
  options.transparent = StoredTransparent(set, wanted);
  if (options.transparent) return options;
  char colour[8];
  std::snprintf(colour, sizeof colour, "#%02x%02x%02x", wanted.red, wanted.green, wanted.blue);
  error = tool::FieldLabel(tool::kTransparentRow) + " " + colour + " is no colour of the set's palette";
  return std::nullopt;
}

// A picture with clear pixels and no transparent colour is refused in the
// editing model's words, and the page's field that gives one is named.
EditResult Named(EditResult result) {
  constexpr std::string_view kNoColourGiven = "no transparent colour is given for them";
  if (!result.applied && result.error.ends_with(kNoColourGiven)) {
    result.error += "; " + tool::FieldLabel(tool::kTransparentRow) + " says which colour they become";
  }
  return result;
}

std::optional<PictureIn> PictureOf(std::span<const std::uint8_t> bytes, const std::string& name, std::string& error) {
  std::optional<PictureIn> picture = image_files::ReadNamedPicture(bytes, name, error);
  if (!picture) error = name + ": " + error;
  return picture;
}

// Names as the worker sends them: one a line.
std::vector<std::string> Lines(const char* text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '\n') {
      lines.push_back(std::exchange(line, {}));
    } else {
      line += *c;
    }
  }
  lines.push_back(line);
  return lines;
}

// The frames of a list such as "3-5,9" in frame order; nothing, with the
// line that says why, for a list the set cannot take.
std::optional<std::vector<int>> FramesOf(const std::string& text, int count, std::string& error) {
  const std::optional<tool::FrameSelection> selection = tool::FrameSelection::Parse(text);
  if (!selection) {
    error = "a list of frames such as 3-5,9, not \"" + text + "\"";
    return std::nullopt;
  }
  tool::FrameSelection::Picked picked = selection->Pick(count);
  if (!picked.missing.empty() || picked.frames.empty()) {
    error = "The set has frames 0 to " + std::to_string(count - 1) + ": \"" + text + "\" names others";
    return std::nullopt;
  }
  return std::move(picked.frames);
}

EditResult RefusedResult(std::string line) {
  EditResult result;
  result.error = std::move(line);
  return result;
}

}  // namespace
}  // namespace noxa::web

using namespace noxa;
using namespace noxa::web;

extern "C" {

// Frame `index` becomes the picture in `bytes` (PNG, TGA or WebP), named
// `name` in what is said about it.
EMSCRIPTEN_KEEPALIVE int noxa_edit_replace(int handle, int index, const std::uint8_t* bytes, std::size_t size,
                                           const char* name, int nearest, int transparent) {
  return WithEdit(handle, [&](EditedFrameSet& set, const OpenFile&) {
    std::string error;
    const std::optional<ColourOptions> colours = Colours(set, nearest, transparent, error);
    if (!colours) return RefusedResult(error);
    const std::optional<PictureIn> picture = PictureOf({bytes, size}, name, error);
    if (!picture) return RefusedResult(error);
    return Named(set.Replace(index, *picture, *colours));
  });
}

// The pictures in `bytes` (their sizes in `sizes`, their names one a line
// in `names`) go before frame `before`.
EMSCRIPTEN_KEEPALIVE int noxa_edit_insert(int handle, int before, const std::uint8_t* bytes, const std::uint32_t* sizes,
                                          int count, const char* names, int nearest, int transparent) {
  return WithEdit(handle, [&](EditedFrameSet& set, const OpenFile&) {
    std::string why;
    const std::optional<ColourOptions> colours = Colours(set, nearest, transparent, why);
    if (!colours) return RefusedResult(why);
    const std::vector<std::string> named = Lines(names);
    std::vector<PictureIn> pictures;
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
      std::string error;
      const std::string name = std::size_t(i) < named.size() ? named[std::size_t(i)] : "picture";
      std::optional<PictureIn> picture = PictureOf({bytes + at, sizes[i]}, name, error);
      if (!picture) return RefusedResult(error);
      pictures.push_back(std::move(*picture));
      at += sizes[i];
    }
    return Named(set.Insert(std::clamp(before, 0, set.FrameCount()), pictures, *colours));
  });
}

EMSCRIPTEN_KEEPALIVE int noxa_edit_delete(int handle, const char* list) {
  return WithEdit(handle, [&](EditedFrameSet& set, const OpenFile&) {
    std::string error;
    const auto frames = FramesOf(list, set.FrameCount(), error);
    return frames ? set.Delete(*frames) : RefusedResult(error);
  });
}

// Each frame listed gets a copy right after it, each a change of its own,
// made from the last so that each leaves the numbers of those before it.
// The answer is the last change's. A copy that would make the set too large
// to save is withdrawn and ends the list, with the copies before it kept:
// each is checked as it is made, as only the last change can be withdrawn.
EMSCRIPTEN_KEEPALIVE int noxa_edit_duplicate(int handle, const char* list) {
  return WithChanges(handle, [&](EditedFrameSet& set, OpenFile&) {
    std::string error;
    Changes changes;
    auto frames = FramesOf(list, set.FrameCount(), error);
    if (!frames) return changes.last = RefusedResult(error), changes;
    std::sort(frames->rbegin(), frames->rend());
    for (int frame : *frames) {
      changes.last = set.Duplicate(frame);
      if (changes.last.applied && !Saves(set, error)) {
        set.Withdraw();
        changes.last = RefusedResult(error);
      }
      if (!changes.last.applied) break;
      ++changes.made;
    }
    return changes;
  });
}

// "7-9:0": the frames listed go before frame 0, as the window's Move takes it.
EMSCRIPTEN_KEEPALIVE int noxa_edit_move(int handle, const char* text) {
  return WithEdit(handle, [&](EditedFrameSet& set, const OpenFile&) {
    const std::string given = text;
    const std::size_t colon = given.rfind(':');
    const std::optional<int> to =
        colon != std::string::npos && colon > 0 ? tool::ParseWholeNumber(given.substr(colon + 1)) : std::nullopt;
    const auto selection = to ? tool::FrameSelection::Parse(given.substr(0, colon)) : std::nullopt;
    if (!selection) {
      return RefusedResult("Move takes the frames and where they go, such as 7-9:0, not \"" + given + "\"");
    }
    const auto picked = selection->Pick(set.FrameCount());
    if (!picked.missing.empty() || *to > set.FrameCount()) {
      return RefusedResult("The set has frames 0 to " + std::to_string(set.FrameCount() - 1) + ": \"" + given +
                           "\" names others");
    }
    return set.Move(picked.frames, *to);
  });
}

// "2-6", as the window's Reverse takes it.
EMSCRIPTEN_KEEPALIVE int noxa_edit_reverse(int handle, const char* text) {
  return WithEdit(handle, [&](EditedFrameSet& set, const OpenFile&) {
    const std::string given = text;
    const std::size_t dash = given.find('-');
    const std::optional<int> first =
        dash == std::string::npos ? std::nullopt : tool::ParseWholeNumber(given.substr(0, dash));
    const std::optional<int> last =
        dash == std::string::npos ? std::nullopt : tool::ParseWholeNumber(given.substr(dash + 1));
    if (!first || !last || *first > *last || *last >= set.FrameCount()) {
      return RefusedResult("Reverse takes a range of the set's frames 0 to " + std::to_string(set.FrameCount() - 1) +
                           ", such as 2-6, not \"" + given + "\"");
    }
    return set.Reverse(*first, *last);
  });
}

// The palette in `bytes` (a .pal, .act, .gpl or 8-bit TAF file named
// `name`) becomes the set's, keeping the frames' indices (`keepColours` 0)
// or their colours.
EMSCRIPTEN_KEEPALIVE int noxa_edit_palette(int handle, const std::uint8_t* bytes, std::size_t size, const char* name,
                                           int keepColours, int nearest) {
  return WithEdit(handle, [&](EditedFrameSet& set, const OpenFile&) {
    std::string error;
    const std::string fileName = name;
    const std::size_t dot = fileName.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : fileName.substr(dot);
    const std::optional<PaletteRead> palette = ReadPaletteBytes({bytes, size}, extension, error);
    if (!palette) return RefusedResult(fileName + ": " + error);
    const PaletteKeep keep = keepColours ? PaletteKeep::Colours : PaletteKeep::Indices;
    ColourOptions colours;
    colours.nearest = nearest != 0;
    return set.ReplacePalette(*palette, keep, colours);
  });
}

// The map in `json` (named `jsonName`) put onto the set, as the window puts
// one: its frames, in its order, replace frames 0 onwards; with `resize`, frames past the set's are added and frames
// past the map's deleted (without it, a map of another count only asks). The pictures the map names come in `bytes`
// (sizes in `sizes`, names one a line in `names`), found by their names. All of it is one change; colours a paletted
// set lacks refuse the whole sheet, which leaves the set and its undo and redo lists untouched, until `nearest` is
// given.
EMSCRIPTEN_KEEPALIVE int noxa_edit_from_sheet(int handle, const std::uint8_t* json, std::size_t jsonSize,
                                              const char* jsonName, const std::uint8_t* bytes,
                                              const std::uint32_t* sizes, int count, const char* names, int resize,
                                              int nearest, int transparent) {
  return WithChanges(handle, [&](EditedFrameSet& set, OpenFile&) {
    Changes changes;
    const std::string mapName = jsonName;
    std::string error;
    const std::optional<ColourOptions> colours = Colours(set, nearest, transparent, error);
    if (!colours) return changes.last = RefusedResult(error), changes;
    const auto frames = ReadSheetMapJson(std::string_view(reinterpret_cast<const char*>(json), jsonSize), error);
    if (!frames) return changes.last = RefusedResult(mapName + ": " + error), changes;
    // Each picture read once, by its name.
    const std::vector<std::string> given = Lines(names);
    std::map<std::string, PictureIn> sheets;
    SheetOntoSet how;
    how.colours = *colours;
    how.sheetOf = [&](const SheetMapFrame& frame, std::size_t) -> const PictureIn* {
      const std::string image = frame.image.substr(frame.image.find_last_of("/\\") + 1);
      auto sheet = sheets.find(image);
      if (sheet == sheets.end()) {
        std::size_t at = 0;
        int found = -1;
        for (int i = 0; i < count && found < 0; ++i) {
          if (std::size_t(i) < given.size() && given[std::size_t(i)] == image) found = i;
          if (found < 0) at += sizes[i];
        }
        if (found < 0) {
          changes.last = RefusedResult(mapName + ": names " + image +
                                       ", which was not chosen with it (choose the map and its pictures together)");
          return nullptr;
        }
        std::optional<PictureIn> picture = PictureOf({bytes + at, sizes[found]}, image, error);
        if (!picture) return changes.last = RefusedResult(error), nullptr;
        sheet = sheets.emplace(image, std::move(*picture)).first;
      }
      return &sheet->second;
    };
    how.takeCount = [&](int mapped, int setCount) {
      if (resize) return true;
      changes.ask = "The map has " + std::to_string(mapped) + " frames, the set " + std::to_string(setCount) +
                    ". Give the set the map's count?";
      return false;
    };
    how.applied = [&](const EditResult& result) {
      changes.last = Named(result);
      if (!changes.last.resized.empty()) changes.resized.push_back(changes.last.resized);
    };
    // One change, undone at once, as the window makes it; a part refused
    // abandons the whole, leaving the set and its undo and redo lists as
    // they were.
    const std::string name = "Frames from " + mapName.substr(mapName.find_last_of("/\\") + 1);
    const SheetOntoSetOutcome outcome = PutSheetOntoSet(set, *frames, name, how);
    switch (outcome.stop) {
      case SheetOntoSetOutcome::Stop::None:
        changes.made = outcome.made ? 1 : 0;
        changes.last.name = name;
        break;
      case SheetOntoSetOutcome::Stop::Rectangle: changes.last = RefusedResult(mapName + ": " + outcome.error); break;
      case SheetOntoSetOutcome::Stop::Refused: changes.last = Named(outcome.refused); break;
      default: break;  // the question or the picture's refusal is set already
    }
    return changes;
  });
}

EMSCRIPTEN_KEEPALIVE int noxa_edit_undo(int handle) {
  return WithEdit(handle, [](EditedFrameSet& set, const OpenFile&) {
    EditResult result;
    result.name = set.UndoName();
    result.applied = set.Undo();
    return result;
  });
}

EMSCRIPTEN_KEEPALIVE int noxa_edit_redo(int handle) {
  return WithEdit(handle, [](EditedFrameSet& set, const OpenFile&) {
    EditResult result;
    result.name = set.RedoName();
    result.applied = set.Redo();
    return result;
  });
}

// The set as it now stands is the one on disk (`saved` 1, after the page
// saved it), or none of its states is (0): the model keeps which, through
// undo and redo, and the file's model says so as `edit.saved`. Applied
// without a change, so that the page makes it again, in order, in a fresh
// worker.
EMSCRIPTEN_KEEPALIVE int noxa_edit_saved(int handle, int saved) {
  OpenFile* file = FindFile(handle);
  if (!file) return Failed("that file is not open");
  try {
    // A file never changed is as saved; one said to be saved in no state
    // gets its model now, to say so.
    if (!file->edit && !saved) {
      std::string error;
      std::optional<EditedFrameSet> set = EditedFrameSet::Open(file->opened, error);
      if (!set) return Refused(file->name + ": " + error);
      file->edit = std::move(*set);
    }
    if (file->edit && saved) file->edit->MarkSaved();
    if (file->edit && !saved) file->edit->MarkNoneSaved();
  } catch (const std::bad_alloc&) {
    return Failed(file->name + ": " + kMemoryShort);
  }
  EditResult result;
  result.applied = true;
  return ResultAnswer(result, 0);
}

// The file's model and table as noxa_open gives them, for the set as it
// now stands.
EMSCRIPTEN_KEEPALIVE int noxa_model(int handle) {
  OpenFile* file = FindFile(handle);
  if (!file) return Failed("that file is not open");
  try {
    return ModelAnswer(handle, *file);
  } catch (const std::bad_alloc&) {
    return Failed(file->name + ": " + kMemoryShort);
  }
}

// The whole file as the set now stands, as a save writes it: the bytes
// shown, which are the file's own while nothing is changed.
EMSCRIPTEN_KEEPALIVE int noxa_edit_bytes(int handle) {
  OpenFile* file = FindFile(handle);
  if (!file) return Failed("that file is not open");
  try {
    return Done("{}", *file->shown);
  } catch (const std::bad_alloc&) {
    return Failed(file->name + ": " + kMemoryShort);
  }
}

// Shows the frames through the palette in `bytes` without changing the
// set; noxa_back_palette shows them through the set's own again.
EMSCRIPTEN_KEEPALIVE int noxa_try_palette(int handle, const std::uint8_t* bytes, std::size_t size, const char* name) {
  OpenFile* file = FindFile(handle);
  if (!file) return Failed("that file is not open");
  const std::string fileName = name;
  if (file->info.set.video != kVideo8) return Failed("Only an 8-bit set has a palette to try another in place of.");
  std::string error;
  const std::size_t dot = fileName.rfind('.');
  const std::optional<PaletteRead> palette =
      ReadPaletteBytes({bytes, size}, dot == std::string::npos ? "" : fileName.substr(dot), error);
  if (!palette) return Failed(fileName + ": " + error);
  if (!file->ownPalette) file->ownPalette = file->info.set.palette;
  file->info.set.palette = PaletteOver(*palette, *file->ownPalette);
  return ModelAnswer(handle, *file);
}

EMSCRIPTEN_KEEPALIVE int noxa_back_palette(int handle) {
  OpenFile* file = FindFile(handle);
  if (!file) return Failed("that file is not open");
  if (file->ownPalette) file->info.set.palette = *std::exchange(file->ownPalette, std::nullopt);
  return ModelAnswer(handle, *file);
}

}  // extern "C"
