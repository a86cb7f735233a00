#pragma once
// The one way the programs write a file. The new bytes go to a temporary file
// in the same folder, are flushed to the disk and renamed over the file, so
// the name holds either the old file or the whole new one at every moment: a
// full disk, an interrupt, a crash or a kill before the rename leaves the
// file as it was. Where the file system allows, the temporary file has no
// name until it is whole (O_TMPFILE, then a link under ".NAME.part-PID-N" and
// the rename at once, since a link cannot replace a name); elsewhere, and
// for the small files of a batch, it is made under that name. The first
// write into a folder removes the temporary files of that kind left there by
// processes that are gone.
//
// A symbolic link is followed: the file it points to is written and the link
// stays. An existing file keeps its mode, and its owner and group where the
// process may give them. Refused, with nothing written: a file with other
// hard links (a rename would part this name from them), a write-protected
// file (no write bit for its owner, or one this user may not write; root is
// refused the same way), a name that is not a plain file (unless the caller
// lets a device or a pipe take the bytes in place), and a folder that takes
// no temporary file.
//
// A file that was read first is held (HeldFile) from the read to the rename:
// a shared advisory lock while the caller works, an exclusive one for the
// last check and the rename, so that two programs replacing one file are
// told apart. When the file is no longer the one read (another file under
// its name, another size or modification time) or is gone, the write is
// refused and the caller decides what to do.
//
// Standard library and POSIX (with Linux's O_TMPFILE and syncfs where
// there).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace noxa {

// True for the errors of a full disk or an exhausted quota (ENOSPC,
// EDQUOT): every file written after one would fail the same way.
bool IsDiskFull(int errorNumber);

enum class WriteFailure {
  None,
  NotPlainFile,      // a folder, a device or a pipe not allowed in place, a loop of links
  OtherHardLinks,    // the file has other names, which a rename would leave with the old bytes
  WriteProtected,    // no write bit for its owner, or this user may not write it
  FolderRefuses,     // no temporary file can be made beside the file (rights, a read-only disk, no folder)
  ChangedSinceRead,  // another file under its name, or another size or modification time
  DeletedSinceRead,  // nothing under its name any more
  Busy,              // another program held the file for its own write for too long
  DiskFull,          // the disk or the quota filled while writing
  WriteFailed,       // any other failure to write, flush or rename
  Interrupted,       // `stop` was set before the rename
};

struct WriteResult {
  WriteFailure failure = WriteFailure::None;
  std::string written;  // the file written (or that would have been): a link's target for a link
  std::string error;    // one line: what went wrong and that the file is as it was; "" when written
  int errorNumber = 0;  // the system's error, where one was met

  bool Written() const { return failure == WriteFailure::None; }
  bool DiskFull() const { return failure == WriteFailure::DiskFull; }
  // Refused before a byte was written: the file could not be created at all.
  bool Refused() const;
  // Why, in few words: the line above for a refusal or an interrupt, the
  // system's words ("No space left on device") for a failure of the disk.
  std::string Why() const;
};

// What a file was when it was read: enough to tell that it is not the same
// file any more.
struct ReadStamp {
  std::uint64_t device = 0, inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;

  bool operator==(const ReadStamp&) const = default;
};

// A file about to be read and later written over: opened (links followed),
// its stamp taken and a shared advisory lock put on it, all before the caller
// reads it, so a change made after the stamp is always seen. Held until
// destroyed; a file system without locks only loses the lock.
class HeldFile {
 public:
  explicit HeldFile(const std::string& path);
  ~HeldFile();
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  // Lets go of the shared lock, keeping the stamp and the handle for the
  // write's last check: for a file read once and shown for long (the
  // window's), which other programs may write meanwhile. Their change is
  // then found by the write, as it would be found under the lock.
  void LetGo();

  bool Held() const { return handle_ >= 0; }
  const ReadStamp& Stamp() const { return stamp_; }
  int Handle() const { return handle_; }

 private:
  int handle_ = -1;
  ReadStamp stamp_;
};

struct WriteOptions {
  const HeldFile* readFirst = nullptr;      // the bytes replace this file as read
  const std::atomic<bool>* stop = nullptr;  // looked at between writes and before the rename
  bool checkOnly = false;                   // every decision made and nothing written (a dry run)
  bool devicesInPlace = false;              // a device or a pipe (/dev/null) takes the bytes where it is
  bool makeFolder = false;                  // missing folders on the way are made (a check tries their nearest)
};

// The bytes of `parts`, one after another, as the whole of `path`.
WriteResult WriteWhole(const std::string& path, std::initializer_list<std::span<const std::uint8_t>> parts,
                       const WriteOptions& options = {});
WriteResult WriteWhole(const std::string& path, std::span<const std::uint8_t> bytes, const WriteOptions& options = {});

// Many files written as one: each is made whole beside its place as it is
// added, and Commit flushes them all at once (one flush of the file system)
// and renames each into place, so a batch of thousands of files pays for one
// flush, not thousands. What is not committed is removed when the batch
// goes. Not for files read first.
class WriteBatch {
 public:
  explicit WriteBatch(const std::atomic<bool>* stop = nullptr, bool devicesInPlace = false);
  ~WriteBatch();
  WriteBatch(const WriteBatch&) = delete;
  WriteBatch& operator=(const WriteBatch&) = delete;

  // Writes the file under its temporary name; the failure as WriteWhole
  // would give it, and then nothing of this file stays.
  WriteResult Add(const std::string& path, std::initializer_list<std::span<const std::uint8_t>> parts);
  WriteResult Add(const std::string& path, std::span<const std::uint8_t> bytes) { return Add(path, {bytes}); }

  // Waits for every file added to reach the disk and puts each in its place,
  // in the order added; at the first that fails, the rest are removed and the
  // failure returned.
  WriteResult Commit();
  // The files added and not yet committed, in order; those put in their
  // places by Commit, in order.
  std::vector<std::string> Pending() const;
  const std::vector<std::string>& Placed() const { return placed_; }

 private:
  struct Staged {
    std::string temporary, path;
  };
  const std::atomic<bool>* stop_;
  bool devicesInPlace_;
  std::vector<Staged> pending_;
  std::vector<std::string> placed_;
};

// An exported file (a frame, a list, a sheet): into `batch` when given, else
// whole at once; a device or a pipe at the path takes the bytes in place.
WriteResult WriteExported(const std::string& path, std::initializer_list<std::span<const std::uint8_t>> parts,
                          WriteBatch* batch);

// For tests only: called by WriteWhole after the new bytes are whole in the
// temporary file and before the file read first is checked and renamed over
// (for a check, before it checks), with the path being written; an empty
// function takes it away. Without one, the environment variable
// NOXA_WRITER_TEST_HOOK, when set, is run as a shell command at that point
// (tests of noxatool run as a process).
void SetWriterTestHook(std::function<void(const std::string& path)> hook);

}  // namespace noxa
