// Any bytes as a sprite sheet's JSON, as the page and noxatool read one. A
// map is read or refused with a reason, never past its bytes; nesting
// beyond any map's is refused before it can exhaust the stack; each frame
// read is cut from a small picture or refused with a reason. The same bytes
// as the record an export leaves beside its list: read or refused with a
// reason, and a record read is written and read back the same.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "format/editing/sheet_onto_set.h"
#include "format/lists/export_record.h"
#include "format/sheets/sheet_map_reader.h"

namespace {

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

void ReadAsRecord(std::string_view json) {
  std::string error;
  const auto record = noxa::ReadExportRecordJson(json, error);
  if (!record) {
    Require(!error.empty(), "a record refused without a reason");
    return;
  }
  const auto again = noxa::ReadExportRecordJson(noxa::ExportRecordJson(*record), error);
  Require(again && *again == *record, "a record read is written and read back the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  ReadAsRecord(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto frames = noxa::ReadSheetMapJson(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!frames) {
    Require(!error.empty(), "refused without a reason");
    return 0;
  }
  Require(!frames->empty(), "a map read names frames");
  noxa::PictureIn sheet;
  sheet.picture = {noxa::PixelFormat::Rgba32, 8, 8, noxa::PictureBytes(8 * 8 * 4, 0x7f)};
  for (const noxa::SheetMapFrame& frame : *frames) {
    Require(frame.x >= 0 && frame.y >= 0 && frame.width >= 0 && frame.height >= 0, "a rectangle of whole numbers");
    const auto cut = noxa::CutSheetRectangle(sheet, frame, error);
    if (cut) {
      Require(cut->picture.bytes.size() == std::size_t(frame.width * frame.height * 4), "a cut holds its rectangle");
    } else {
      Require(!error.empty(), "a cut refused without a reason");
    }
  }
  return 0;
}
