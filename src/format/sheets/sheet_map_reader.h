#pragma once
// A sheet's JSON read back: where each frame lies on which picture, in the
// sheet's order, for every layout `noxatool sheet` writes (format/sheets/sheet_map.h)
// and Phaser's multi-atlas of a split sheet. Standard library only, so that
// noxatool, the window and the page read a map alike.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace noxa {

struct SheetMapFrame {
  std::string image;  // the picture's name as the map gives it
  std::string name;   // the frame as the map names it, for messages
  long long x = 0, y = 0, width = 0, height = 0;
};

// The frames of the map in `json`. The hash layout's "frames" object is
// taken by each frame's place on the sheet (top to bottom, then left to
// right), which is the order sheet lays frames out in; its keys' order is
// not kept by JSON readers. A UTF-8 byte-order mark before the JSON is
// skipped. Nothing, with `error` one line ("names no
// frames", "not JSON (...)"), for a map that cannot be read.
std::optional<std::vector<SheetMapFrame>> ReadSheetMapJson(std::string_view json, std::string& error);

// A frame of a map file on disk, its picture's path found.
struct SheetFrame {
  std::filesystem::path map;    // the JSON that names the frame
  std::filesystem::path image;  // the picture it is cut from
  std::string name;             // as the map names it, for messages
  long long x = 0, y = 0, width = 0, height = 0;
};

// The frames of the map file at `path` (read as format/containers/input_file.h reads a
// sheet's map), each picture beside the map unless the map gives a full
// path: noxatool and the window read a map file alike. Nothing, with `error`
// one line, for a file that cannot be read or a map that names no frames.
std::optional<std::vector<SheetFrame>> ReadSheetMap(const std::filesystem::path& path, std::string& error);

}  // namespace noxa
