/*
 * Decodes the overview's pictures on a thread pool and hands them back to the user-interface
 * thread. Picture answers from a cache keyed by picture id or frame number; on a miss it queues
 * the frame under the mutex and starts a worker if fewer than the pool's maximum are running. Each
 * worker pops frames, keeps a stream of its own per source, and posts each result back to Deliver
 * through a queued call. Reset bumps the generation so Deliver drops pictures of an older source,
 * and asked_ keeps a frame from being queued twice until its picture arrives or KeepOnly prunes
 * it.
 */
#include "app/docks/overview_thumbnails.h"

#include <algorithm>

#include <QPainter>
#include <QThread>

#include "format/containers/file_stream.h"
#include "format/decoding/key_colour.h"
#include "format/previews/frame_miniature.h"
#include "format/words/problem_text.h"
#include "qt_images/image_output.h"

namespace noxa::shell {

namespace {

// The backdrop under a picture of `area`, as the view draws it behind the
// frame; the checkerboard's squares at half the view's side, for a picture
// a few dozen pixels wide.
void PaintBackdrop(QPainter& painter, const QRect& area, const ViewLook& look) {
  switch (look.backdrop) {
    case ViewBackdrop::Black: painter.fillRect(area, Qt::black); return;
    case ViewBackdrop::Colour:
      painter.fillRect(area, QColor(look.colour.red, look.colour.green, look.colour.blue));
      return;
    case ViewBackdrop::Checkerboard: break;
  }
  constexpr int kSide = kCheckerSide / 2;
  const QColor light(kCheckerLight.red, kCheckerLight.green, kCheckerLight.blue);
  const QColor dark(kCheckerDark.red, kCheckerDark.green, kCheckerDark.blue);
  // x and y step in whole squares, so (x + y) / kSide is column plus row: the square at column 1,
  // row 0 is dark. Squares at the right and bottom edges are clipped to the area.
  for (int y = 0; y < area.height(); y += kSide) {
    for (int x = 0; x < area.width(); x += kSide) {
      const QRect square = QRect(area.left() + x, area.top() + y, kSide, kSide).intersected(area);
      painter.fillRect(square, ((x + y) / kSide) % 2 == 0 ? light : dark);
    }
  }
}

// A red disc with a white exclamation mark in the square's top right corner,
// drawn without a font: the workers draw it off the user-interface thread.
void PaintDamageSign(QPainter& painter, int side) {
  constexpr int kSign = 14;
  const QRect disc(side - kSign - 1, 1, kSign, kSign);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::white, 1));
  painter.setBrush(QColor(200, 0, 0));
  painter.drawEllipse(disc);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // The bar and dot are two pixels wide and start one pixel left of the disc's middle, so they
  // straddle it.
  const int middle = disc.left() + kSign / 2 - 1;
  painter.fillRect(QRect(middle, disc.top() + 3, 2, 5), Qt::white);
  painter.fillRect(QRect(middle, disc.top() + 9, 2, 2), Qt::white);
}

QString DamageWords(const FrameSet& frames, int frame, const DecodeReport& report) {
  const ProblemWords words = DescribeFrameProblems(frames, frame, report);
  // No problems gives "", which OverviewPicture reads as a whole frame; only the first entry's
  // lines are joined.
  if (words.frames.empty()) return {};
  QStringList lines;
  for (const std::string& line : words.frames.front()) lines << QString::fromStdString(line);
  return lines.join(QStringLiteral("; "));
}

}  // namespace

std::int32_t LongestSideOf(const FrameSet& frames, int count) {
  std::int32_t longest = 0;
  // `count` is capped at the set's frame count.
  for (int i = 0; i < std::min(count, FrameCountOf(frames)); ++i) {
    const FrameEntry row = FrameOf(frames, i);
    // The product is taken in 64 bits so that large sides cannot overflow. Frames without a
    // positive side, or with more pixels than a miniature allows, do not set the scale.
    if (row.width <= 0 || row.height <= 0 || std::int64_t(row.width) * row.height > kMiniatureMaxPixels) continue;
    longest = std::max<std::int32_t>({longest, row.width, row.height});
  }
  return longest;
}

OverviewPicture DecodeOverviewPicture(FileStream& file, const FrameSet& frames, int frame, const ViewLook& look,
                                      std::int32_t longestSide) {
  // The key only matters when the look asks for it and the video format has one. With the key on,
  // Rgba32 lets key pixels stay clear over the backdrop; otherwise Bgr24 is used.
  const bool keyed = look.keyTransparent && HasKey(frames.video);
  DecodeOptions options;
  if (keyed) options.clearKey = frames.video == kVideo8 ? look.indexKey : look.wordKey;
  const Miniature miniature =
      DecodeMiniatureWith(file, frames, frame, OverviewThumbnails::kBox,
                          keyed ? PixelFormat::Rgba32 : PixelFormat::Bgr24, options, longestSide);
  const QString damage = DamageWords(frames, frame, miniature.report);
  const QImage picture = qt_images::QImageOf(miniature.picture);
  // With neither pixels nor damage, the result's image is null.
  if (picture.isNull() && damage.isEmpty()) return {};
  // Centred in a clear square, so that every row of the grid lines up.
  QImage square(OverviewThumbnails::kBox, OverviewThumbnails::kBox, QImage::Format_ARGB32_Premultiplied);
  square.fill(Qt::transparent);
  QPainter painter(&square);
  if (!picture.isNull()) {
    // Centring example: a 40 x 30 picture in the 64 box starts at (12, 17). The backdrop covers
    // only that area, so the rest of the square stays clear.
    const QRect area(QPoint((square.width() - picture.width()) / 2, (square.height() - picture.height()) / 2),
                     picture.size());
    PaintBackdrop(painter, area, look);
    painter.drawImage(area.topLeft(), picture);
  }
  if (!damage.isEmpty()) PaintDamageSign(painter, square.width());
  return {square, damage};
}

OverviewThumbnails::OverviewThumbnails(QObject* parent) : QObject(parent) {
  // The window keeps a core of its own; on one core a single worker.
  pool_.setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 4));
}

OverviewThumbnails::~OverviewThumbnails() {
  {
    // The queue is emptied first so that each worker returns after its current frame; waitForDone
    // then blocks until they all have.
    const std::lock_guard lock(mutex_);
    queue_.clear();
  }
  pool_.waitForDone();
}

void OverviewThumbnails::Reset(std::shared_ptr<const OverviewSource> source, bool keepPictures) {
  // Pictures survive only when asked for and when the new source carries picture ids. A null
  // source, or one without ids, clears the pictures and damage.
  if (!keepPictures || !source || !source->pictures) {
    cache_.clear();
    damage_.clear();
  }
  // The ids are copied here so that KeyOf, run on this thread, needs no lock on source_.
  pictures_ = source ? source->pictures : nullptr;
  asked_.clear();
  const std::lock_guard lock(mutex_);
  queue_.clear();
  source_ = std::move(source);
  ++generation_;
}

std::uint64_t OverviewThumbnails::KeyOf(int frame) const {
  // A frame past the ids, or with no ids at all, is keyed by its number. For example, frame 5 gets
  // key 5.
  if (pictures_ && frame >= 0 && std::size_t(frame) < pictures_->size()) return (*pictures_)[std::size_t(frame)];
  return std::uint64_t(frame);
}

QImage OverviewThumbnails::Picture(int frame) {
  if (const QImage* cached = cache_.object(KeyOf(frame))) return *cached;
  // A frame already queued or being decoded waits for its Deliver and is not queued again.
  if (asked_.contains(frame)) return {};
  {
    const std::lock_guard lock(mutex_);
    // With no source nothing is queued and asked_ is left alone, so a later call asks again.
    if (!source_) return {};
    queue_.push_back(frame);
  }
  asked_.insert(frame);
  StartWorkerIfIdle();
  return {};
}

void OverviewThumbnails::KeepOnly(int first, int last) {
  const std::lock_guard lock(mutex_);
  const auto outside = [&](int frame) { return frame < first || frame > last; };
  for (int frame : queue_) {
    // Pruned frames leave asked_ so that Picture queues them again. Frames already being decoded
    // are not in the queue and stay asked.
    if (outside(frame)) asked_.remove(frame);
  }
  std::erase_if(queue_, outside);
}

void OverviewThumbnails::StartWorkerIfIdle() {
  {
    const std::lock_guard lock(mutex_);
    // The count is raised under the lock, and Work lowers it under the same lock, so no more than
    // maxThreadCount workers run.
    if (workers_ >= pool_.maxThreadCount() || queue_.empty()) return;
    ++workers_;
  }
  pool_.start([this] { Work(); });
}

// A worker takes frames until the queue is empty, whatever file they belong
// to; its stream is opened again whenever the source changes, so a stream of
// a file no longer shown is closed at the next frame.
void OverviewThumbnails::Work() {
  std::shared_ptr<const OverviewSource> readFrom;
  std::unique_ptr<FileStream> file;
  for (;;) {
    int frame = 0;
    std::uint64_t generation = 0;
    std::shared_ptr<const OverviewSource> source;
    {
      const std::lock_guard lock(mutex_);
      // The count is lowered under the same lock that showed the queue empty, so a frame queued
      // next still starts a worker.
      if (queue_.empty() || !source_) {
        --workers_;
        return;
      }
      frame = queue_.front();
      queue_.pop_front();
      // The generation is taken with the frame, so a Reset during the decode makes Deliver drop
      // this picture.
      generation = generation_;
      source = source_;
    }
    if (source != readFrom) {
      file.reset();
      // If the stream fails to open, each frame of that source is delivered as an empty picture.
      file = source->pieces ? FileStream::FromPieces(source->pieces) : FileStream::Open(source->path);
      readFrom = source;
    }
    const OverviewPicture picture =
        file ? DecodeOverviewPicture(*file, source->frames, frame, source->look, source->longestSide)
             : OverviewPicture();
    QMetaObject::invokeMethod(
        this, [this, generation, frame, picture] { Deliver(generation, frame, picture); }, Qt::QueuedConnection);
  }
}

void OverviewThumbnails::Deliver(std::uint64_t generation, int frame, const OverviewPicture& picture) {
  {
    const std::lock_guard lock(mutex_);
    // A picture from before the last Reset is dropped; that Reset already cleared asked_.
    if (generation != generation_) return;
  }
  asked_.remove(frame);
  if (!picture.damage.isEmpty()) damage_.insert(KeyOf(frame), picture.damage);
  // The cost is at least 1, so that a null image is still kept and IsDecoded holds. The cache owns
  // the copy and evicts older pictures beyond kCacheBytes.
  cache_.insert(KeyOf(frame), new QImage(picture.image), std::max<qsizetype>(1, picture.image.sizeInBytes()));
  emit pictureReady(frame);
}

}  // namespace noxa::shell
