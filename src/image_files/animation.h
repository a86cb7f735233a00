#pragma once
// An animation ready for an encoder: its canvas, frame rate, loop count and
// frames. Frames are made one at a time, when the encoder asks for them, so
// that a long animation never holds all its frames at once. The encoders
// make the file's bytes in memory; writing them is the caller's.

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "format/containers/frame_table.h"
#include "format/pixels/picture.h"

namespace noxa::image_files {

struct Animation {
  int width = 1, height = 1;  // the canvas; every frame is drawn at its top left
  int fps = 12;               // 1 to 60
  int loop = 0;               // times it plays; 0 for ever
  bool dither = false;        // GIF: dither the frames whose colours must be reduced
  // GIF: threads of its own that reduce frames side by side (each frame on
  // one thread, so its bytes are the same whatever the count); 1 reduces
  // every frame on the calling thread and starts no thread, as a build
  // without threads needs.
  int jobs = 1;
  int frameCount = 0;
  // Frame `index` (0 to frameCount - 1), an Rgba32 picture at most the
  // canvas's size, opaque or with clear pixels; an empty picture for a frame
  // without pixels. The canvas around a frame is transparent.
  // Always called on the calling thread, in order.
  std::function<Picture(int index)> frame;
  // Called now and then while a frame is encoded, for a caller that watches
  // a long encode for signs of life; may be empty. Only ever called on the
  // calling thread.
  std::function<void()> working;
  // Called each time a frame is in the file, with how many frames it holds
  // so far: with threads, frames are asked for ahead of being written, so
  // this, not `frame`, is the count of frames done. May be empty. Only ever
  // called on the calling thread.
  std::function<void(int count)> written;
  // Set from outside (an interrupt): the encoder begins no further frame and
  // makes nothing. May be null.
  const std::atomic<bool>* stop = nullptr;
  bool Stopped() const { return stop && *stop; }
};

enum class AnimationKind { Webp, Gif };

// Sizes the canvas to hold the largest of `frames` enlarged `scale` times;
// an empty frame leaves it at least 1 x 1, the least an image can be. False
// when the canvas is larger than `kind` can hold or than a frame may be.
bool FitCanvas(Animation& animation, std::span<const FrameEntry> frames, int scale, AnimationKind kind);

// Nearest neighbour: every pixel of an Rgba32 picture becomes a `scale` x
// `scale` block (FitCanvas has already bounded the enlarged frame). Empty,
// with `refusal` saying why, when memory is short.
Picture Enlarge(Picture frame, int scale, PictureRefusal& refusal);

// When frame `index` starts, in ticks of 1 / ticksPerSecond from the start
// (index frameCount gives the end). Rounded from the exact time rather than
// summed from rounded durations, so the rate holds over the whole animation
// and no two durations differ by more than one tick.
std::int64_t FrameStart(int fps, int index, int ticksPerSecond);

// Each makes the whole file in `encoded` or, on failure or when stopped,
// says why in `error` and leaves `encoded` empty.
bool EncodeWebpAnimation(const Animation& animation, std::vector<std::uint8_t>& encoded, std::string& error);
bool EncodeGifAnimation(const Animation& animation, std::vector<std::uint8_t>& encoded, std::string& error);

}  // namespace noxa::image_files
