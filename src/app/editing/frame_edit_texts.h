#pragma once
// The texts the Move and Reverse commands ask for, read and checked against
// the set's frames: the dialog refuses a text with the line given here and
// stays open, so the command only ever gets frames the set has.

#include <optional>
#include <vector>

#include <QString>

namespace noxa::shell {

// "7-9:0": the frames to move (a list as noxatool's --frames takes it), a
// colon, and the frame they go before (the count: to the end).
struct MoveText {
  std::vector<int> frames;  // in frame order, each once
  int to = 0;
};
// Nothing, with `refusal` one line, for a text that is not such or that
// names frames a set of `count` frames lacks.
std::optional<MoveText> ReadMoveText(const QString& text, int count, QString& refusal);

// "2-6": the first and last frame of a range to reverse.
struct ReverseRange {
  int first = 0;
  int last = 0;
};
std::optional<ReverseRange> ReadReverseText(const QString& text, int count, QString& refusal);

}  // namespace noxa::shell
