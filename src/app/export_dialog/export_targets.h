#pragma once
// What the window's Export can make of the open file, and with which of
// noxatool's commands: each choice of "As" is a row naming the command, its
// option rows (the dialog's fields come from them) and how the command is
// told the format.

#include <span>

#include "tool_options/option_rows.h"

namespace noxa::shell {

// What is exported.
enum class ExportWhat { FrameOnShow, AllFrames, FrameList, Animation };

struct ExportTarget {
  const char* key;      // the choice as the settings keep it
  const char* label;    // as the dialog offers it
  const char* command;  // noxatool's subcommand
  std::span<const tool::OptionRow> options;
  const char* format;       // export's --format; "" for a command that takes it from the file name
  const char* extension;    // of the one file written (".gif"); "" for files written into a folder
  bool animation;           // made of the animation, not of frames
  const char* unfitOption;  // a row of the command that does not apply to this choice; "" for none
};

std::span<const ExportTarget> ExportTargets();

// The row keyed `key`, or the first (PNG files) for a key of none.
const ExportTarget& ExportTargetKeyed(const char* key);

// Rows the window answers itself: where the files go (a field of its own),
// which frames and which format (the dialog's "What" and "As"), the workers,
// the progress and the summary, replacing files (it asks), the palette
// alone (not an export of frames), and the file a copy stands for (the set
// on show, when it has changes not saved).
bool AnsweredByTheWindow(const tool::OptionRow& row);

}  // namespace noxa::shell
