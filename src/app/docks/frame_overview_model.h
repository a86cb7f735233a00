#pragma once
// The rows of the frame overview: one a frame, its number as text and its
// picture as decoration, the frame on show marked, what is wrong with a
// damaged frame as its tooltip. Pictures are asked for
// only when the view asks for a row's decoration, so a set of 32,767 frames
// costs nothing until its rows are seen.

#include <memory>

#include <QAbstractListModel>

#include "app/docks/overview_thumbnails.h"

namespace noxa::shell {

class FrameOverviewModel : public QAbstractListModel {
  Q_OBJECT

 public:
  // True on the row of the frame on show; false, or nothing, on the others.
  static constexpr int kOnShowRole = Qt::UserRole + 1;

  explicit FrameOverviewModel(QObject* parent = nullptr);

  // The frames of `source` (null: none), none of their pictures yet, or,
  // with `keepPictures`, those already made of the frames it still holds
  // (OverviewThumbnails::Reset).
  void ShowFrames(std::shared_ptr<const OverviewSource> source, int count, bool keepPictures = false);
  // The same rows' pictures drawn again from `source`, the rows, the frame
  // on show and the selection kept.
  void Redraw(std::shared_ptr<const OverviewSource> source);
  // Marks `frame` as the one on show (none when outside the rows).
  void MarkOnShow(int frame);
  int OnShow() const { return onShow_; }

  OverviewThumbnails& Thumbnails() { return thumbnails_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // Frames can be dragged, to move them.
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  // Asking for a picture queues its decode: the model's own cache changes
  // under a const data().
  mutable OverviewThumbnails thumbnails_;
  int count_ = 0;
  int onShow_ = -1;
};

}  // namespace noxa::shell
