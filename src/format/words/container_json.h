#pragma once
// What `noxatool info --json` prints of a container, and what the page
// shows as the file's information: one object per file, its frames and
// their decode reports, and the problems in plain words.

#include <string>

#include "format/words/container_info.h"
#include "format/words/json_writer.h"

namespace noxa {

// Whether the file's object holds its `frames`: a caller that shows one
// frame at a time leaves them out and asks for each with WriteFrameJson, as
// writing all of a large set's rows takes long.
enum class FrameRows { Written, Left };

// The file's object, keys in alphabetical order (the order Qt's JSON
// objects keep, which noxatool has always printed). `json` is laid out with
// JsonLayout::QtIndented for noxatool's bytes.
void WriteContainerJson(JsonWriter& json, const ContainerInfo& info, FrameRows rows = FrameRows::Written);

// Frame `index`'s object, as it stands in the file's `frames` (`index` is
// below info.frames.size()).
void WriteFrameJson(JsonWriter& json, const ContainerInfo& info, int index);

// The one object alone, as its own document.
std::string ContainerJson(const ContainerInfo& info);

}  // namespace noxa
