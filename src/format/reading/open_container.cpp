#include "format/reading/open_container.h"
#include "format/reading/frame_set_reader.h"

#include <cstdint>

namespace noxa {
namespace {

// Picture files are rarely more than a few megabytes: read whole, their
// frames then decode straight from memory. A larger one is read as needed.
constexpr std::int64_t kReadWholeLimit = std::int64_t(64) << 20;

}  // namespace

OpenedContainer OpenContainer(const std::string& path) {
  std::string why;
  OpenedContainer container = OpenContainer(FileStream::ReadWhole(path, kReadWholeLimit, &why));
  if (container.failure == OpenFailure::CannotOpen) container.cannotOpen = std::move(why);
  return container;
}

std::string OpenedContainer::FailureText() const {
  return failure == OpenFailure::CannotOpen && !cannotOpen.empty() ? cannotOpen : OpenFailureText(failure);
}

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
  // Only the signature is read: a folder's files are told apart this way.
  const std::unique_ptr<FileStream> file = FileStream::Open(path);
  return file ? RecognizeFormat(*file) : ImageFormat::None;
}

const char* OpenFailureText(OpenFailure failure) {
  switch (failure) {
    case OpenFailure::CannotOpen: return "cannot be opened for reading";
    case OpenFailure::NotRecognised: return "not a TBF, TGP or TAF file (unknown signature)";
    case OpenFailure::None: break;
  }
  return "";
}

}  // namespace noxa
