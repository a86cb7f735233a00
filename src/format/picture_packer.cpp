/*
 * Turns true-colour pictures back into frame data, reading each pixel as three bytes, blue first.
 * PackFrame16 gives each pixel the 5-6-5 word that reproduces it or comes nearest. BuildPalette
 * makes a 6-bit palette from the commonest colours, and PackFrame8 maps each pixel to an entry of
 * a palette. A colour is tested against both widenings the decoders use, so a picture written
 * either way counts as exact. Each packer keeps one answer per distinct colour and adds to
 * `changed` every pixel it could not reproduce exactly.
 */
#include "format/picture_packer.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>

#include "format/run_length_encoder.h"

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

}  // namespace

// Example: black (0, 0, 0) comes from word 0 by WordToTrueColour, while WordToBgr widens word 0 to
// blue 7, green 0, red 7; both count as widened from word 0.
bool WidenedFrom(std::uint16_t word, Bgr colour) {
  return WordToBgr(word) == colour || AsBgr(WordToTrueColour(word)) == colour;
}

std::uint16_t NearestWord(Bgr colour, bool* exact) {
  // The first guess takes each field's top bits. Both widenings keep a field at the top of its
  // byte, so this guess is the word itself whenever the colour came from a word.
  const auto fields =
      static_cast<std::uint16_t>(((colour.red >> 3) << 11) | ((colour.green >> 2) << 5) | (colour.blue >> 3));
  if (WidenedFrom(fields, colour)) {
    if (exact) *exact = true;
    return fields;
  }
  // Otherwise up to 27 neighbours of the guess are scored by their nearer widening. Only a smaller
  // distance replaces the best, so the first of equal distances wins.
  std::uint16_t best = 0;
  int bestDistance = INT32_MAX;
  // The nearest word has each field within one step of the colour's own top
  // bits; green's byte also carries blue's top bits, so it is tried per blue.
  for (int r5 = (colour.red >> 3) - 1; r5 <= (colour.red >> 3) + 1; ++r5) {
    for (int b5 = (colour.blue >> 3) - 1; b5 <= (colour.blue >> 3) + 1; ++b5) {
      // WordToBgr's green byte is g6 * 4 plus b5's top two bits, so those bits are taken off
      // first. Example: green 130 with b5 16 gives (130 - 2) >> 2 = 32.
      const int g6Guess = (colour.green - (b5 >> 3)) >> 2;
      for (int g6 = g6Guess - 1; g6 <= g6Guess + 1; ++g6) {
        if (r5 < 0 || r5 > 31 || b5 < 0 || b5 > 31 || g6 < 0 || g6 > 63) continue;
        const auto word = static_cast<std::uint16_t>((r5 << 11) | (g6 << 5) | b5);
        const int distance =
            std::min(Distance(WordToBgr(word), colour), Distance(AsBgr(WordToTrueColour(word)), colour));
        if (distance < bestDistance) bestDistance = distance, best = word;
      }
    }
  }
  if (exact) *exact = bestDistance == 0;
  return best;
}

EncodedFrame PackFrame16(const Picture& picture, Coding coding, std::size_t& changed) {
  std::vector<std::uint16_t> words(PixelCount(picture));
  std::unordered_map<std::uint32_t, std::uint16_t> known;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const Bgr colour = PixelAt(picture, i);
    // Only the word is kept for a colour, not whether it was exact, so a repeated colour is tested
    // again with WidenedFrom instead of being searched again.
    auto [it, added] = known.try_emplace(Key(colour), 0);
    bool exact = true;
    if (added) it->second = NearestWord(colour, &exact);
    else exact = WidenedFrom(it->second, colour);
    changed += exact ? 0 : 1;
    words[i] = it->second;
  }
  std::vector<std::uint8_t> raw = EncodeRaw16(words);
  std::vector<std::uint8_t> coded = coding == Coding::Raw ? std::vector<std::uint8_t>{} : EncodeRunLength16(words);
  // Raw wherever coding would not save bytes, unless coding is asked for.
  const bool useCoded = coding == Coding::RunLength || (coding == Coding::Shortest && coded.size() < raw.size());
  // The first field is 1 for run-length bytes and 0 for raw ones. Under Shortest a tie keeps raw,
  // since the coded bytes must be strictly shorter.
  return {std::int16_t(useCoded ? 1 : 0), std::int16_t(picture.width), std::int16_t(picture.height),
          useCoded ? std::move(coded) : std::move(raw)};
}

std::optional<Palette> BuildPalette(std::span<const PictureToPack> pictures, bool quantize, std::string& error) {
  std::map<std::uint32_t, std::size_t> uses;  // 6-bit red, green, blue -> pixels
  for (const PictureToPack& picture : pictures) {
    for (std::size_t i = 0; i < PixelCount(picture.colours); ++i) {
      const Bgr c = PixelAt(picture.colours, i);
      // Colours are counted by each field's top six bits, the precision an entry holds, so colours
      // that differ only in their two low bits share one entry.
      ++uses[(std::uint32_t(c.red >> 2) << 16) | (std::uint32_t(c.green >> 2) << 8) | std::uint32_t(c.blue >> 2)];
    }
  }
  // Example: 300 distinct colours without quantize give "300 colours, more than a palette's 256
  // ...". With quantize, only the 256 commonest become entries.
  if (uses.size() > 256 && !quantize) {
    error = std::to_string(uses.size()) + " colours, more than a palette's 256 (--quantize keeps the commonest)";
    return std::nullopt;
  }
  std::vector<std::pair<std::size_t, std::uint32_t>> byUse;
  byUse.reserve(uses.size());
  for (const auto& [colour, count] : uses) byUse.emplace_back(count, colour);
  // The sort is stable, so colours of equal use keep the map's ascending key order, and the
  // palette comes out the same for the same pictures.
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
  // The picture's own indices are used only when there is one per pixel. An index whose entry
  // still gives the pixel exactly is kept, so two entries of one colour stay apart.
  const std::uint8_t* own = picture.indices.bytes.size() == indices.size() ? picture.indices.bytes.data() : nullptr;
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const Bgr colour = PixelAt(picture.colours, i);
    if (own && EntryDistance(palette, own[i], colour) == 0) {
      indices[i] = own[i];
      continue;
    }
    auto [it, added] = known.try_emplace(Key(colour), 0);
    if (added) {
      // The search runs from entry 0 and stops at the first exact entry; on equal distance the
      // lower entry wins.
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
  // Paletted frames are always coded as pairs, so the first field is always 1 here.
  return {1, std::int16_t(picture.colours.width), std::int16_t(picture.colours.height), EncodePairs8(indices)};
}

}  // namespace noxa
