#pragma once
// A container opened from a path: the one place a picture file is opened, by
// the viewer's Open and its Next and Previous file, noxatool's commands and
// the thumbnailer alike.

#include <memory>
#include <string>

#include "format/containers/file_stream.h"
#include "format/containers/frame_set.h"
#include "format/containers/frame_table.h"

namespace noxa {

enum class OpenFailure { None, CannotOpen, NotRecognised };

struct OpenedContainer {
  // Null when the file cannot be opened. Otherwise open, an unrecognised file
  // too, for decoding the frames (or reading the bytes some other way).
  std::unique_ptr<FileStream> file;
  FrameSet set;  // the reader's model; container None when not recognised
  OpenFailure failure = OpenFailure::None;
  std::string cannotOpen;  // CannotOpen: why, when known ("is a folder, not a file")

  bool Recognised() const { return failure == OpenFailure::None; }
  // What is wrong in one line: the reason the file could not be opened
  // when known, else OpenFailureText's.
  std::string FailureText() const;
};

// Opens `path` and reads its whole container (ReadFrameSet).
OpenedContainer OpenContainer(const std::string& path);

// Reads the whole container of a stream already open: bytes in memory, as
// the page holds a file. A null stream is a file that cannot be opened.
OpenedContainer OpenContainer(std::unique_ptr<FileStream> file);

// The container the file's signature names, reading nothing more: None when
// it cannot be opened or is not recognised. For a caller that only tells
// picture files apart (a folder's files).
ImageFormat ContainerFormatAt(const std::string& path);

// What is wrong, in noxatool's words: "cannot be opened for reading", "not a
// TBF, TGP or TAF file (unknown signature)"; "" for None.
const char* OpenFailureText(OpenFailure failure);

}  // namespace noxa
