// Reads any text as a dialog's integer field. Whatever the text, reading
// ends without a fault; whatever it reads, the text the field would show for
// that value reads back as the same value.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dialog_fields/dialog_integer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<int> value = noxa::shell::ReadDialogInteger(text);
  if (!value) return 0;
  const std::string shown = noxa::shell::WriteDialogInteger(*value);
  const std::optional<int> again = noxa::shell::ReadDialogInteger(shown);
  if (again != value) {
    std::fprintf(stderr, "read %d, shown as \"%s\", read back as %s\n", *value, shown.c_str(),
                 again ? std::to_string(*again).c_str() : "nothing");
    std::abort();
  }
  return 0;
}
