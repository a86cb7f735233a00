// Reads any text as a sheet's map, as pack reads one (noxatool and the page
// alike). Whatever the text, reading ends without a fault, and a map read
// gives frames of whole, non-negative rectangles.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pack/sheet_map_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto frames = noxa::pack::ReadSheetMapText(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!frames) {
    if (error.empty()) std::abort();
    return 0;
  }
  for (const noxa::pack::SheetRectangle& frame : *frames) {
    if (frame.x < 0 || frame.y < 0 || frame.width < 0 || frame.height < 0 || frame.image.empty()) {
      std::fprintf(stderr, "frame %s: %s\n", frame.name.c_str(), noxa::pack::RectangleText(frame).c_str());
      std::abort();
    }
  }
  return 0;
}
