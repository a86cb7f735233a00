#pragma once
// Reading and writing the signed integers of dialog edit fields. Kept apart
// from the Qt shell that shows the fields, so that the rules build and fuzz
// without Qt.

#include <optional>
#include <string>
#include <string_view>

namespace noxa::shell {

// Only the first this-many characters of a field are read.
inline constexpr std::size_t kDialogIntegerTextLimit = 31;

// Reads a field's text as a signed 32-bit integer: blanks and tabs around an
// optional sign and decimal digits, nothing else. A number out of range
// saturates. Empty on failure, and also when the number is 0 but the text
// (after leading blanks) does not start with "0": "", "-", "+0" and "-0" fail.
std::optional<int> ReadDialogInteger(std::string_view text);

// The text a field shows for `value` ("%d").
std::string WriteDialogInteger(int value);

}  // namespace noxa::shell
