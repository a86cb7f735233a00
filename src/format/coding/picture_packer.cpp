#include "format/coding/picture_packer.h"

#include <algorithm>
#include <array>
#include <map>

#include "format/coding/run_length_encoder.h"

namespace noxa {
namespace {

Bgr PixelAt(const Picture& colours, std::size_t i) {
  return {colours.bytes[3 * i], colours.bytes[3 * i + 1], colours.bytes[3 * i + 2]};
}

std::size_t PixelCount(const Picture& picture) {
  return std::size_t(std::max(0, picture.width)) * std::size_t(std::max(0, picture.height));
}

bool HasRunOfThree(std::span<const std::uint16_t> words) {
  for (std::size_t i = 2; i < words.size(); ++i) {
    if (words[i] == words[i - 1] && words[i] == words[i - 2]) return true;
  }
  return false;
}

}  // namespace

EncodedFrame PackFrame16(const Picture& picture, Coding coding, std::size_t& changed) {
  TakenColours taken = TakeWords({picture}, 0);
  changed += taken.nearest;
  const std::vector<std::uint16_t>& words = taken.words;
  std::vector<std::uint8_t> raw = EncodeRaw16(words);
  // Every token of coding spends a word on its header, and a repeat saves
  // words only over three or more equal pixels: without such a run coding
  // is never shorter, and the shortest is raw without trying.
  const bool mayBeShorter = coding == Coding::RunLength || HasRunOfThree(words);
  std::vector<std::uint8_t> coded =
      coding == Coding::Raw || !mayBeShorter ? std::vector<std::uint8_t>{} : EncodeRunLength16(words);
  // Raw wherever coding would not save bytes, unless coding is asked for.
  const bool useCoded =
      coding == Coding::RunLength || (coding == Coding::Shortest && mayBeShorter && coded.size() < raw.size());
  return {std::int16_t(useCoded ? 1 : 0), std::int16_t(picture.width), std::int16_t(picture.height),
          useCoded ? std::move(coded) : std::move(raw)};
}

std::optional<Palette> BuildPalette(std::span<const PictureToPack> pictures, bool quantize, std::string& error) {
  std::map<std::uint32_t, std::size_t> uses;  // 6-bit red, green, blue -> pixels
  for (const PictureToPack& picture : pictures) {
    for (std::size_t i = 0; i < PixelCount(picture.colours); ++i) {
      const Bgr c = PixelAt(picture.colours, i);
      ++uses[(std::uint32_t(c.red >> 2) << 16) | (std::uint32_t(c.green >> 2) << 8) | std::uint32_t(c.blue >> 2)];
    }
  }
  if (uses.size() > 256 && !quantize) {
    error = std::to_string(uses.size()) + " colours, more than a palette's 256 (--quantize keeps the commonest)";
    return std::nullopt;
  }
  std::vector<std::pair<std::size_t, std::uint32_t>> byUse;
  byUse.reserve(uses.size());
  for (const auto& [colour, count] : uses) byUse.emplace_back(count, colour);
  std::stable_sort(byUse.begin(), byUse.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  Palette palette{};
  for (std::size_t i = 0; i < byUse.size() && i < 256; ++i) {
    palette[3 * i] = std::uint8_t(byUse[i].second >> 16);
    palette[3 * i + 1] = std::uint8_t(byUse[i].second >> 8);
    palette[3 * i + 2] = std::uint8_t(byUse[i].second);
  }
  return palette;
}

EncodedFrame PackFrame8(const PictureToPack& picture, const Palette& palette, std::size_t& changed) {
  // A picture read from an indexed file keeps each of its own indices whose
  // entry has the pixel's colour.
  TakenColours taken = TakeIndices({picture.colours}, palette, picture.indices.bytes, 0);
  changed += taken.nearest;
  return {1, std::int16_t(picture.colours.width), std::int16_t(picture.colours.height), EncodePairs8(taken.indices)};
}

}  // namespace noxa
