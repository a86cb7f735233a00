/*
 * Wraps a stdio stream so that the first failure sticks: Write goes quiet after it, Fail keeps
 * only its error number, and Close reports the whole outcome.
 */
#include "export/output_file.h"

#include <cerrno>

namespace noxa {

OutputFile::OutputFile(const std::string& path) : handle_(std::fopen(path.c_str(), "wb")) {
  if (!handle_) error_ = errno;
}

OutputFile::~OutputFile() { Close(); }

void OutputFile::Write(const void* data, std::size_t size) {
  if (!handle_ || failed_ || size == 0) return;
  if (std::fwrite(data, 1, size, handle_) != size) Fail();
}

void OutputFile::Fail() {
  // A short fwrite may leave errno at 0, so EIO is recorded instead, keeping ErrorNumber nonzero
  // after any failure.
  if (!failed_) error_ = errno != 0 ? errno : EIO;
  failed_ = true;
}

bool OutputFile::Close() {
  if (!handle_) return false;
  const bool closed = std::fclose(handle_) == 0;
  if (!closed) Fail();
  handle_ = nullptr;
  return closed && !failed_;
}

}  // namespace noxa
