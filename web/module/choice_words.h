#pragma once
// The page's words for a choice out of its range, which takes noxatool's
// ranges (tool_options/option_rows.h) for the same choices.

#include <string>

#include "tool_options/option_rows.h"

namespace noxa::web {

inline bool InRange(int value, const tool::OptionRow& row) { return value >= row.lowest && value <= row.highest; }

// "the frame rate takes a whole number from 1 to 60"
inline std::string RangeText(const char* what, const tool::OptionRow& row) {
  return std::string(what) + " takes a whole number from " + std::to_string(row.lowest) + " to " +
         std::to_string(row.highest);
}

}  // namespace noxa::web
