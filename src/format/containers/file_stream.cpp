/*
 * Serves bytes through a window of pointers (window_, cursor_, end_) whose file position is
 * windowStart_. Four backings are possible: an open file read into the stream's own buffer, owned
 * memory, a borrowed view kept alive by an owner, or sparse pieces. Seek either moves the cursor
 * within the window or empties the window at the new position. Fill refills the window from the
 * backing, so a reader calls Fill whenever the cursor meets end_. ReadSlow, Discard and
 * ReadWordSlow are built on that loop.
 */
#include "format/containers/file_stream.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "format/containers/input_file.h"

namespace noxa {

std::unique_ptr<FileStream> FileStream::Open(const std::string& path, std::string* error) {
  std::uint64_t size = 0;
  std::string why;
  std::FILE* handle = OpenInputFile(path, size, why);
  if (!handle) {
    if (error) *error = std::move(why);
    return nullptr;
  }
  std::unique_ptr<FileStream> stream(new FileStream);
  stream->handle_ = handle;
  // Stdio buffering is turned off because Fill reads straight into buffer_ after seeking to the
  // position it needs.
  std::setvbuf(handle, nullptr, _IONBF, 0);  // the stream keeps its own buffer
  stream->size_ = std::int64_t(std::min<std::uint64_t>(size, std::uint64_t(INT64_MAX)));
  stream->buffer_.resize(kBufferSize);
  // The window starts empty, so the first Fill reads from the file.
  stream->window_ = stream->cursor_ = stream->end_ = stream->buffer_.data();
  return stream;
}

std::unique_ptr<FileStream> FileStream::ReadWhole(const std::string& path, std::int64_t limit, std::string* error) {
  std::unique_ptr<FileStream> stream = Open(path, error);
  // A failed open, or a file larger than limit, is returned as the windowed stream.
  if (!stream || stream->size_ > limit) return stream;
  std::vector<std::uint8_t> bytes;
  try {
    bytes.resize(std::size_t(stream->size_));
  } catch (const std::bad_alloc&) {
    return stream;  // short of memory: the window still reads it
  }
  // A file that shrank since its size was taken gives what it still held.
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), stream->handle_));
  return FromBytes(std::move(bytes));
}

std::unique_ptr<FileStream> FileStream::FromBytes(std::vector<std::uint8_t> bytes) {
  std::unique_ptr<FileStream> stream(new FileStream);
  stream->memory_ = std::move(bytes);
  stream->base_ = stream->memory_.data();
  stream->size_ = static_cast<std::int64_t>(stream->memory_.size());
  stream->window_ = stream->cursor_ = stream->base_;
  stream->end_ = stream->window_ + stream->memory_.size();
  return stream;
}

std::unique_ptr<FileStream> FileStream::FromView(std::shared_ptr<const void> owner,
                                                 std::span<const std::uint8_t> view) {
  std::unique_ptr<FileStream> stream(new FileStream);
  // The owner keeps the viewed bytes alive for the stream's lifetime; only the pointer and size
  // are stored.
  stream->owner_ = std::move(owner);
  stream->base_ = view.data();
  stream->size_ = static_cast<std::int64_t>(view.size());
  stream->window_ = stream->cursor_ = stream->base_;
  stream->end_ = stream->window_ + view.size();
  return stream;
}

std::unique_ptr<FileStream> FileStream::FromPieces(std::shared_ptr<const std::vector<StreamPiece>> pieces) {
  std::unique_ptr<FileStream> stream(new FileStream);
  if (!pieces) pieces = std::make_shared<const std::vector<StreamPiece>>();
  for (const StreamPiece& piece : *pieces) {
    // The size is the end of the furthest piece, and any gaps between pieces count toward it.
    stream->size_ = std::max(stream->size_, piece.at + std::int64_t(piece.bytes.size()));
  }
  stream->pieces_ = std::move(pieces);
  stream->SeekPiece(0);
  return stream;
}

void FileStream::SeekPiece(std::int64_t position) {
  const std::vector<StreamPiece>& pieces = *pieces_;
  // Finds the last piece that starts at or before position, which needs the pieces sorted by at. A
  // position in a gap or past every piece gets an empty window there, pointing at a static byte.
  auto after = std::upper_bound(pieces.begin(), pieces.end(), position,
                                [](std::int64_t at, const StreamPiece& piece) { return at < piece.at; });
  if (after != pieces.begin()) {
    const StreamPiece& piece = *(after - 1);
    const std::int64_t inside = position - piece.at;
    if (inside < std::int64_t(piece.bytes.size())) {
      windowStart_ = piece.at;
      window_ = piece.bytes.data();
      cursor_ = window_ + inside;
      end_ = window_ + piece.bytes.size();
      return;
    }
  }
  static constexpr std::uint8_t kNothing = 0;
  windowStart_ = position;
  window_ = cursor_ = end_ = &kNothing;
}

FileStream::~FileStream() {
  if (handle_) std::fclose(handle_);
}

bool FileStream::Seek(std::int64_t position) {
  if (position < 0) return false;
  if (pieces_) {
    SeekPiece(position);
    return true;
  }
  if (!handle_) {
    // Over memory the window is the whole stream; past the end it is empty.
    const std::int64_t clamped = std::min(position, size_);
    windowStart_ = position;
    window_ = cursor_ = base_ + clamped;
    end_ = base_ + size_;
    if (position > size_) end_ = cursor_;
    return true;
  }
  // A target inside the current window, including its end, only moves the cursor. Any other target
  // empties the window there, and the next Fill reads it.
  if (position >= windowStart_ && position <= windowStart_ + (end_ - window_)) {
    cursor_ = window_ + (position - windowStart_);
    return true;
  }
  windowStart_ = position;
  window_ = cursor_ = end_ = buffer_.data();
  return true;
}

std::size_t FileStream::Fill() {
  if (cursor_ != end_) return Buffered();
  // With pieces at 0 (10 bytes) and 10, a read that reaches 10 moves on to the second piece. If
  // the second piece starts at 20 instead, Fill returns 0 at 10 and reading stops.
  if (pieces_) {
    // The next piece may start where this one ends.
    SeekPiece(Tell());
    return Buffered();
  }
  if (!handle_) return 0;
  const std::int64_t position = Tell();
  // At or past the size, or after a failed seek, nothing is read and the window is left as it was.
  if (position >= size_) return 0;
  if (fseeko(handle_, position, SEEK_SET) != 0) return 0;
  const std::size_t got = std::fread(buffer_.data(), 1, buffer_.size(), handle_);
  windowStart_ = position;
  window_ = cursor_ = buffer_.data();
  end_ = window_ + got;
  return got;
}

std::size_t FileStream::ReadSlow(void* destination, std::size_t count) {
  auto* out = static_cast<std::uint8_t*>(destination);
  std::size_t done = 0;
  while (done < count) {
    // Copies in chunks and refills whenever the window is spent; fewer than count bytes are
    // returned when the backing runs out.
    if (cursor_ == end_ && Fill() == 0) break;
    const std::size_t take = std::min(count - done, Buffered());
    std::memcpy(out + done, cursor_, take);
    cursor_ += take;
    done += take;
  }
  return done;
}

std::size_t FileStream::Discard(std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    // Works like ReadSlow but only advances the cursor, so skipping needs no destination.
    if (cursor_ == end_ && Fill() == 0) break;
    const std::size_t take = std::min(count - done, Buffered());
    cursor_ += take;
    done += take;
  }
  return done;
}

bool FileStream::ReadWordSlow(std::uint16_t& word) {
  std::uint8_t low = 0, high = 0;
  if (!ReadByte(low)) return false;
  if (!ReadByte(high)) return false;
  // Reading 0x34 then 0x12 gives 0x1234; false is returned if either byte is missing.
  word = static_cast<std::uint16_t>(low | (high << 8));
  return true;
}

}  // namespace noxa
