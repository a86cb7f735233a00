/*
 * Replaces a file whole by writing a temporary file beside it and renaming it over the name.
 * FollowLinks finds the real target, and SaveWholeFile refuses anything that is not a plain file
 * with a single link. It then creates a uniquely named temporary file, writes it in chunks through
 * WriteAll, copies the old owner and mode, flushes and renames it, and finally flushes the folder.
 * A failure before the rename removes the temporary file and yields a SaveFailure with a one-line
 * reason.
 */
#include "format/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "format/output_file.h"

namespace noxa {
namespace {

namespace fs = std::filesystem;

// The file a chain of symbolic links ends at, existing or not; the path
// itself when it is no link. Empty after too many links (a loop).
std::string FollowLinks(const std::string& path) {
  fs::path at = path;
  // At most 40 hops; a relative target is read against the folder of the link that names it.
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(at, error))) return at.string();
    const fs::path target = fs::read_symlink(at, error);
    // A link that cannot be read ends the chain at itself.
    if (error) return at.string();
    at = target.is_absolute() ? target : at.parent_path() / target;
  }
  return "";
}

std::string TemporaryName(const std::string& path) {
  // The process id and a counter that only grows keep names apart within and across processes;
  // O_EXCL refuses any clash that remains.
  static std::atomic<unsigned> next{0};
  const fs::path real = path;
  return (real.parent_path() /
          ("." + real.filename().string() + ".part-" + std::to_string(getpid()) + "-" + std::to_string(next++)))
      .string();
}

SaveResult Failed(SaveResult result, SaveFailure failure, const std::string& why) {
  result.failure = failure;
  result.error = why;
  return result;
}

bool WriteAll(int handle, std::span<const std::uint8_t> bytes, const std::atomic<bool>* stop, bool& stopped) {
  // Writes of at most 1 MiB, so `stop` is looked at after each MiB at most.
  constexpr std::size_t kChunk = std::size_t(1) << 20;
  for (std::size_t done = 0; done < bytes.size();) {
    if (stop && stop->load()) return stopped = true, false;
    const ssize_t wrote = ::write(handle, bytes.data() + done, std::min(kChunk, bytes.size() - done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      // A write of zero bytes counts as a full disk, and errno is set so IsDiskFull sees it.
      if (wrote == 0) errno = ENOSPC;
      return false;
    }
    done += std::size_t(wrote);
  }
  return true;
}

}  // namespace

SaveResult SaveWholeFile(const std::string& path, std::span<const std::uint8_t> bytes, const std::atomic<bool>* stop) {
  SaveResult result;
  result.written = FollowLinks(path);
  if (result.written.empty())
    return Failed(result, SaveFailure::NotPlainFile, "too many symbolic links; nothing written");
  struct stat existing {};
  const bool exists = ::stat(result.written.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    return Failed(result, SaveFailure::NotPlainFile,
                  "not a plain file, so it cannot be replaced whole; nothing written");
  }
  if (exists && existing.st_nlink > 1) {
    return Failed(result, SaveFailure::OtherHardLinks,
                  "the file has " + std::to_string(existing.st_nlink - 1) + " other hard link" +
                      (existing.st_nlink == 2 ? "" : "s") +
                      ", which would keep the old bytes; nothing written (save under another name)");
  }
  const std::string temporary = TemporaryName(result.written);
  // O_EXCL never opens a file already there; 0666 is reduced by the umask for a new file.
  const int handle = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (handle < 0) {
    const fs::path folder = fs::path(result.written).parent_path();
    return Failed(result, SaveFailure::FolderRefuses,
                  "the folder " + (folder.empty() ? std::string(".") : folder.string()) +
                      " does not take a temporary file (" + std::strerror(errno) +
                      "); nothing written (save under another name)");
  }
  bool stopped = false;
  bool good = WriteAll(handle, bytes, stop, stopped);
  // errno is taken at once, before the calls below can overwrite it.
  int error = good ? 0 : errno;
  if (good && exists) {
    // The owner first: giving a file away can clear its set-id bits, which the mode then restores.
    [[maybe_unused]] const int owned = ::fchown(handle, existing.st_uid, existing.st_gid);
    // 07777 keeps the permission, set-id and sticky bits and drops the file-type bits; a refused
    // fchown is ignored, so the file then keeps this process's owner.
    if (::fchmod(handle, existing.st_mode & 07777) != 0) good = false, error = errno;
  }
  if (good && ::fsync(handle) != 0) good = false, error = errno;
  // The handle is always closed, even after a failure, but the first error is the one kept.
  if (::close(handle) != 0 && good) good = false, error = errno;
  // `stop` is looked at once more, since the rename is the last moment a save can still be undone.
  if (good && stop && stop->load()) good = false, stopped = true;
  if (good && ::rename(temporary.c_str(), result.written.c_str()) != 0) good = false, error = errno;
  if (!good) {
    ::unlink(temporary.c_str());
    if (stopped) return Failed(result, SaveFailure::Interrupted, "interrupted; the file is as it was");
    if (IsDiskFull(error)) return Failed(result, SaveFailure::DiskFull, "the disk is full; the file is as it was");
    return Failed(result, SaveFailure::WriteFailed,
                  std::string("cannot be written (") + std::strerror(error) + "); the file is as it was");
  }
  // The rename reaches the disk with the folder.
  const fs::path folder = fs::path(result.written).parent_path();
  // A folder that cannot be opened or flushed does not undo the save; the result still reports it
  // saved.
  const int folderHandle = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderHandle >= 0) {
    ::fsync(folderHandle);
    ::close(folderHandle);
  }
  return result;
}

}  // namespace noxa
