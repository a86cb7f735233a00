#pragma once
// A file written through a buffered stream. Opening creates it, or empties
// it when it exists. Writes are not checked one by one: a failure sticks, and
// Close says whether everything reached the file.

#include <cstddef>
#include <cstdio>
#include <string>

namespace noxa {

class OutputFile {
 public:
  explicit OutputFile(const std::string& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool IsOpen() const { return handle_ != nullptr; }

  // Does nothing once the file is closed or a write has failed.
  void Write(const void* data, std::size_t size);
  void Write(const std::string& text) { Write(text.data(), text.size()); }

  // True when the file was open and every write and the close succeeded.
  // A short write on a full disk often shows only here, when the stream's
  // buffer is flushed.
  bool Close();

  // The system's error number for the first failure (opening, a write, the
  // close), 0 when there was none: what tells a full disk from a missing
  // folder.
  int ErrorNumber() const { return error_; }

 private:
  void Fail();

  std::FILE* handle_ = nullptr;
  bool failed_ = false;
  int error_ = 0;
};

}  // namespace noxa
