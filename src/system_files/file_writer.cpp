#include "system_files/file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

namespace noxa {
namespace {

namespace fs = std::filesystem;

// How long a write waits for another program's lock on the same file: its
// read-to-rename of one file, never a user's whole session.
constexpr auto kLockWait = std::chrono::seconds(30);

std::mutex hookMutex;
std::function<void(const std::string&)> testHook;

void RunTestHook(const std::string& path) {
  std::function<void(const std::string&)> hook;
  {
    const std::lock_guard<std::mutex> lock(hookMutex);
    hook = testHook;
  }
  if (hook) {
    hook(path);
    return;
  }
  if (const char* command = std::getenv("NOXA_WRITER_TEST_HOOK"); command && *command) {
    [[maybe_unused]] const int status = std::system(command);
  }
}

// The file a chain of symbolic links ends at, existing or not; the path
// itself when it is no link. Empty after too many links (a loop).
std::string FollowLinks(const std::string& path) {
  fs::path at = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(at, error))) return at.string();
    const fs::path target = fs::read_symlink(at, error);
    if (error) return at.string();
    at = target.is_absolute() ? target : at.parent_path() / target;
  }
  return "";
}

std::string FolderOf(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  return folder.empty() ? std::string(".") : folder.string();
}

ReadStamp StampOf(const struct stat& info) {
  return {std::uint64_t(info.st_dev), std::uint64_t(info.st_ino), std::int64_t(info.st_size),
          std::int64_t(info.st_mtim.tv_sec), std::int64_t(info.st_mtim.tv_nsec)};
}

WriteResult Failed(const WriteResult& of, WriteFailure failure, std::string why, int errorNumber = 0) {
  WriteResult result;
  result.written = of.written;
  result.failure = failure;
  result.error = std::move(why);
  result.errorNumber = errorNumber;
  return result;
}

bool ProcessGone(long pid) { return pid > 0 && pid != long(getpid()) && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH; }

// The process number in a name ".NAME.part-PID-N", or -1 for any other name.
long TemporaryOwner(const std::string& name) {
  const std::size_t part = name.rfind(".part-");
  if (name.size() < 2 || name[0] != '.' || part == std::string::npos || part == 0) return -1;
  const std::string tail = name.substr(part + 6);
  const std::size_t dash = tail.find('-');
  if (dash == 0 || dash == std::string::npos || dash + 1 == tail.size()) return -1;
  const auto digits = [](const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(tail.substr(0, dash)) || !digits(tail.substr(dash + 1)) || dash > 9) return -1;
  return std::stol(tail.substr(0, dash));
}

// Once a process: the temporary files of ours in `folder` whose process is
// gone (a kill, a power cut between the link and the rename) are removed.
void RemoveStaleTemporaries(const std::string& folder) {
  static std::mutex mutex;
  static std::set<std::string> swept;
  {
    const std::lock_guard<std::mutex> lock(mutex);
    if (!swept.insert(folder).second) return;
  }
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (!ProcessGone(TemporaryOwner(name))) continue;
    const std::string path = folder + "/" + name;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
      ::unlink(path.c_str());
    }
  }
  ::closedir(listing);
}

std::string TemporaryName(const std::string& path) {
  static std::atomic<unsigned> next{0};
  const fs::path real = path;
  return (real.parent_path() /
          ("." + real.filename().string() + ".part-" + std::to_string(getpid()) + "-" + std::to_string(next++)))
      .string();
}

bool TemporaryFilesWithoutNames() {
  static const bool procFound = ::access("/proc/self/fd", X_OK) == 0;
  return procFound;
}

// A temporary file beside `path`: with `unnamed`, one without a name where
// the file system makes them, else under a name of its own (in `named`).
int OpenTemporary(const std::string& path, bool unnamed, std::string& named, int& error) {
#ifdef O_TMPFILE
  if (unnamed && TemporaryFilesWithoutNames()) {
    const int handle = ::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (handle >= 0) return named.clear(), handle;
    // Only a file system without such files goes on to a named one.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return error = errno, -1;
  }
#endif
  named = TemporaryName(path);
  const int handle = ::open(named.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (handle < 0) error = errno, named.clear();
  return handle;
}

// Gives a temporary file opened without a name the name `named`.
bool NameTemporary(int handle, const std::string& path, std::string& named, int& error) {
  if (!named.empty()) return true;
  const std::string self = "/proc/self/fd/" + std::to_string(handle);
  for (int tries = 0; tries < 100; ++tries) {
    named = TemporaryName(path);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, named.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) break;
  }
  error = errno;
  named.clear();
  return false;
}

bool WriteAll(int handle, std::span<const std::uint8_t> bytes, const std::atomic<bool>* stop, bool& stopped,
              int& error) {
  constexpr std::size_t kChunk = std::size_t(1) << 20;
  for (std::size_t done = 0; done < bytes.size();) {
    if (stop && stop->load()) return stopped = true, false;
    const ssize_t wrote = ::write(handle, bytes.data() + done, std::min(kChunk, bytes.size() - done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      error = wrote == 0 ? ENOSPC : errno;
      return false;
    }
    done += std::size_t(wrote);
  }
  return true;
}

void SyncFolder(const std::string& folder) {
  const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) return;
  ::fsync(handle);
  ::close(handle);
}

// What stands at `path` now beside what was read.
WriteFailure SinceRead(const std::string& path, const HeldFile& held) {
  struct stat now {};
  if (::stat(path.c_str(), &now) != 0) return WriteFailure::DeletedSinceRead;
  return StampOf(now) == held.Stamp() ? WriteFailure::None : WriteFailure::ChangedSinceRead;
}

// Waits for the lock `operation` on `handle` while another holds it, up to
// kLockWait or a stop. A file system without locks counts as locked.
bool Lock(int handle, int operation, const std::atomic<bool>* stop) {
  const auto until = std::chrono::steady_clock::now() + kLockWait;
  while (::flock(handle, operation | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) return true;
    if ((stop && stop->load()) || std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

WriteResult SinceReadFailure(const WriteResult& result, WriteFailure failure) {
  return Failed(result, failure,
                failure == WriteFailure::DeletedSinceRead ? "deleted since it was read; nothing written"
                                                          : "changed since it was read; nothing written");
}

// Every decision taken before a byte is written. `exists` and `existing` say
// what stands at result.written; `inPlace` is set for a device or a pipe
// that takes the bytes where it is.
WriteResult Checked(const std::string& path, const WriteOptions& options, struct stat& existing, bool& exists,
                    bool& inPlace) {
  WriteResult result;
  result.written = FollowLinks(path);
  if (result.written.empty()) {
    return Failed(result, WriteFailure::NotPlainFile, "too many symbolic links; nothing written", ELOOP);
  }
  exists = ::stat(result.written.c_str(), &existing) == 0;
  inPlace = false;
  if (options.readFirst) {
    const WriteFailure since =
        options.readFirst->Held() ? SinceRead(result.written, *options.readFirst) : WriteFailure::DeletedSinceRead;
    if (since != WriteFailure::None) return SinceReadFailure(result, since);
  }
  if (exists && !S_ISREG(existing.st_mode)) {
    if (options.devicesInPlace && (S_ISCHR(existing.st_mode) || S_ISFIFO(existing.st_mode))) {
      inPlace = true;
      return result;
    }
    return Failed(result, WriteFailure::NotPlainFile,
                  "not a plain file, so it cannot be replaced whole; nothing written");
  }
  if (exists && ((existing.st_mode & S_IWUSR) == 0 || ::access(result.written.c_str(), W_OK) != 0)) {
    // In a folder that takes no file, another name there would be refused too.
    const bool folderTakesFiles = ::access(FolderOf(result.written).c_str(), W_OK) == 0;
    return Failed(result, WriteFailure::WriteProtected,
                  folderTakesFiles
                      ? "is write-protected; nothing written (allow writing it, or save under another name)"
                      : "is write-protected, in a folder that takes no file; nothing written (save it "
                        "in another folder)",
                  EACCES);
  }
  if (exists && existing.st_nlink > 1) {
    return Failed(result, WriteFailure::OtherHardLinks,
                  "the file has " + std::to_string(existing.st_nlink - 1) + " other hard link" +
                      (existing.st_nlink == 2 ? "" : "s") +
                      ", which would keep the old bytes; nothing written (save under another name)");
  }
  return result;
}

WriteResult FolderRefuses(const WriteResult& result, int error) {
  return Failed(result, WriteFailure::FolderRefuses,
                "the folder " + FolderOf(result.written) + " does not take a temporary file (" + std::strerror(error) +
                    "); nothing written (save it in another folder)",
                error);
}

WriteResult WriteFailedAs(const WriteResult& result, bool stopped, int error) {
  if (stopped) return Failed(result, WriteFailure::Interrupted, "interrupted; the file is as it was");
  if (IsDiskFull(error))
    return Failed(result, WriteFailure::DiskFull, "the disk is full; the file is as it was", error);
  return Failed(result, WriteFailure::WriteFailed,
                std::string("cannot be written (") + std::strerror(error) + "); the file is as it was", error);
}

// A device or a pipe written where it is: what it took cannot be taken back.
WriteResult WriteInPlace(const WriteResult& result, std::initializer_list<std::span<const std::uint8_t>> parts,
                         const std::atomic<bool>* stop) {
  const int handle = ::open(result.written.c_str(), O_WRONLY | O_CLOEXEC);
  if (handle < 0) return FolderRefuses(result, errno);
  bool stopped = false;
  int error = 0;
  bool good = true;
  for (std::span<const std::uint8_t> part : parts) good = good && WriteAll(handle, part, stop, stopped, error);
  if (::close(handle) != 0 && good) good = false, error = errno;
  return good ? result : WriteFailedAs(result, stopped, error);
}

// The temporary file of result.written written whole and given the file's
// mode and owner: its handle, or -1 after a failure put in `result`. Flushed
// at once, or for a batch named at once (a small file among thousands: a name
// costs less than a link made later) and only sent on its way to the disk.
int WriteTemporary(WriteResult& result, std::initializer_list<std::span<const std::uint8_t>> parts,
                   const struct stat* existing, const std::atomic<bool>* stop, bool forBatch, std::string& named) {
  RemoveStaleTemporaries(FolderOf(result.written));
  int error = 0;
  const int handle = OpenTemporary(result.written, !forBatch, named, error);
  if (handle < 0) return result = FolderRefuses(result, error), -1;
  bool stopped = false;
  bool good = true;
  for (std::span<const std::uint8_t> part : parts) good = good && WriteAll(handle, part, stop, stopped, error);
  if (good && existing) {
    // The owner first: giving a file away can clear its set-id bits, which the mode then restores.
    [[maybe_unused]] const int owned = ::fchown(handle, existing->st_uid, existing->st_gid);
    if (::fchmod(handle, existing->st_mode & 07777) != 0) good = false, error = errno;
  }
  if (good && !forBatch && ::fsync(handle) != 0) good = false, error = errno;
  if (good && stop && stop->load()) good = false, stopped = true;
  if (good) return handle;
  ::close(handle);
  if (!named.empty()) ::unlink(named.c_str());
  result = WriteFailedAs(result, stopped, error);
  return -1;
}

// Makes sure the folder takes a temporary file, leaving nothing there; with
// `nearest`, the nearest folder on the way that is there, for a write that
// makes the rest.
WriteResult TryFolder(WriteResult result, bool nearest) {
  std::string named;
  int error = 0;
  fs::path at = result.written;
  std::error_code ignored;
  if (nearest) {
    while (at.has_parent_path() && at.parent_path() != at && !fs::exists(at.parent_path(), ignored)) {
      at = at.parent_path();
    }
  }
  const int handle = OpenTemporary(at.string(), true, named, error);
  if (handle < 0) return FolderRefuses(result, error);
  ::close(handle);
  if (!named.empty()) ::unlink(named.c_str());
  return result;
}

}  // namespace

bool IsDiskFull(int errorNumber) { return errorNumber == ENOSPC || errorNumber == EDQUOT; }

bool WriteResult::Refused() const {
  switch (failure) {
    case WriteFailure::NotPlainFile:
    case WriteFailure::OtherHardLinks:
    case WriteFailure::WriteProtected:
    case WriteFailure::FolderRefuses:
    case WriteFailure::ChangedSinceRead:
    case WriteFailure::DeletedSinceRead:
    case WriteFailure::Busy: return true;
    default: return false;
  }
}

std::string WriteResult::Why() const {
  if (Written()) return "";
  if (Refused() || failure == WriteFailure::Interrupted) return error;
  return std::strerror(errorNumber != 0 ? errorNumber : EIO);
}

HeldFile::HeldFile(const std::string& path) {
  // Without blocking: a FIFO given as the file must not hold the program
  // here; the read that follows refuses it.
  handle_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (handle_ < 0) return;
  // A writer holding the file for its rename lets go in a moment.
  Lock(handle_, LOCK_SH, nullptr);
  struct stat info {};
  if (::fstat(handle_, &info) == 0) stamp_ = StampOf(info);
}

void HeldFile::LetGo() {
  if (handle_ >= 0) ::flock(handle_, LOCK_UN);
}

HeldFile::~HeldFile() {
  if (handle_ >= 0) ::close(handle_);
}

void SetWriterTestHook(std::function<void(const std::string& path)> hook) {
  const std::lock_guard<std::mutex> lock(hookMutex);
  testHook = std::move(hook);
}

WriteResult WriteWhole(const std::string& path, std::span<const std::uint8_t> bytes, const WriteOptions& options) {
  return WriteWhole(path, {bytes}, options);
}

WriteResult WriteWhole(const std::string& path, std::initializer_list<std::span<const std::uint8_t>> parts,
                       const WriteOptions& options) {
  if (options.makeFolder && !options.checkOnly && fs::path(path).has_parent_path()) {
    std::error_code ignored;  // a folder that cannot be made shows as one that takes no temporary file
    fs::create_directories(fs::path(path).parent_path(), ignored);
  }
  // A check has no bytes to write: the hook comes before it.
  if (options.checkOnly) RunTestHook(path);
  struct stat existing {};
  bool exists = false, inPlace = false;
  WriteResult result = Checked(path, options, existing, exists, inPlace);
  if (!result.Written()) return result;
  if (options.checkOnly) return inPlace ? result : TryFolder(std::move(result), options.makeFolder);
  if (inPlace) return WriteInPlace(result, parts, options.stop);

  std::string named;
  const int handle = WriteTemporary(result, parts, exists ? &existing : nullptr, options.stop, false, named);
  if (handle < 0) return result;
  RunTestHook(result.written);
  const auto giveUp = [&](WriteResult failed) {
    ::close(handle);
    if (!named.empty()) ::unlink(named.c_str());
    return failed;
  };
  if (options.readFirst) {
    // The last check and the rename under the exclusive lock: another
    // program's write of the file waits for it, then finds the file changed.
    if (!Lock(options.readFirst->Handle(), LOCK_EX, options.stop)) {
      if (options.stop && options.stop->load()) return giveUp(WriteFailedAs(result, true, 0));
      return giveUp(
          Failed(result, WriteFailure::Busy, "is being written by another program; nothing written", EWOULDBLOCK));
    }
    const WriteFailure since = SinceRead(result.written, *options.readFirst);
    if (since != WriteFailure::None) return giveUp(SinceReadFailure(result, since));
  }
  if (options.stop && options.stop->load()) return giveUp(WriteFailedAs(result, true, 0));
  int error = 0;
  if (!NameTemporary(handle, result.written, named, error)) return giveUp(WriteFailedAs(result, false, error));
  if (::rename(named.c_str(), result.written.c_str()) != 0) return giveUp(WriteFailedAs(result, false, errno));
  ::close(handle);
  // The rename reaches the disk with the folder.
  SyncFolder(FolderOf(result.written));
  return result;
}

WriteResult WriteExported(const std::string& path, std::initializer_list<std::span<const std::uint8_t>> parts,
                          WriteBatch* batch) {
  if (batch) return batch->Add(path, parts);
  WriteOptions options;
  options.devicesInPlace = true;
  return WriteWhole(path, parts, options);
}

WriteBatch::WriteBatch(const std::atomic<bool>* stop, bool devicesInPlace)
    : stop_(stop), devicesInPlace_(devicesInPlace) {}

WriteBatch::~WriteBatch() {
  for (const Staged& file : pending_) ::unlink(file.temporary.c_str());
}

WriteResult WriteBatch::Add(const std::string& path, std::initializer_list<std::span<const std::uint8_t>> parts) {
  struct stat existing {};
  bool exists = false, inPlace = false;
  WriteOptions options;
  options.devicesInPlace = devicesInPlace_;
  WriteResult result = Checked(path, options, existing, exists, inPlace);
  if (!result.Written()) return result;
  if (inPlace) return WriteInPlace(result, parts, stop_);
  std::string named;
  const int handle = WriteTemporary(result, parts, exists ? &existing : nullptr, stop_, true, named);
  if (handle < 0) return result;
  ::close(handle);
  pending_.push_back({named, result.written});
  return result;
}

std::vector<std::string> WriteBatch::Pending() const {
  std::vector<std::string> paths;
  paths.reserve(pending_.size());
  for (const Staged& file : pending_) paths.push_back(file.path);
  return paths;
}

WriteResult WriteBatch::Commit() {
  WriteResult result;
  if (pending_.empty()) return result;
  // Every file's bytes on the disk before any rename, in one flush of each
  // file system the batch writes to: the system then writes thousands of
  // small files in few large writes, where a flush of each would wait for
  // each (minutes for 32,767 frames on a busy disk).
  std::set<std::string> folders;
  for (const Staged& file : pending_) folders.insert(FolderOf(file.path));
  std::set<dev_t> flushed;
  for (const std::string& folder : folders) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !flushed.insert(info.st_dev).second) continue;
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool synced = handle >= 0;
#ifdef __linux__
    synced = synced && ::syncfs(handle) == 0;
#else
    ::sync();
#endif
    const int error = errno;
    if (handle >= 0) ::close(handle);
    if (!synced) {
      result.written = pending_.front().path;
      for (const Staged& left : pending_) ::unlink(left.temporary.c_str());
      pending_.clear();
      return WriteFailedAs(result, false, error);
    }
  }
  folders.clear();
  std::size_t done = 0;
  for (; done < pending_.size(); ++done) {
    const Staged& file = pending_[done];
    if (::rename(file.temporary.c_str(), file.path.c_str()) != 0) {
      result.written = file.path;
      result = WriteFailedAs(result, false, errno);
      break;
    }
    placed_.push_back(file.path);
    folders.insert(FolderOf(file.path));
  }
  pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(done));
  for (const Staged& file : pending_) ::unlink(file.temporary.c_str());
  pending_.clear();
  for (const std::string& folder : folders) SyncFolder(folder);
  return result;
}

}  // namespace noxa
