/*
 * Converts the worker's transparent-colour code into a colour and turns a --frames list into frame
 * indices, with an error or warnings. It also builds the one-line warning for a damaged file.
 */
#include "export_choices.h"

#include "format/decoding/key_colour.h"
#include "tool_options/frame_selection.h"
#include "tool_options/option_rows.h"

namespace noxa::web {

std::optional<TrueColour> TransparentOf(const FrameSet& set, int code) {
  // The key code is negative, so it is tested before the general negative case. Any other negative
  // code, such as kNoColour, gives no colour. 0x336699 gives {0x33, 0x66, 0x99}.
  if (code == kKeyColour) {
    if (!HasKey(set.video)) return std::nullopt;
    return KeyTrueColour(set, DefaultKey(set.video));
  }
  if (code < 0) return std::nullopt;
  return TrueColour{std::uint8_t(code >> 16), std::uint8_t(code >> 8), std::uint8_t(code)};
}

PickedFrames PickFrames(const std::string& list, int frameCount) {
  PickedFrames picked;
  std::optional<tool::FrameSelection> selection = tool::FrameSelection();
  // An empty list keeps the default selection. Parse returns nothing for a malformed list.
  if (!list.empty()) selection = tool::FrameSelection::Parse(list);
  if (!selection) {
    picked.error = tool::WrongValueText(tool::kFramesRow, tool::Naming::Field);
    return picked;
  }
  tool::FrameSelection::Picked chosen = selection->Pick(frameCount);
  picked.frames = std::move(chosen.frames);
  // Missing frames become the error only when no frame is left; otherwise they become one warning.
  if (!chosen.missing.empty()) {
    std::string text = tool::MissingFramesText(chosen.missing, frameCount, tool::Naming::Field);
    (picked.frames.empty() ? picked.error : picked.warnings.emplace_back()) = std::move(text);
  }
  return picked;
}

std::string DamagedWarning(const ContainerInfo& info, const std::string& shows) {
  const std::vector<std::string> problems = ProblemLines(info);
  if (problems.empty()) return "";
  // Only the first problem is named.
  return "damaged: " + problems.front() + (shows.empty() ? "" : "; " + shows);
}

}  // namespace noxa::web
