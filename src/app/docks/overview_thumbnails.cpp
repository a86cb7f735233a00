#include "app/docks/overview_thumbnails.h"

#include <algorithm>

#include <QPainter>
#include <QThread>

#include "format/file_stream.h"
#include "format/frame_miniature.h"
#include "qt_images/image_output.h"

namespace noxa::shell {

QImage DecodeOverviewPicture(FileStream& file, const FrameSet& frames, int frame) {
  const QImage bgr = qt_images::QImageOf(DecodeMiniature(file, frames, frame, OverviewThumbnails::kBox));
  if (bgr.isNull()) return {};
  // Centred in a clear square, so that every row of the grid lines up.
  QImage square(OverviewThumbnails::kBox, OverviewThumbnails::kBox, QImage::Format_ARGB32_Premultiplied);
  square.fill(Qt::transparent);
  QPainter painter(&square);
  painter.drawImage(QPoint((square.width() - bgr.width()) / 2, (square.height() - bgr.height()) / 2), bgr);
  return square;
}

OverviewThumbnails::OverviewThumbnails(QObject* parent) : QObject(parent) {
  // The window keeps a core of its own; on one core a single worker.
  pool_.setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 4));
}

OverviewThumbnails::~OverviewThumbnails() {
  {
    const std::lock_guard lock(mutex_);
    queue_.clear();
  }
  pool_.waitForDone();
}

void OverviewThumbnails::Reset(std::shared_ptr<const OverviewSource> source, bool keepPictures) {
  if (!keepPictures || !source || !source->pictures) cache_.clear();
  pictures_ = source ? source->pictures : nullptr;
  asked_.clear();
  const std::lock_guard lock(mutex_);
  queue_.clear();
  source_ = std::move(source);
  ++generation_;
}

std::uint64_t OverviewThumbnails::KeyOf(int frame) const {
  if (pictures_ && frame >= 0 && std::size_t(frame) < pictures_->size()) return (*pictures_)[std::size_t(frame)];
  return std::uint64_t(frame);
}

QImage OverviewThumbnails::Picture(int frame) {
  if (const QImage* cached = cache_.object(KeyOf(frame))) return *cached;
  if (asked_.contains(frame)) return {};
  {
    const std::lock_guard lock(mutex_);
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
    if (outside(frame)) asked_.remove(frame);
  }
  std::erase_if(queue_, outside);
}

void OverviewThumbnails::StartWorkerIfIdle() {
  {
    const std::lock_guard lock(mutex_);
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
      if (queue_.empty() || !source_) {
        --workers_;
        return;
      }
      frame = queue_.front();
      queue_.pop_front();
      generation = generation_;
      source = source_;
    }
    if (source != readFrom) {
      file.reset();
      file = source->pieces ? FileStream::FromPieces(source->pieces) : FileStream::Open(source->path);
      readFrom = source;
    }
    const QImage picture = file ? DecodeOverviewPicture(*file, source->frames, frame) : QImage();
    QMetaObject::invokeMethod(
        this, [this, generation, frame, picture] { Deliver(generation, frame, picture); }, Qt::QueuedConnection);
  }
}

void OverviewThumbnails::Deliver(std::uint64_t generation, int frame, const QImage& picture) {
  {
    const std::lock_guard lock(mutex_);
    if (generation != generation_) return;
  }
  asked_.remove(frame);
  cache_.insert(KeyOf(frame), new QImage(picture), std::max<qsizetype>(1, picture.sizeInBytes()));
  emit pictureReady(frame);
}

}  // namespace noxa::shell
