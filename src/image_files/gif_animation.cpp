// Animated GIF through giflib, made in memory. Each frame is an image of its own size at the
// canvas's top left, cleared to transparent when its time is over, so a
// smaller frame never shows a larger one's pixels around it.

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <deque>
#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "image_files/animation.h"
#include "image_files/indexed_frame.h"

namespace noxa::image_files {
namespace {

// Players stretch shorter delays to a tenth of a second or more.
constexpr int kShortestDelay = 2;

int AppendBytes(GifFileType* gif, const GifByteType* bytes, int size) {
  auto* encoded = static_cast<std::vector<GifByteType>*>(gif->UserData);
  encoded->insert(encoded->end(), bytes, bytes + size);
  return size;
}

// The application block that makes players loop: NETSCAPE2.0 with the number
// of repeats after the first play, 0 for ever. One play needs no block.
bool PutLoop(GifFileType* gif, int loop) {
  if (loop == 1) return true;
  const int repeats = loop == 0 ? 0 : loop - 1;
  const std::array<GifByteType, 3> count = {1, GifByteType(repeats & 0xff), GifByteType(repeats >> 8)};
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
         EGifPutExtensionBlock(gif, int(count.size()), count.data()) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool PutControl(GifFileType* gif, int delay, int transparentIndex) {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_BACKGROUND;
  control.UserInputFlag = false;
  control.DelayTime = delay;
  control.TransparentColor = transparentIndex < 0 ? NO_TRANSPARENT_COLOR : transparentIndex;
  std::array<GifByteType, 4> bytes{};
  const std::size_t size = EGifGCBToExtension(&control, bytes.data());
  return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(size), bytes.data()) == GIF_OK;
}

// A GIF colour table holds a power of two of entries, 2 to 256.
bool PutImage(GifFileType* gif, IndexedFrame& frame, const std::function<void()>& working) {
  int tableSize = 2;
  while (tableSize < int(frame.colours.size())) tableSize *= 2;
  std::array<GifColorType, 256> colours{};
  for (std::size_t i = 0; i < frame.colours.size(); ++i) {
    colours[i] = {frame.colours[i].red, frame.colours[i].green, frame.colours[i].blue};
  }
  ColorMapObject* table = GifMakeMapObject(tableSize, colours.data());
  bool ok = table && EGifPutImageDesc(gif, 0, 0, frame.width, frame.height, false, table) == GIF_OK;
  for (int y = 0; ok && y < frame.height; ++y) {
    if (working && y % 256 == 255) working();
    ok = EGifPutLine(gif, frame.indices.data() + std::size_t(y) * std::size_t(frame.width), frame.width) == GIF_OK;
  }
  GifFreeMapObject(table);
  return ok;
}

bool PutReduced(GifFileType* gif, const Animation& animation, int index, IndexedFrame& frame) {
  if (frame.indices.empty()) return false;
  const auto delay = FrameStart(animation.fps, index + 1, 100) - FrameStart(animation.fps, index, 100);
  return PutControl(gif, std::max<int>(kShortestDelay, int(delay)), frame.transparentIndex) &&
         PutImage(gif, frame, animation.working);
}

std::string FailedOn(int index) { return "the GIF encoder failed on frame " + std::to_string(index); }

bool PutFramesInTurn(GifFileType* gif, const Animation& animation, std::string& error) {
  for (int i = 0; i < animation.frameCount; ++i) {
    if (animation.Stopped()) {
      error = "stopped";
      return false;
    }
    IndexedFrame frame = IndexFrame(animation.frame(i), animation.dither, animation.working);
    if (!PutReduced(gif, animation, i, frame)) {
      error = FailedOn(i);
      return false;
    }
    if (animation.written) animation.written(i + 1);
  }
  return true;
}

// A frame reduced on a thread of its own, or on the calling thread when no
// thread can be started.
std::future<IndexedFrame> ReduceAside(Picture picture, bool dither) {
  // Shared, so that a thread that could not be started leaves it whole.
  auto frame = std::make_shared<const Picture>(std::move(picture));
  auto reduce = [frame, dither] { return IndexFrame(*frame, dither); };
  try {
    return std::async(std::launch::async, reduce);
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, reduce);
  }
}

// The frames are asked for in order on this thread and reduced on up to
// animation.jobs threads at once; each is written once every frame before
// it is, so the file is byte for byte the one PutFramesInTurn makes. At most
// jobs frames wait, so a long animation never holds all its frames.
bool PutFramesSideBySide(GifFileType* gif, const Animation& animation, std::string& error) {
  std::deque<std::future<IndexedFrame>> reducing;
  int written = 0;
  const auto putOldest = [&] {
    IndexedFrame frame = reducing.front().get();
    reducing.pop_front();
    if (animation.working) animation.working();
    if (PutReduced(gif, animation, written, frame)) {
      ++written;
      if (animation.written) animation.written(written);
      return true;
    }
    error = FailedOn(written);
    return false;
  };
  for (int i = 0; i < animation.frameCount; ++i) {
    // The frames being reduced finish before the return: their futures wait.
    if (animation.Stopped()) {
      error = "stopped";
      return false;
    }
    Picture picture = animation.frame(i);
    if (reducing.size() >= std::size_t(animation.jobs) && !putOldest()) return false;
    reducing.push_back(ReduceAside(std::move(picture), animation.dither));
  }
  while (!reducing.empty()) {
    if (!putOldest()) return false;
  }
  return true;
}

bool PutAnimation(GifFileType* gif, const Animation& animation, std::string& error) {
  EGifSetGifVersion(gif, true);
  if (EGifPutScreenDesc(gif, animation.width, animation.height, 8, 0, nullptr) != GIF_OK ||
      !PutLoop(gif, animation.loop)) {
    error = std::string("the GIF encoder failed: ") + GifErrorString(gif->Error);
    return false;
  }
  return animation.jobs > 1 ? PutFramesSideBySide(gif, animation, error) : PutFramesInTurn(gif, animation, error);
}

}  // namespace

bool EncodeGifAnimation(const Animation& animation, std::vector<std::uint8_t>& encoded, std::string& error) {
  encoded.clear();
  int status = 0;
  GifFileType* gif = EGifOpen(&encoded, AppendBytes, &status);
  if (!gif) {
    error = std::string("the GIF encoder failed: ") + GifErrorString(status);
    return false;
  }
  const bool put = PutAnimation(gif, animation, error);
  const bool closed = EGifCloseFile(gif, &status) == GIF_OK;
  if (put && !closed) error = std::string("the GIF encoder failed: ") + GifErrorString(status);
  if (!put || !closed) encoded.clear();
  return put && closed;
}

}  // namespace noxa::image_files
