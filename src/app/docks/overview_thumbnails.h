#pragma once
// The pictures of the frame overview: decoded on worker threads only when a
// row is seen, each worker with a file stream of its own on the path (never
// the viewer's `file`, which the commands seek), and kept within a fixed
// memory budget. Reset drops everything of the previous file: a generation
// number tells a picture of a file no longer shown, which is thrown away.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QThreadPool>

#include "display/view_look.h"
#include "format/editing/shared_sequence.h"
#include "format/frame_set.h"

namespace noxa::shell {

// What the workers read: the file's path and the frame set the viewer read
// from it, copied so that later commands cannot change it under them.
struct OverviewSource {
  std::string path;
  FrameSet frames;
  // A frame set changed in memory: what it is read from in place of the
  // path, and the id of each frame's pixels (ViewerState::editedPieces and
  // framePictures).
  std::shared_ptr<const std::vector<StreamPiece>> pieces;
  std::shared_ptr<const SharedSequence<std::uint64_t>> pictures;
  // The view's backdrop and key colour, which each picture shows as the
  // view would.
  ViewLook look;
  // The longest side of the frames listed: every picture is drawn at the
  // one scale that fits it into the box, so that a smaller frame looks
  // smaller (0: each frame fitted alone).
  std::int32_t longestSide = 0;
};

// The longest side among the first `count` frames of `frames` that the
// overview draws (of pixels within the miniatures' limit).
std::int32_t LongestSideOf(const FrameSet& frames, int count);

// A frame's picture in the overview, and what its decode found wrong (the
// frame information dock's words, "; " between them); "" for a whole frame.
struct OverviewPicture {
  QImage image;
  QString damage;
};

class OverviewThumbnails : public QObject {
  Q_OBJECT

 public:
  // The side of the square each picture is fitted into.
  static constexpr int kBox = 64;
  // 32 MiB of decoded pictures: about 2,000 at 64 x 64, many screens of the
  // overview, while a set of 32,767 frames costs no more than a small one.
  static constexpr qsizetype kCacheBytes = qsizetype(32) << 20;

  explicit OverviewThumbnails(QObject* parent = nullptr);
  ~OverviewThumbnails() override;

  // Forgets every decode asked for, and every picture unless
  // `keepPictures`; later pictures come from `source` (null: none). Kept
  // pictures are found again by their frames' picture ids, wherever those
  // frames now stand (a source without ids keeps its pictures under the
  // frame numbers, which are the ids of the frames as read): only a source
  // with ids, after one of the same file whose frames look as they did
  // (the same palette), may keep them.
  void Reset(std::shared_ptr<const OverviewSource> source, bool keepPictures = false);
  // The picture of `frame` once decoded (a null image for a frame without
  // pixels); until then a null image, and its decode is asked for.
  QImage Picture(int frame);
  // What is wrong with `frame`, once decoded; "" until then and for a whole
  // frame. Asks for nothing.
  QString Damage(int frame) const { return damage_.value(KeyOf(frame)); }
  // True once `frame` is decoded (and still kept); asks for nothing.
  bool IsDecoded(int frame) const { return cache_.contains(KeyOf(frame)); }
  // Decodes asked for outside `first` to `last` (the rows in sight) are
  // dropped; they are asked for again when their rows are seen again.
  void KeepOnly(int first, int last);
  // Waits up to `milliseconds` for the workers to finish what they were
  // asked; the pictures they made are then waiting in the event queue.
  // False on time-out.
  bool WaitForWorkers(int milliseconds) { return pool_.waitForDone(milliseconds); }

 signals:
  void pictureReady(int frame);

 private:
  // What a frame's picture is kept under: its picture id, or its number.
  std::uint64_t KeyOf(int frame) const;
  void StartWorkerIfIdle();
  void Work();
  void Deliver(std::uint64_t generation, int frame, const OverviewPicture& picture);

  QCache<std::uint64_t, QImage> cache_{kCacheBytes};
  std::shared_ptr<const SharedSequence<std::uint64_t>> pictures_;  // the source's ids, read on this thread
  // The damaged frames decoded, kept beyond the cache: a few words each.
  QHash<std::uint64_t, QString> damage_;
  QSet<int> asked_;  // queued or being decoded, for the current generation

  std::mutex mutex_;  // guards what follows up to the pool
  std::deque<int> queue_;
  std::shared_ptr<const OverviewSource> source_;
  std::uint64_t generation_ = 0;
  int workers_ = 0;

  QThreadPool pool_;  // last: destroyed first, waiting for its workers
};

// Frame `frame` of `frames` read through `file`, centred in a clear square
// over the backdrop of `look` (its key's pixels letting that show while the
// key is on), with a small sign in the corner when the frame is damaged.
// The image is null when the frame has neither pixels to show nor damage.
// With `longestSide`, drawn at the scale of a set whose longest side that is.
OverviewPicture DecodeOverviewPicture(FileStream& file, const FrameSet& frames, int frame, const ViewLook& look = {},
                                      std::int32_t longestSide = 0);

}  // namespace noxa::shell
