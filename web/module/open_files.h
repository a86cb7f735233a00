#pragma once
// The files the page has open in this worker's module, and the one answer
// each call leaves for the worker to read (see core_calls.cpp). The viewing
// calls and the editing calls (edit_calls.cpp) share them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "format/containers/frame_table.h"
#include "format/editing/edited_frame_set.h"
#include "format/words/container_info.h"

namespace noxa::web {

inline constexpr const char* kMemoryShort = "not enough memory for this (the page's core may use at most 2 GiB)";

struct OpenFile {
  std::string name;
  // What the viewing calls read: the file as opened, or once it is changed,
  // the bytes a save would write (`shown` keeps them).
  ContainerInfo info;
  std::shared_ptr<const std::vector<std::uint8_t>> shown;
  // The file's bytes as opened; the editing model starts from them at the
  // first change and keeps every change after it.
  std::shared_ptr<const std::vector<std::uint8_t>> opened;
  std::optional<EditedFrameSet> edit;
  // The set's own palette while another is tried in its place.
  std::optional<Palette> ownPalette;
};

OpenFile* FindFile(int handle);

// The call's answer: 1 with its text (JSON) and bytes, or 0 with the line
// that says why it failed.
int Done(std::string text, std::vector<std::uint8_t> bytes = {});
int Failed(std::string line);

// The file's model (JSON) and its table (frame sizes, then a paletted set's
// colours), as noxa_open answers them.
std::string ModelJson(int handle, const OpenFile& file);
std::vector<std::uint8_t> TableBytes(const ContainerInfo& info);
// The model and table of `file` as the call's answer.
int ModelAnswer(int handle, const OpenFile& file);

}  // namespace noxa::web
