// Reads any text as a list file. Whatever the text, reading ends without a
// fault; every name it gives stays below the list's folder, and a list
// written again from what was read reads back the same.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "format/lists/frame_list.h"
#include "format/lists/frame_list_reader.h"

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto list = noxa::ParseFrameList(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!list) return 0;
  std::string again = noxa::FrameListHeader(list->resource, list->numFrames);
  for (const std::filesystem::path& name : list->frames) {
    if (name.is_absolute() || name.empty()) Fail("a name that is not below the list's folder");
    for (const auto& part : name) {
      if (part == ".." || part == ".") Fail("a name that climbs out of the list's folder");
    }
    std::string line = name.generic_string();
    for (char& c : line) c = c == '/' ? '\\' : c;
    again += line + "\n";
  }
  const auto reread = noxa::ParseFrameList(again, error);
  if (!reread || reread->frames != list->frames) Fail("the list written again reads differently");
  return 0;
}
