// A file cut anywhere still opens, steps and saves: every prefix of a valid
// file of each container goes through the viewer's own Open, Next, Previous
// and Go to frame, and through Save one and Save all, at every display
// depth. Under the sanitizers this also proves that no read or write leaves
// its buffer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/viewer/viewer_commands_fixture.h"
#include "support/valid_files.h"
#include "tga_saves/tga_export.h"

namespace noxa::test {
namespace {

// Opens the bytes over whatever the viewer showed before, steps round the set
// both ways, goes to frames inside and outside it, and saves the frame on
// show and the whole set. The exports decode at 24 bits whatever the
// display's depth, so they are run on one depth only. Every file written has
// a name of its own: rewriting a file in place makes the file system flush it.
void OpenStepAndSave(Viewer& v, const Bytes& bytes) {
  const std::string name = "cut" + std::to_string(bytes.size());
  v.Open(name + ".taf", bytes);
  const int count = v.state.frames.numFrames;
  for (int i = 0; i <= count; ++i) OnNextFrame(v.state, v.ui);
  OnPrevFrame(v.state, v.ui);
  v.ui.gotoAnswers = {count - 1, -1, count};
  for (int i = 0; i < 3; ++i) OnGotoFrame(v.state, v.ui);
  if (v.state.bitsPerPixel != 32) return;
  v.ui.saveAnswers = {(v.folder.Path() / (name + ".tga")).string(), (v.folder.Path() / (name + ".txt")).string()};
  OnSaveOneTga(v.state, v.ui);
  OnSaveAllTga(v.state, v.ui);
}

TEST(Prefixes, EveryPrefixOfAValidFileOpensStepsAndSaves) {
  for (const ValidFile& file : ValidFilesOfEachKind()) {
    for (std::uint32_t bitsPerPixel : {16u, 24u, 32u}) {
      Viewer v(bitsPerPixel);
      for (std::size_t length = 0; length <= file.bytes.size(); ++length) {
        SCOPED_TRACE(std::string(file.name) + " cut to " + std::to_string(length) + " bytes at " +
                     std::to_string(bitsPerPixel));
        OpenStepAndSave(v, Bytes(file.bytes.begin(), file.bytes.begin() + std::ptrdiff_t(length)));
      }
    }
  }
}

// A TBF cut inside its pixels keeps the pixels that arrived; the rest is black.
TEST(Prefixes, ACutTbfKeepsThePixelsThatArrived) {
  const Bytes whole = MakeTbf(RawFrame(2, 2, 0x0101));
  Viewer v(16);
  v.Open("cut.tbf", Bytes(whole.begin(), whole.end() - 3));
  EXPECT_EQ(v.ImageBytes(), (Bytes{0x01, 0x01, 0x02, 0x01, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace noxa::test
