#pragma once
// An animation ready for an encoder: its canvas, frame rate, loop count and
// frames. Frames are made one at a time, when the encoder asks for them, so
// that a long animation never holds all its frames at once.

#include <QImage>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace noxa::tool {

struct Animation {
  int width = 1, height = 1;  // the canvas; every frame is drawn at its top left
  int fps = 12;               // 1 to 60
  int loop = 0;               // times it plays; 0 for ever
  bool dither = false;        // GIF: dither the frames whose colours must be reduced
  int frameCount = 0;
  // Frame `index` (0 to frameCount - 1), at most the canvas's size, opaque
  // (Format_RGB32) or with fully transparent pixels (Format_ARGB32, from
  // --transparent); a null image for a frame without pixels. The canvas
  // around a frame is transparent.
  std::function<QImage(int index)> frame;
  bool overwrite = true;  // false: a file of other bytes at the path is left as it is (WriteWholeFile)
  // Set from outside (an interrupt): the encoder begins no further frame and
  // writes nothing.
  const std::atomic<bool>* stop = nullptr;
  bool Stopped() const { return stop && *stop; }
};

// When frame `index` starts, in ticks of 1 / ticksPerSecond from the start
// (index frameCount gives the end). Rounded from the exact time rather than
// summed from rounded durations, so the rate holds over the whole animation
// and no two durations differ by more than one tick.
std::int64_t FrameStart(int fps, int index, int ticksPerSecond);

// Each writes the whole file or, on failure or when stopped, says why in
// `error` and writes nothing.
bool WriteWebpAnimation(const Animation& animation, const std::string& path, std::string& error);
bool WriteGifAnimation(const Animation& animation, const std::string& path, std::string& error);

}  // namespace noxa::tool
