#pragma once
// noxatool's option rows as JSON, for the page: it builds and checks its
// export fields from them, as the window's Export dialog does from the rows
// themselves, so its ranges and choices are noxatool's.

#include <span>
#include <string>

#include "tool_options/option_rows.h"

namespace noxa::tool {

// {"sheet": {"fps": {"kind": "integer", "lowest": 1, "highest": 60,
// "default": "12", ...}, ...}, "anim": {...}, "edit": {...}, "export": {...}}: each
// command's rows by name. An integer row has "lowest", "highest" and, when
// its lowest value stands for something, "lowestMeans"; a text row of
// fixed values its "choices"; every row its "kind", "valueName", "help",
// "default" ("" for none), "repeatable", and the field's "label" and the
// line that refuses a value it does not take ("wrong": WrongValueText by
// the field's name; "" for a flag or text); a colour row the colours its
// field suggests ("examples": kColourExamples).
std::string OptionRowsJson();

}  // namespace noxa::tool
