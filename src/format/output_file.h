#pragma once
// A file written through a buffered stream. Writes are not checked one by
// one: a failure sticks, and Close says whether everything reached the file.
//
// Two ways to write it. Direct opens the file itself, creating it or
// emptying it when it exists, as the viewer's Save one and Save all have
// always done. WholeOrNothing writes a hidden file beside it under a name of
// its own (".<name>.part-<process>-<n>") and renames it to the real name only
// when Close finds every byte written; a write that fails, or a file never
// closed (the caller gave up, an interrupt), removes the temporary file, so
// a file under the real name is always whole and an older one stays as it was.
// A path naming something other than a plain file (a device such as
// /dev/null, a pipe) is written in place either way: a rename would replace
// it, and what a device took cannot be taken back.

#include <cstddef>
#include <cstdio>
#include <string>

namespace noxa {

// True for the errors of a full disk or an exhausted quota (ENOSPC,
// EDQUOT): every file written after one would fail the same way.
bool IsDiskFull(int errorNumber);

enum class OutputMode { Direct, WholeOrNothing };

class OutputFile {
 public:
  explicit OutputFile(const std::string& path, OutputMode mode = OutputMode::Direct);
  // Direct: closes the file as Close does. WholeOrNothing: a file not yet
  // closed is abandoned, its temporary file removed.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool IsOpen() const { return handle_ != nullptr; }

  // Does nothing once the file is closed or a write has failed.
  void Write(const void* data, std::size_t size);
  void Write(const std::string& text) { Write(text.data(), text.size()); }

  // True when the file was open and every write, the close and (for
  // WholeOrNothing) the rename succeeded. A short write on a full disk often
  // shows only here, when the stream's buffer is flushed.
  bool Close();

  // Gives the file up: WholeOrNothing removes what was written, Direct
  // closes the file as it stands.
  void Abandon();

  // The system's error number for the first failure (opening, a write, the
  // close, the rename), 0 when there was none: what tells a full disk from a
  // missing folder.
  int ErrorNumber() const { return error_; }
  bool DiskFull() const { return IsDiskFull(error_); }

  // The name the file has once closed.
  const std::string& Path() const { return path_; }

  // Where the bytes go until Close: the real path for Direct.
  const std::string& WritingPath() const { return writingPath_; }

 private:
  void Fail();

  std::string path_;
  std::string writingPath_;
  OutputMode mode_;
  std::FILE* handle_ = nullptr;
  bool failed_ = false;
  int error_ = 0;
};

}  // namespace noxa
