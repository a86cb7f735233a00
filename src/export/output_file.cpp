#include "export/output_file.h"

namespace noxa {

OutputFile::OutputFile(const std::string& path) : handle_(std::fopen(path.c_str(), "wb")) {}

OutputFile::~OutputFile() { Close(); }

void OutputFile::Write(const void* data, std::size_t size) {
  if (!handle_ || failed_ || size == 0) return;
  failed_ = std::fwrite(data, 1, size, handle_) != size;
}

bool OutputFile::Close() {
  if (!handle_) return false;
  const bool closed = std::fclose(handle_) == 0;
  handle_ = nullptr;
  return closed && !failed_;
}

}  // namespace noxa
