/*
 * Both TAFs exercise the optional layouts: video 16 with 3 unused bytes between records and no
 * palette, and video 19 with a palette and pair-coded frames.
 */
#include "support/valid_files.h"

#include "support/sprite_streams.h"

namespace noxa::test {

std::vector<ValidFile> ValidFilesOfEachKind() {
  const FrameRecipe raw = RawFrame(3, 2);
  const FrameRecipe coded = {1, 4, 3, Words({5, 0x1234, 0xFFFB, 1, 2, 3, 4, 5, 0x8000, 0, 9, 2, 0xF800})};
  const FrameRecipe sprite = {1, 16, 8, SpriteStream16(16 * 8, 3)};
  // Its counts 7, 1, 0 and 12 add up to the 20 pixels of a 5 x 4 frame, a zero count included.
  const FrameRecipe pairs = {0, 5, 4, {7, 1, 1, 2, 0, 3, 12, 4}};
  const Palette palette = SpritePalette(5);
  return {
      {"raw TBF", MakeTbf(raw)},
      {"coded TBF", MakeTbf(coded)},
      {"TGP", MakeTgp({raw, coded, sprite})},
      {"TAF of VIDEO 16", MakeTaf(16, {coded, raw, sprite}, nullptr, 3)},
      {"TAF of VIDEO 19", MakeTaf(19, {pairs, pairs}, &palette)},
  };
}

}  // namespace noxa::test
