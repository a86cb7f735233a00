#pragma once
// A read-only byte stream over a file or over bytes in memory, with a buffer
// of its own: seeks and block reads go to the file, while the decoders take
// words and bytes straight from memory. A file small enough is read whole
// when it is opened, so that stepping through its frames reads nothing more.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace noxa {

// Bytes that a stream over pieces reads at `at`, kept alive by `owner`.
struct StreamPiece {
  std::int64_t at = 0;
  std::span<const std::uint8_t> bytes;
  std::shared_ptr<const void> owner;
};

class FileStream {
 public:
  // Null when the file cannot be opened for reading or is no regular file
  // (format/containers/input_file.h), with the line that says why in `error` if given.
  static std::unique_ptr<FileStream> Open(const std::string& path, std::string* error = nullptr);
  // Open, but a file of at most `limit` bytes is read into memory at once and
  // closed: what it held when opened is what the stream gives from then on.
  static std::unique_ptr<FileStream> ReadWhole(const std::string& path, std::int64_t limit,
                                               std::string* error = nullptr);
  static std::unique_ptr<FileStream> FromBytes(std::vector<std::uint8_t> bytes);
  // Over `view`, bytes that `owner` keeps alive, without copying them: many
  // streams can read one file's bytes at once.
  static std::unique_ptr<FileStream> FromView(std::shared_ptr<const void> owner, std::span<const std::uint8_t> view);
  // Over pieces of memory at rising positions that do not overlap, without
  // copying them: one stream reads bytes that lie in several buffers as one
  // file. A position between pieces reads as the end of the stream, as one
  // past the last piece does; many streams can share the pieces.
  static std::unique_ptr<FileStream> FromPieces(std::shared_ptr<const std::vector<StreamPiece>> pieces);

  ~FileStream();
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  // Moves to an absolute position. A position past the end is taken as it
  // is (reads there give nothing); a negative one fails and keeps the position.
  bool Seek(std::int64_t position);
  std::int64_t Tell() const { return windowStart_ + (cursor_ - window_); }
  std::int64_t Size() const { return size_; }

  // Reads up to `count` bytes; returns how many were read (fewer at the end).
  std::size_t Read(void* destination, std::size_t count) {
    // Most reads are a few bytes inside the window: a frame header, a record.
    if (count != 0 && count <= Buffered()) {
      std::memcpy(destination, cursor_, count);
      cursor_ += count;
      return count;
    }
    return ReadSlow(destination, count);
  }

  // Reads and drops up to `count` bytes; returns how many (fewer at the end).
  std::size_t Discard(std::size_t count);

  // The bytes buffered at the current position, at least one unless the
  // stream has ended. The caller takes what it uses with Skip.
  std::size_t Fill();
  const std::uint8_t* Cursor() const { return cursor_; }
  std::size_t Buffered() const { return std::size_t(end_ - cursor_); }
  void Skip(std::size_t count) { cursor_ += count; }

  // One little-endian word or one byte; false when the stream has ended
  // (a lone last byte is consumed and the word is not read).
  bool ReadWord(std::uint16_t& word) {
    if (end_ - cursor_ >= 2) {
      word = static_cast<std::uint16_t>(cursor_[0] | (cursor_[1] << 8));
      cursor_ += 2;
      return true;
    }
    return ReadWordSlow(word);
  }
  bool ReadByte(std::uint8_t& byte) {
    if (cursor_ == end_ && Fill() == 0) return false;
    byte = *cursor_++;
    return true;
  }

 private:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  FileStream() = default;
  bool ReadWordSlow(std::uint16_t& word);
  // Over pieces: the window becomes the piece that holds `position`, or an
  // empty one at it.
  void SeekPiece(std::int64_t position);
  std::size_t ReadSlow(void* destination, std::size_t count);

  std::FILE* handle_ = nullptr;                             // null for a stream over memory
  std::vector<std::uint8_t> memory_;                        // the bytes of a stream over memory it owns
  std::shared_ptr<const void> owner_;                       // what keeps the bytes of a view alive
  std::shared_ptr<const std::vector<StreamPiece>> pieces_;  // a stream over pieces
  const std::uint8_t* base_ = nullptr;                      // the first byte of a stream over memory
  std::vector<std::uint8_t> buffer_;                        // read-ahead of a stream over a file
  std::int64_t size_ = 0;
  // The buffered window [window_, end_) holds the bytes from windowStart_.
  const std::uint8_t* window_ = nullptr;
  const std::uint8_t* cursor_ = nullptr;
  const std::uint8_t* end_ = nullptr;
  std::int64_t windowStart_ = 0;
};

}  // namespace noxa
