#pragma once
// The one record of the viewer: the open file, its frame table, the frame on
// show and its decoded pixels, the information texts, the export notice and
// the display objects. Commands, export, display and painting read and write
// it in place; each takes it by reference.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "format/editing/shared_sequence.h"
#include "format/file_stream.h"
#include "format/file_writer.h"
#include "format/frame_set.h"
#include "format/pixel_buffer.h"
#include "ports/display_driver.h"
#include "ports/surface.h"

namespace noxa {

struct ViewerState {
  // The file of the last Open that chose a file and could open it.
  std::unique_ptr<FileStream> file;
  // What that file was when Open read it (taken before the read, its lock
  // let go after), so that a save over it finds a change another program
  // made since. Null when no file is open.
  std::shared_ptr<HeldFile> heldFile;
  // While a frame set changed in the window is shown: what `file` reads (the
  // file's bytes and the new frames' streams, FileStream::FromPieces), and
  // the rows frames.frameTable holds, shared with the editing model, so that
  // the next change brings the table up to date in place (TakeChange). Null
  // and empty for a file as read.
  std::shared_ptr<const std::vector<StreamPiece>> editedPieces;
  SharedSequence<FrameEntry> editedRows;
  // Every change undone: editedPieces hold the file's bytes as Open read
  // them, and the table is Open's, its rows where the file holds its frames.
  bool editedAsOpened = false;
  // For each row of the frame table the id of its frame's pixels (rows with
  // one id look the same), while a set changed in the window is shown or
  // after its save; null for a file as read.
  std::shared_ptr<const SharedSequence<std::uint64_t>> framePictures;
  int fileOpen = 0;    // 1 while a recognised file is shown
  int multiFrame = 0;  // 1 for a TGP or TAF file (the frame table is in use)
  // The open file's model: video, numFrames, frameTable and palette. Open
  // takes a new file's fields over one by one, in the order its messages
  // need; a TBF leaves frameTable and palette as they were, unused.
  FrameSet frames;
  int currentFrame = 0;
  int width = 0;
  int height = 0;
  int compressed = 0;
  // width x height x bytes per pixel, as a 32-bit value (it may have wrapped
  // for a frame that was refused; the pixel buffer is then empty).
  int pixelBufferSize = 0;
  // The current frame at bitsPerPixel, or null. Shared: the image surface
  // may be laid over the same memory (DisplayDriver::CreateSurfaceFor).
  std::shared_ptr<std::uint8_t[]> pixelBuffer;
  std::string filePath;
  std::string fileName;
  std::string fileExt;
  std::string fileInfoText;
  int savingFlag = 0;
  std::string savingText;

  // Display objects, made by the display set-up.
  std::unique_ptr<DisplayDriver> directDraw;
  WindowHandle mainFrameWindow = nullptr;
  std::unique_ptr<PrimarySurface> primarySurface;
  std::unique_ptr<Clipper> clipper;
  std::unique_ptr<Surface> backgroundSurface;
  std::unique_ptr<Surface> imageSurface;
  std::int32_t screenWidth = 0;
  std::int32_t screenHeight = 0;
  std::uint32_t bitsPerPixel = 0;
  std::string ddrawInfoText;
};

}  // namespace noxa
