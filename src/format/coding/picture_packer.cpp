#include "format/coding/picture_packer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <unordered_map>

#include "format/coding/run_length_encoder.h"

namespace noxa {
namespace {

int Distance(Bgr a, Bgr b) {
  const int db = a.blue - b.blue, dg = a.green - b.green, dr = a.red - b.red;
  return db * db + dg * dg + dr * dr;
}

Bgr PixelAt(const Picture& colours, std::size_t i) {
  return {colours.bytes[3 * i], colours.bytes[3 * i + 1], colours.bytes[3 * i + 2]};
}

std::size_t PixelCount(const Picture& picture) {
  return std::size_t(std::max(0, picture.width)) * std::size_t(std::max(0, picture.height));
}

std::uint32_t Key(Bgr c) {
  return std::uint32_t(c.blue) | (std::uint32_t(c.green) << 8) | (std::uint32_t(c.red) << 16);
}

Bgr AsBgr(TrueColour c) { return {c.blue, c.green, c.red}; }

// How far `colour` is from the nearer of an entry's two widenings.
int EntryDistance(const Palette& palette, int index, Bgr colour) {
  const auto entry = std::uint8_t(index);
  return std::min(Distance(PaletteEntryToBgr(palette, entry), colour),
                  Distance(AsBgr(PaletteEntryToTrueColour(palette, entry)), colour));
}

bool HasRunOfThree(std::span<const std::uint16_t> words) {
  for (std::size_t i = 2; i < words.size(); ++i) {
    if (words[i] == words[i - 1] && words[i] == words[i - 2]) return true;
  }
  return false;
}

// The words found for the colours a frame has met: frames repeat few
// colours many times, and finding the nearest word of one that no word
// widens to takes 27 tries. One slot a hash of the colour, each holding the
// last colour that came to it: a colour pushed out is found again.
class NearestWords {
 public:
  // A slot for each pixel up to 4096, so that a frame of few pixels clears few.
  explicit NearestWords(std::size_t pixels) : slots_(std::clamp<std::size_t>(std::bit_ceil(pixels), 16, 4096)) {}

  std::uint16_t WordOf(Bgr colour, bool& exact) {
    const std::uint32_t key = Key(colour) + 1;  // 0 marks an empty slot
    Slot& slot = slots_[(key * 2654435761U) >> 16 & (slots_.size() - 1)];
    if (slot.key != key) {
      bool found = true;
      slot = {key, NearestWord(colour, &found), found};
    }
    exact = slot.exact;
    return slot.word;
  }

 private:
  struct Slot {
    std::uint32_t key = 0;
    std::uint16_t word = 0;
    bool exact = false;
  };
  std::vector<Slot> slots_;
};

}  // namespace

bool WidenedFrom(std::uint16_t word, Bgr colour) {
  return WordToBgr(word) == colour || AsBgr(WordToTrueColour(word)) == colour;
}

std::uint16_t NearestWord(Bgr colour, bool* exact) {
  const auto fields =
      static_cast<std::uint16_t>(((colour.red >> 3) << 11) | ((colour.green >> 2) << 5) | (colour.blue >> 3));
  if (WidenedFrom(fields, colour)) {
    if (exact) *exact = true;
    return fields;
  }
  // The nearest word has each field within one step of the colour's own top
  // bits; green's byte also carries blue's top bits, so it is tried per blue.
  // A word's distance in either widening is the sum of its fields' own,
  // each worked out once for its three steps (green's for each blue).
  const auto squared = [](int a, int b) { return (a - b) * (a - b); };
  const int red5 = colour.red >> 3, blue5 = colour.blue >> 3;
  std::array<std::array<int, 2>, 3> redDistance{}, blueDistance{};
  std::array<std::array<std::array<int, 2>, 3>, 3> greenDistance{};  // [blue step][green step]
  for (int step = 0; step < 3; ++step) {
    const auto red = static_cast<std::uint16_t>(std::clamp(red5 - 1 + step, 0, 31) << 11);
    const int b5 = std::clamp(blue5 - 1 + step, 0, 31);
    const auto blue = static_cast<std::uint16_t>(b5);
    redDistance[step] = {squared(WordToBgr(red).red, colour.red), squared(WordToTrueColour(red).red, colour.red)};
    blueDistance[step] = {squared(WordToBgr(blue).blue, colour.blue),
                          squared(WordToTrueColour(blue).blue, colour.blue)};
    const int g6Guess = (colour.green - (b5 >> 3)) >> 2;
    for (int greenStep = 0; greenStep < 3; ++greenStep) {
      const auto green = static_cast<std::uint16_t>((std::clamp(g6Guess - 1 + greenStep, 0, 63) << 5) | b5);
      greenDistance[step][greenStep] = {squared(WordToBgr(green).green, colour.green),
                                        squared(WordToTrueColour(green).green, colour.green)};
    }
  }
  std::uint16_t best = 0;
  int bestDistance = INT32_MAX;
  for (int redStep = 0; redStep < 3; ++redStep) {
    const int r5 = red5 - 1 + redStep;
    for (int blueStep = 0; blueStep < 3; ++blueStep) {
      const int b5 = blue5 - 1 + blueStep;
      const int g6Guess = (colour.green - (b5 >> 3)) >> 2;
      for (int greenStep = 0; greenStep < 3; ++greenStep) {
        const int g6 = g6Guess - 1 + greenStep;
        if (r5 < 0 || r5 > 31 || b5 < 0 || b5 > 31 || g6 < 0 || g6 > 63) continue;
        const auto& [greenBgr, greenTrue] = greenDistance[blueStep][greenStep];
        const int distance = std::min(redDistance[redStep][0] + greenBgr + blueDistance[blueStep][0],
                                      redDistance[redStep][1] + greenTrue + blueDistance[blueStep][1]);
        if (distance < bestDistance)
          bestDistance = distance, best = static_cast<std::uint16_t>((r5 << 11) | (g6 << 5) | b5);
      }
    }
  }
  if (exact) *exact = bestDistance == 0;
  return best;
}

EncodedFrame PackFrame16(const Picture& picture, Coding coding, std::size_t& changed) {
  std::vector<std::uint16_t> words(PixelCount(picture));
  NearestWords known(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    bool exact = true;
    words[i] = known.WordOf(PixelAt(picture, i), exact);
    changed += exact ? 0 : 1;
  }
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
  std::vector<std::uint8_t> indices(PixelCount(picture.colours));
  std::unordered_map<std::uint32_t, std::uint8_t> known;
  const std::uint8_t* own = picture.indices.bytes.size() == indices.size() ? picture.indices.bytes.data() : nullptr;
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const Bgr colour = PixelAt(picture.colours, i);
    if (own && EntryDistance(palette, own[i], colour) == 0) {
      indices[i] = own[i];
      continue;
    }
    auto [it, added] = known.try_emplace(Key(colour), 0);
    if (added) {
      int best = 0, bestDistance = EntryDistance(palette, 0, colour);
      for (int entry = 1; entry < 256 && bestDistance > 0; ++entry) {
        const int distance = EntryDistance(palette, entry, colour);
        if (distance < bestDistance) best = entry, bestDistance = distance;
      }
      it->second = std::uint8_t(best);
    }
    changed += EntryDistance(palette, it->second, colour) == 0 ? 0 : 1;
    indices[i] = it->second;
  }
  return {1, std::int16_t(picture.colours.width), std::int16_t(picture.colours.height), EncodePairs8(indices)};
}

}  // namespace noxa
