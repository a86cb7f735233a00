#include "dialog_fields/dialog_integer.h"

#include <cstdint>
#include <limits>

namespace noxa::shell {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
  return at;
}

// Converts an optional sign and digits from `at`, saturating at the 32-bit
// bounds; `at` is left after the last character taken. No digits give 0 and
// take nothing, not even the sign.
std::int32_t ConvertNumber(std::string_view text, std::size_t& at) {
  std::size_t cursor = at;
  const bool negative = cursor < text.size() && text[cursor] == '-';
  if (cursor < text.size() && (text[cursor] == '-' || text[cursor] == '+')) ++cursor;
  if (cursor >= text.size() || !IsDigit(text[cursor])) return 0;
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  for (; cursor < text.size() && IsDigit(text[cursor]); ++cursor) {
    magnitude = std::min(kLimit, magnitude * 10 + (text[cursor] - '0'));
  }
  at = cursor;
  if (negative) return static_cast<std::int32_t>(-magnitude);
  return static_cast<std::int32_t>(std::min(magnitude, kLimit - 1));
}

}  // namespace

std::optional<int> ReadDialogInteger(std::string_view text) {
  text = text.substr(0, kDialogIntegerTextLimit);
  std::size_t at = SkipBlanks(text, 0);
  const char first = at < text.size() ? text[at] : '\0';
  const std::int32_t value = ConvertNumber(text, at);
  if (value == 0 && first != '0') return std::nullopt;
  at = SkipBlanks(text, at);
  if (at != text.size()) return std::nullopt;
  return value;
}

std::string WriteDialogInteger(int value) { return std::to_string(value); }

}  // namespace noxa::shell
