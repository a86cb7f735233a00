/*
 * Checks that a default-constructed ViewerState is in the Empty state, with every pointer null,
 * every number zero and every text, table and palette empty.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "viewer/viewer_state.h"

namespace noxa {
namespace {

// The program starts Empty: no file, nothing shown, every field zero or empty.
TEST(ViewerState, StartsEmpty) {
  const ViewerState state;
  EXPECT_EQ(state.file, nullptr);
  EXPECT_EQ(state.fileOpen, 0);
  EXPECT_EQ(state.multiFrame, 0);
  EXPECT_EQ(state.frames.video, 0);
  EXPECT_EQ(state.frames.numFrames, 0);
  EXPECT_EQ(state.currentFrame, 0);
  EXPECT_EQ(state.width, 0);
  EXPECT_EQ(state.height, 0);
  EXPECT_EQ(state.pixelBuffer, nullptr);
  EXPECT_TRUE(state.frames.frameTable.empty());
  // The palette is checked byte by byte, so every entry must start at zero.
  EXPECT_TRUE(
      std::all_of(state.frames.palette.begin(), state.frames.palette.end(), [](std::uint8_t v) { return v == 0; }));
  EXPECT_TRUE(state.fileInfoText.empty());
  EXPECT_EQ(state.savingFlag, 0);
  EXPECT_EQ(state.imageSurface, nullptr);
  EXPECT_EQ(state.bitsPerPixel, 0u);
}

}  // namespace
}  // namespace noxa
