/*
 * Opens a picture file and reads its frame set, saying why when that fails. Both ways in meet in
 * the OpenContainer that takes a FileStream. A null stream is CannotOpen, and a set whose
 * container format is None is NotRecognised; the stream stays in the result beside the set.
 */
#include "format/open_container.h"

namespace noxa {
namespace {

// The one place a picture file is opened.
std::unique_ptr<FileStream> OpenFile(const std::string& path) { return FileStream::Open(path); }

}  // namespace

OpenedContainer OpenContainer(const std::string& path) { return OpenContainer(OpenFile(path)); }

OpenedContainer OpenContainer(std::unique_ptr<FileStream> file) {
  OpenedContainer container;
  container.file = std::move(file);
  if (!container.file) {
    container.failure = OpenFailure::CannotOpen;
    return container;
  }
  container.set = ReadFrameSet(*container.file);
  if (container.set.container == ImageFormat::None) container.failure = OpenFailure::NotRecognised;
  return container;
}

ImageFormat ContainerFormatAt(const std::string& path) {
  const std::unique_ptr<FileStream> file = OpenFile(path);
  // The stream is closed when `file` goes out of scope; only the format is returned.
  return file ? RecognizeFormat(*file) : ImageFormat::None;
}

const char* OpenFailureText(OpenFailure failure) {
  switch (failure) {
    case OpenFailure::CannotOpen: return "cannot be opened for reading";
    case OpenFailure::NotRecognised: return "not a TBF, TGP or TAF file (unknown signature)";
    case OpenFailure::None: break;
  }
  // OpenFailure::None has no text, so it gets an empty string.
  return "";
}

}  // namespace noxa
