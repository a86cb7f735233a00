#pragma once
// Saving a file that already holds something the user cares about (an edited
// frame set over the file it was read from): the new bytes are written whole
// to a temporary file in the same folder, flushed to the disk, given the
// file's mode and renamed over it, so that at every moment the name holds
// either the old file or the whole new one. A full disk, an interrupt or a
// crash before the rename leaves the file as it was.
//
// A symbolic link is followed: the file it points to is written and the link
// stays. A file with other hard links is refused, since a rename would part
// this name from them; so is a name that is not a plain file, and a folder
// that cannot take a temporary file. The caller then offers another name.

#include <atomic>
#include <cstdint>
#include <span>
#include <string>

namespace noxa {

enum class SaveFailure {
  None,
  NotPlainFile,    // a folder, a device, a pipe: nothing to replace whole
  OtherHardLinks,  // the file has other names, which a rename would leave with the old bytes
  FolderRefuses,   // no temporary file can be made beside the file (rights, a read-only disk)
  DiskFull,        // the disk or the quota filled while writing
  WriteFailed,     // any other failure to write, flush or rename
  Interrupted,     // `stop` was set before the rename
};

struct SaveResult {
  SaveFailure failure = SaveFailure::None;
  std::string written;  // the file that was (or would have been) written: the link's target for a link
  std::string error;    // one line saying what went wrong and that the file is as it was; "" when saved

  bool Saved() const { return failure == SaveFailure::None; }
};

// Replaces (or creates) the file at `path` with `bytes` as above. A new file
// takes the mode a new file gets (0666 less the umask); an existing one keeps
// its mode, and its owner and group where the process may give them. `stop`,
// when given, is looked at between writes and before the rename.
SaveResult SaveWholeFile(const std::string& path, std::span<const std::uint8_t> bytes,
                         const std::atomic<bool>* stop = nullptr);

}  // namespace noxa
