/*
 * Holds a fixed table of six export choices. Each pairs a settings key and a label with a noxatool
 * subcommand and its option rows. Each also says how the format is told, either as a --format
 * value or as an output extension, and names one option row that does not apply to it.
 * ExportTargets hands out the whole table, ExportTargetKeyed picks one row by key, and
 * AnsweredByTheWindow tells which option rows the window fills in itself.
 */
#include "app/export_dialog/export_targets.h"

#include <array>
#include <cstring>

namespace noxa::shell {
namespace {

using tool::kAnimOptions;
using tool::kExportOptions;
using tool::kSheetOptions;

// clang-format off
constexpr std::array kTargets = {
    ExportTarget{.key = "png", .label = "PNG files, true colour", .command = "export", .options = kExportOptions,
                 .format = "png", .extension = "", .animation = false, .unfitOption = ""},
    // TGA files hold no alpha: export refuses --transparent for them.
    ExportTarget{.key = "tga", .label = "TGA files, the viewer's bytes", .command = "export",
                 .options = kExportOptions, .format = "tga", .extension = "", .animation = false,
                 .unfitOption = "transparent"},
    ExportTarget{.key = "sheet-png", .label = "Sprite sheet, PNG with its JSON", .command = "sheet",
                 .options = kSheetOptions, .format = "", .extension = ".png", .animation = false,
                 .unfitOption = ""},
    ExportTarget{.key = "sheet-webp", .label = "Sprite sheet, WebP with its JSON", .command = "sheet",
                 .options = kSheetOptions, .format = "", .extension = ".webp", .animation = false,
                 .unfitOption = ""},
    ExportTarget{.key = "gif", .label = "Animated GIF", .command = "anim", .options = kAnimOptions, .format = "",
                 .extension = ".gif", .animation = true, .unfitOption = ""},
    // Dithering is for GIF's reduced colours; WebP keeps every colour.
    ExportTarget{.key = "webp", .label = "Animated WebP, lossless", .command = "anim", .options = kAnimOptions,
                 .format = "", .extension = ".webp", .animation = true, .unfitOption = "dither"},
};
// clang-format on

}  // namespace

// The span views a namespace-scope constant table, so it stays valid for the whole run.
std::span<const ExportTarget> ExportTargets() { return kTargets; }

const ExportTarget& ExportTargetKeyed(const char* key) {
  for (const ExportTarget& target : kTargets) {
    if (std::strcmp(target.key, key) == 0) return target;
  }
  // A key found in no row, say "bmp", still yields a row, the "png" one, rather than an error.
  return kTargets.front();
}

// This is an exact match against a fixed list of nine names; any other row, such as "dither",
// returns false.
bool AnsweredByTheWindow(const tool::OptionRow& row) {
  for (const char* own :
       {"output", "frames", "format", "jobs", "quiet", "progress", "overwrite", "palette", "source"}) {
    if (std::strcmp(row.name, own) == 0) return true;
  }
  return false;
}

}  // namespace noxa::shell
