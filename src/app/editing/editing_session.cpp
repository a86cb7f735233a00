/*
 * Reads the whole file the viewer holds into memory and builds the editing model from it, keeping
 * beside the model the bytes and the frame set as first opened. Begin makes the model only once,
 * and Forget clears it together with everything recorded with it. IsOwnWrite compares a file on
 * disk, byte for byte, with the bytes a save last wrote.
 */
#include "app/editing/editing_session.h"

#include <QFile>

#include "format/containers/file_stream.h"
#include "viewer/viewer_state.h"

namespace noxa::shell {

EditedFrameSet* EditingSession::Begin(const ViewerState& state, std::string& error) {
  // A model already made is returned as it stands, so later changes join its undo history.
  if (set_) return &*set_;
  if (!state.file || state.fileOpen != 1) {
    error = "no frame set is shown";
    return nullptr;
  }
  FileStream& file = *state.file;
  // A negative size gives an empty buffer rather than a huge one.
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::size_t(std::max<std::int64_t>(0, file.Size())));
  const std::int64_t back = file.Tell();
  file.Seek(0);
  const std::size_t got = file.Read(bytes->data(), bytes->size());
  // The viewer's read position is put back, so its own reads carry on where they were.
  file.Seek(back);
  // A short read leaves only the bytes actually read.
  bytes->resize(got);
  std::optional<EditedFrameSet> opened = EditedFrameSet::Open(bytes, error, FramesTaken::AsShown);
  if (!opened) return nullptr;
  set_ = std::move(opened);
  opened_ = std::move(bytes);
  openedSet_ = state.frames;
  lossTold_ = false;
  shown_ = state.file.get();
  return &*set_;
}

void EditingSession::Forget() {
  set_.reset();
  opened_.reset();
  openedSet_ = {};
  shown_ = nullptr;
  lossTold_ = false;
}

bool EditingSession::IsOwnWrite(const QString& path) const {
  if (!written_) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() != qint64(written_->size())) return false;
  const QByteArray now = file.readAll();
  return now.size() == qsizetype(written_->size()) &&
         std::equal(now.begin(), now.end(), written_->begin(),
                    [](char a, std::uint8_t b) { return std::uint8_t(a) == b; });
}

}  // namespace noxa::shell
