#pragma once
// printf-style formatting into a text of whatever length the result needs.

#include <string>

namespace noxa {

[[gnu::format(printf, 1, 2)]] std::string FormatText(const char* format, ...);

}  // namespace noxa
