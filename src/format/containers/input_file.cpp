/*
 * Opens a named path and, only if fstat shows a regular file, hands it back as a FILE* with its
 * size; any refusal is a single line put in `error`. ReadInputFile refuses a file whose size at
 * open passes the kind's limit, then reads one byte more than the limit so that a file that grew
 * is still caught. ReadInputHead uses the same open but checks no size at all. Each path that gets
 * a FILE* closes it before returning.
 */
#include "format/containers/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <new>

namespace noxa {
namespace {

const char* NotAFile(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  if (S_ISFIFO(mode)) return "is a FIFO, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  return "is not a regular file";
}

std::string TooLarge(std::uint64_t size, const InputKind& kind) {
  return "is " + std::to_string(size) + " bytes, more than " + kind.name + " holds (" + std::to_string(kind.limit) +
         " at most)";
}

// Up to `count` bytes from where `file` stands; fewer at its end. Nothing
// after a read error.
std::optional<std::vector<std::uint8_t>> ReadUpTo(std::FILE* file, std::uint64_t count, std::uint64_t expected,
                                                  std::string& error) {
  std::vector<std::uint8_t> bytes;
  try {
    // The first read asks only for the size taken at open, e.g. 100 bytes of a 65537-byte
    // allowance, so a small file never gets a buffer as large as the limit.
    bytes.resize(std::size_t(std::min(count, expected)));
    std::size_t have = std::fread(bytes.data(), 1, bytes.size(), file);
    // A file that grew since its size was taken is read on, up to `count`.
    while (have == bytes.size() && have < count) {
      // The buffer grows by 64 KiB at a time, never past `count`; the loop stops at the first
      // short read.
      bytes.resize(std::size_t(std::min<std::uint64_t>(count, have + (std::uint64_t(1) << 16))));
      have += std::fread(bytes.data() + have, 1, bytes.size() - have, file);
    }
    // Trims the buffer to the bytes actually read, which may be fewer than the size taken at open.
    bytes.resize(have);
  } catch (const std::bad_alloc&) {
    error = "too large to hold in memory";
    return std::nullopt;
  }
  if (std::ferror(file)) {
    error = "cannot be read";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::FILE* OpenInputFile(const std::string& path, std::uint64_t& size, std::string& error) {
  // Without blocking: a FIFO with no writer must not hold the program.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    error = "cannot be opened for reading";
    return nullptr;
  }
  struct stat status {};
  const bool known = ::fstat(descriptor, &status) == 0;
  if (!known || !S_ISREG(status.st_mode)) {
    error = known ? NotAFile(status.st_mode) : "cannot be read";
    ::close(descriptor);
    return nullptr;
  }
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(descriptor, "rb");
  if (file == nullptr) {
    ::close(descriptor);
    error = "cannot be opened for reading";
    return nullptr;
  }
  // A negative st_size becomes 0, so the first read asks for nothing and the growth loop does the
  // reading.
  size = std::uint64_t(std::max<off_t>(status.st_size, 0));
  return file;
}

std::optional<std::vector<std::uint8_t>> ReadInputFile(const std::string& path, const InputKind& kind,
                                                       std::string& error) {
  std::uint64_t size = 0;
  std::FILE* file = OpenInputFile(path, size, error);
  if (file == nullptr) return std::nullopt;
  if (size > kind.limit) {
    std::fclose(file);
    error = TooLarge(size, kind);
    return std::nullopt;
  }
  // Asking for limit+1 bytes is how growth past the limit shows: with limit 65536, a file that
  // grew to 70000 bytes yields 65537 and is refused below.
  std::optional<std::vector<std::uint8_t>> bytes = ReadUpTo(file, kind.limit + 1, size, error);
  std::fclose(file);
  if (bytes && bytes->size() > kind.limit) {
    // The size this line names is the bytes read (limit+1), not the file's full length.
    error = TooLarge(bytes->size(), kind);
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::vector<std::uint8_t>> ReadInputHead(const std::string& path, std::size_t count, std::string& error) {
  std::uint64_t size = 0;
  std::FILE* file = OpenInputFile(path, size, error);
  if (file == nullptr) return std::nullopt;
  // No limit applies here, since at most `count` bytes are ever read.
  std::optional<std::vector<std::uint8_t>> bytes = ReadUpTo(file, count, size, error);
  std::fclose(file);
  return bytes;
}

}  // namespace noxa
