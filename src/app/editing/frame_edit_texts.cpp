/*
 * Parses the Move and Reverse dialog texts into frame numbers checked against a set of `count`
 * frames. On any bad or out-of-range text, each returns nothing and puts a one-line message
 * quoting the text into `refusal`.
 */
#include "app/editing/frame_edit_texts.h"

#include <QStringList>

#include "tool_options/frame_selection.h"

namespace noxa::shell {

std::optional<MoveText> ReadMoveText(const QString& text, int count, QString& refusal) {
  // The last colon splits the text: "7-9:0" gives the selection "7-9" and the place 0, while a
  // text with no colon or one starting with a colon is refused.
  const qsizetype colon = text.lastIndexOf(':');
  bool numberOk = false;
  const int to = colon > 0 ? text.mid(colon + 1).trimmed().toInt(&numberOk) : 0;
  const auto selection =
      colon > 0 ? noxa::tool::FrameSelection::Parse(text.left(colon).trimmed().toStdString()) : std::nullopt;
  if (!numberOk || !selection) {
    refusal = QStringLiteral("Move takes the frames and where they go, such as 7-9:0, not \"%1\"").arg(text);
    return std::nullopt;
  }
  noxa::tool::FrameSelection::Picked picked = selection->Pick(count);
  // `to` may equal `count`, meaning the end: with 10 frames "7-9:10" is taken but "7-9:11" is not.
  if (!picked.missing.empty() || to < 0 || to > count) {
    refusal = QStringLiteral("The set has frames 0 to %1: \"%2\" names others").arg(count - 1).arg(text);
    return std::nullopt;
  }
  return MoveText{std::move(picked.frames), to};
}

std::optional<ReverseRange> ReadReverseText(const QString& text, int count, QString& refusal) {
  // A text with a leading minus, such as "-1-3", splits into three parts and is refused.
  const QStringList ends = text.trimmed().split('-');
  bool firstOk = false, lastOk = false;
  const int first = ends.size() == 2 ? ends[0].trimmed().toInt(&firstOk) : 0;
  const int last = ends.size() == 2 ? ends[1].trimmed().toInt(&lastOk) : 0;
  // A single frame such as "4-4" passes, since first may equal last.
  if (!firstOk || !lastOk || first > last || first < 0 || last >= count) {
    refusal = QStringLiteral("Reverse takes a range of the set's frames 0 to %1, such as 2-6, not \"%2\"")
                  .arg(count - 1)
                  .arg(text);
    return std::nullopt;
  }
  return ReverseRange{first, last};
}

}  // namespace noxa::shell
