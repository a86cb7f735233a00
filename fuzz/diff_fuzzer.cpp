// Any bytes compared with themselves and with a copy of one byte changed, as
// noxatool diff compares two files, and each given its stable text: the facts
// always name frames the sets have, a file is always the same as itself, and
// the changed copy always differs. The first byte picks the byte changed.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "format/comparing/difference_words.h"
#include "format/comparing/frame_set_difference.h"
#include "format/comparing/stable_text.h"
#include "format/reading/open_container.h"

namespace {

// Caps that keep an input to about a millisecond: larger sets take the same paths.
constexpr int kFuzzMaxFrames = 64;
constexpr std::int64_t kFuzzMaxPixels = std::int64_t(1) << 14;

void Check(bool condition) {
  if (!condition) std::abort();
}

noxa::ContainerInfo InfoOf(std::vector<std::uint8_t> bytes) {
  return noxa::ContainerInfoOf("fuzz", noxa::OpenContainer(noxa::FileStream::FromBytes(std::move(bytes))));
}

bool WithinCaps(const noxa::ContainerInfo& info) {
  if (info.set.container == noxa::ImageFormat::None || info.frames.size() > std::size_t(kFuzzMaxFrames)) return false;
  for (const noxa::FrameInfo& frame : info.frames) {
    if (std::int64_t(frame.entry.width) * frame.entry.height > kFuzzMaxPixels) return false;
  }
  return true;
}

void CheckFacts(const noxa::FrameSetDifference& d) {
  for (const noxa::FrameChange& change : d.frames) {
    Check(change.before >= -1 && change.before < d.framesWas);
    Check(change.after >= -1 && change.after < d.framesNow);
    Check(change.before >= 0 || change.after >= 0);
    Check(change.pixels.count >= 0);
  }
  noxa::JsonWriter json;
  noxa::WriteDifferenceJson(json, d);
  Check(!json.Text().empty());
  (void)noxa::DifferenceLines(d);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::vector<std::uint8_t> bytes(data + 1, data + size);
  noxa::ContainerInfo was = InfoOf(bytes);
  if (!WithinCaps(was)) return 0;
  std::vector<std::uint8_t> changed = bytes;
  changed[std::size_t(data[0]) * changed.size() / 256] ^= 0x5A;
  noxa::ContainerInfo same = InfoOf(bytes);
  noxa::ContainerInfo now = InfoOf(changed);

  const noxa::FrameSetDifference itself = noxa::CompareFrameSets(was, same);
  CheckFacts(itself);
  Check(itself.Same() && itself.frames.empty());
  (void)noxa::StableText(was);
  if (!WithinCaps(now)) return 0;
  const noxa::FrameSetDifference difference = noxa::CompareFrameSets(was, now);
  CheckFacts(difference);
  Check(!difference.Same());
  (void)noxa::StableText(now);
  return 0;
}
