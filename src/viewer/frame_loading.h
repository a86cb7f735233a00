#pragma once
// The steps that turn a picture's size and pixel stream into the picture on
// show: the pixel buffer, the image surface, decoding and upload. Shared by
// the Open command and the frame commands; each step reports its own failure.

#include <cstdint>

#include "format/decoding/decoders.h"
#include "ports/user_interface.h"

namespace noxa {

struct ViewerState;

// True when `frame` is a row of the frame table and below numFrames: after an
// Open that stopped part-way, numFrames may count rows that were never built.
bool HasFrameRow(const ViewerState& state, int frame);

// Releases the image surface and leaves none.
void ReleaseImageSurface(ViewerState& state);

// Leaves no picture to show: no image surface, no pixel buffer, size 0.
void ForgetPicture(ViewerState& state);

// Sizes and allocates a pixel buffer for width x height at the display's
// depth, releasing the previous one first. It is not cleared: DecodePicture
// writes every byte of it, and nothing reads it before (without an image
// surface, nothing reads it at all). pixelBufferSize keeps the
// 32-bit product, wrapped when it overflowed. On failure (a negative side, a
// size above the pixel buffer bound, short memory) shows the allocation
// message and leaves no buffer.
bool AllocatePicturePixels(ViewerState& state, UserInterface& ui);

// Creates an image surface of width x height; on failure shows the surface
// message and leaves none.
bool CreateImageSurface(ViewerState& state, UserInterface& ui);

// Decodes the picture's stream into the pixel buffer at the display's depth.
// Whatever no decoder writes is black: the whole buffer when there is no
// file, the stream cannot be reached or VIDEO has no decoder.
void DecodePicture(ViewerState& state, PixelStream stream);

// Uploads the pixel buffer into the image surface; reports a failed lock.
void UploadPicture(ViewerState& state, UserInterface& ui);

// What a failed allocation or surface does to the rest of a frame load: a
// frame command still repaints, the Open of a frame set ends at once.
enum class AfterSetupFailure { Repaint, End };

// Makes the frame table row of currentFrame the picture on show. With no such
// row there is nothing to show: the picture is forgotten and the view repainted.
void LoadFrameRow(ViewerState& state, UserInterface& ui, AfterSetupFailure afterFailure);

}  // namespace noxa
