/*
 * Implements OutputFile. The constructor settles the mode, picks where the bytes go and opens that
 * path. Write and Close route every error through Fail, which keeps the first error number, and
 * Close (or the destructor through Abandon) finishes the file.
 */
#include "format/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

namespace noxa {
namespace {

std::string TemporaryPath(const std::string& path) {
  // The counter, shared by every OutputFile in the process, together with the process id gives two
  // files written at once to one path different temporary names. The name sits in the target's own
  // folder, so the rename stays within one folder.
  static std::atomic<unsigned> next{0};
  const std::filesystem::path real = path;
  const std::string name =
      "." + real.filename().string() + ".part-" + std::to_string(getpid()) + "-" + std::to_string(next++);
  return (real.parent_path() / name).string();
}

bool IsPlainFileOrMissing(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode);
}

OutputMode ModeFor(const std::string& path, OutputMode asked) {
  // A missing path or a regular file keeps WholeOrNothing; anything else stat reports falls back
  // to Direct.
  return asked == OutputMode::WholeOrNothing && IsPlainFileOrMissing(path) ? asked : OutputMode::Direct;
}

}  // namespace

bool IsDiskFull(int errorNumber) { return errorNumber == ENOSPC || errorNumber == EDQUOT; }

OutputFile::OutputFile(const std::string& path, OutputMode mode) : path_(path), mode_(ModeFor(path, mode)) {
  writingPath_ = mode_ == OutputMode::Direct ? path : TemporaryPath(path);
  // "x": a temporary name is never one that is already there.
  handle_ = std::fopen(writingPath_.c_str(), mode_ == OutputMode::Direct ? "wb" : "wbx");
  if (!handle_) error_ = errno;
}

OutputFile::~OutputFile() {
  if (mode_ == OutputMode::WholeOrNothing) Abandon();
  Close();
}

void OutputFile::Abandon() {
  if (!handle_) return;
  // Not a failure of the file: the error number keeps what went wrong, if anything did.
  const int error = error_;
  Fail();
  Close();
  // Fail may have taken a leftover errno; putting back the earlier number means ErrorNumber
  // reports only a real failure.
  error_ = error;
}

void OutputFile::Write(const void* data, std::size_t size) {
  if (!handle_ || failed_ || size == 0) return;
  if (std::fwrite(data, 1, size, handle_) != size) Fail();
}

void OutputFile::Fail() {
  if (!failed_) error_ = errno != 0 ? errno : EIO;
  failed_ = true;
}

bool OutputFile::Close() {
  if (!handle_) return false;
  if (std::fclose(handle_) != 0) Fail();
  handle_ = nullptr;
  if (mode_ == OutputMode::Direct) return !failed_;
  // A failed rename counts as a failure too, so the next line removes the temporary file and any
  // old file under the real name stays.
  if (!failed_ && std::rename(writingPath_.c_str(), path_.c_str()) != 0) Fail();
  if (failed_) std::remove(writingPath_.c_str());
  return !failed_;
}

}  // namespace noxa
