#include "format/coding/colour_taking.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <unordered_map>

namespace noxa {
namespace {

// A colour as blue, green, red bytes, the key of colour tables.
std::uint32_t KeyOf(Bgr c) {
  return std::uint32_t(c.blue) | (std::uint32_t(c.green) << 8) | (std::uint32_t(c.red) << 16);
}
Bgr ColourOfKey(std::uint32_t key) { return {std::uint8_t(key), std::uint8_t(key >> 8), std::uint8_t(key >> 16)}; }
Bgr AsBgr(TrueColour c) { return {c.blue, c.green, c.red}; }
TrueColour AsTrueColour(Bgr c) { return {c.red, c.green, c.blue}; }

std::size_t PixelCount(const Picture& picture) {
  return std::size_t(std::max(0, picture.width)) * std::size_t(std::max(0, picture.height));
}

// How far `colour` is from the nearer of an entry's two widenings.
int EntryDistance(const Palette& palette, int index, Bgr colour) {
  const auto entry = std::uint8_t(index);
  return std::min(ColourDistance(PaletteEntryToBgr(palette, entry), colour),
                  ColourDistance(AsBgr(PaletteEntryToTrueColour(palette, entry)), colour));
}

// The colour of an Index8 picture's entry (black where it came without
// its palette, which no caller lets through).
Bgr EntryColour(const PictureColours& in, std::uint8_t index) {
  return in.palette ? AsBgr((*in.palette)[index]) : Bgr{};
}

bool EntryClear(const PictureColours& in, std::uint8_t index) { return in.clearEntries && (*in.clearEntries)[index]; }

}  // namespace

int ColourDistance(Bgr a, Bgr b) {
  const int db = a.blue - b.blue, dg = a.green - b.green, dr = a.red - b.red;
  return db * db + dg * dg + dr * dr;
}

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

TakenColours TakeWords(const PictureColours& in, std::uint16_t clearWord) {
  TakenColours out;
  const Picture& p = in.picture;
  const std::size_t count = PixelCount(p);
  if (p.format == PixelFormat::Rgba32) {
    std::size_t partly = 0;
    for (std::size_t i = 0; i < count; ++i) partly += std::uint8_t(p.bytes[i * 4 + 3] - 1) < 254 ? 1 : 0;
    out.partlyClear = partly;
  }
  out.words.resize(count);
  // The words of colours met before, in slots chosen by a hash of the
  // colour: a picture holds few colours, often in runs, and a slot is far
  // cheaper to read than a map or NearestWord.
  struct Known {
    std::uint32_t key = ~std::uint32_t(0);  // no colour's key
    std::uint16_t word = 0;
    bool exact = false;
  };
  constexpr int kKnownBits = 12;
  std::vector<Known> known(std::size_t(1) << kKnownBits);
  // Pictures are mostly runs of one colour: each run's colour is looked up
  // once, and the run's pixels only compared and written, with the counts
  // kept per run. A clear pixel's key has bit 24 set, which no colour's
  // has, so that it ends a run. Keys are made in a register: a colour put
  // together in memory a byte at a time and read back whole waits on the
  // stores. Each pixel format has a loop of its own, so that no pixel asks
  // which format it is in.
  constexpr std::uint32_t kClearKey = std::uint32_t(1) << 24;
  // `step`: the bytes of a pixel, known to the compiler so that comparing
  // two pixels is one load each.
  const auto takeWords = [&]<std::size_t step>(std::integral_constant<std::size_t, step>, auto keyOf) {
    std::uint16_t* const words = out.words.data();
    const std::uint8_t* const pixels = p.bytes.data();
    std::size_t nearest = 0, clear = 0;
    for (std::size_t i = 0; i < count;) {
      const std::uint32_t key = keyOf(pixels + i * step);
      std::uint16_t word = clearWord;
      bool exact = true;
      if (key == kClearKey) {
        ++clear;
      } else {
        Known& slot = known[std::size_t((key * 2654435761U) >> (32 - kKnownBits))];
        if (slot.key != key) {
          slot.key = key;
          slot.word = NearestWord(ColourOfKey(key));
          slot.exact = WidenedFrom(slot.word, ColourOfKey(key));
        }
        word = slot.word;
        exact = slot.exact;
      }
      std::size_t end = i + 1;
      words[i] = word;
      if (key != kClearKey) {
        // A pixel of the same bytes has the same key: comparing them is
        // cheaper than making its key. One of another alpha but the same
        // colour ends the run here and starts one of the same word.
        const std::uint8_t* const first = pixels + i * step;
        while (end < count && std::memcmp(pixels + end * step, first, step) == 0) words[end++] = word;
        nearest += exact ? 0 : end - i;
      }
      i = end;
    }
    out.nearest += nearest;
    out.clear += clear;
  };
  // Keys as KeyOf makes them: blue, green, red from the low byte up.
  const auto key = [](std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
    return std::uint32_t(blue) | (std::uint32_t(green) << 8) | (std::uint32_t(red) << 16);
  };
  constexpr std::integral_constant<std::size_t, 1> kOneByte;
  constexpr std::integral_constant<std::size_t, 3> kThreeBytes;
  constexpr std::integral_constant<std::size_t, 4> kFourBytes;
  switch (p.format) {
    case PixelFormat::Rgb24:
      takeWords(kThreeBytes, [&](const std::uint8_t* px) { return key(px[2], px[1], px[0]); });
      break;
    case PixelFormat::Rgba32:
      takeWords(kFourBytes, [&](const std::uint8_t* px) { return px[3] == 0 ? kClearKey : key(px[2], px[1], px[0]); });
      break;
    case PixelFormat::Bgr24:
      takeWords(kThreeBytes, [&](const std::uint8_t* px) { return key(px[0], px[1], px[2]); });
      break;
    default:
      takeWords(kOneByte, [&](const std::uint8_t* px) {
        return EntryClear(in, px[0]) ? kClearKey : KeyOf(EntryColour(in, px[0]));
      });
      break;
  }
  return out;
}

TakenColours TakeIndices(const PictureColours& in, const Palette& palette, std::span<const std::uint8_t> preferred,
                         std::uint8_t clearIndex) {
  TakenColours out;
  const Picture& p = in.picture;
  const std::size_t count = PixelCount(p);
  const int bpp = BytesPerPixelOf(p.format);
  if (p.format == PixelFormat::Rgba32) {
    std::size_t partly = 0;
    for (std::size_t i = 0; i < count; ++i) partly += std::uint8_t(p.bytes[i * 4 + 3] - 1) < 254 ? 1 : 0;
    out.partlyClear = partly;
  }
  out.indices.resize(count);
  // An indexed picture whose used entries are the set's keeps its indices.
  bool sameEntries = p.format == PixelFormat::Index8 && in.palette;
  for (std::size_t i = 0; sameEntries && i < count; ++i) {
    const std::uint8_t index = p.bytes[i];
    sameEntries = (*in.palette)[index] == PaletteEntryToTrueColour(palette, index);
  }
  if (sameEntries) {
    std::copy_n(p.bytes.begin(), count, out.indices.begin());
    return out;
  }
  const auto colourAt = [&](std::size_t i, bool& clear) -> Bgr {
    const std::uint8_t* px = p.bytes.data() + i * std::size_t(bpp);
    clear = false;
    switch (p.format) {
      case PixelFormat::Rgb24: return {px[2], px[1], px[0]};
      case PixelFormat::Rgba32: clear = px[3] == 0; return {px[2], px[1], px[0]};
      case PixelFormat::Bgr24: return {px[0], px[1], px[2]};
      default: clear = EntryClear(in, px[0]); return EntryColour(in, px[0]);
    }
  };
  // Each colour the palette holds, in either widening, and its entries.
  struct Entries {
    std::array<std::uint64_t, 4> mask{};
    int lowest = -1;
  };
  std::unordered_map<std::uint32_t, Entries> exact;
  for (int e = 0; e < 256; ++e) {
    for (const Bgr c :
         {PaletteEntryToBgr(palette, std::uint8_t(e)), AsBgr(PaletteEntryToTrueColour(palette, std::uint8_t(e)))}) {
      Entries& entries = exact[KeyOf(c)];
      entries.mask[std::size_t(e) / 64] |= std::uint64_t(1) << (e % 64);
      if (entries.lowest < 0) entries.lowest = e;
    }
  }
  if (preferred.size() != count) preferred = {};
  // A colour the palette lacks: its nearest entry, and its pixels.
  struct Nearest {
    std::uint8_t entry = 0;
    std::size_t pixels = 0;
  };
  std::unordered_map<std::uint32_t, Nearest> lacking;
  // What `exact` or `lacking` holds for colours met before, in slots chosen
  // by a hash of the colour, as the 16-bit words are kept.
  struct Seen {
    std::uint32_t key = ~std::uint32_t(0);
    const Entries* entries = nullptr;
    Nearest* nearest = nullptr;
  };
  constexpr int kSeenBits = 12;
  std::vector<Seen> seen(std::size_t(1) << kSeenBits);
  for (std::size_t i = 0; i < count; ++i) {
    bool clear = false;
    const Bgr colour = colourAt(i, clear);
    if (clear) {
      ++out.clear;
      out.indices[i] = clearIndex;
      continue;
    }
    const std::uint32_t key = KeyOf(colour);
    Seen& slot = seen[std::size_t((key * 2654435761U) >> (32 - kSeenBits))];
    if (slot.key != key) {
      slot = {key, nullptr, nullptr};
      if (const auto found = exact.find(key); found != exact.end()) {
        slot.entries = &found->second;
      } else {
        auto [it, added] = lacking.try_emplace(key);
        if (added) {
          int best = 0, bestDistance = EntryDistance(palette, 0, colour);
          for (int e = 1; e < 256; ++e) {
            const int distance = EntryDistance(palette, e, colour);
            if (distance < bestDistance) best = e, bestDistance = distance;
          }
          it->second.entry = std::uint8_t(best);
        }
        slot.nearest = &it->second;
      }
    }
    if (slot.entries != nullptr) {
      const Entries& entries = *slot.entries;
      const int had = preferred.empty() ? -1 : preferred[i];
      const bool keep = had >= 0 && (entries.mask[std::size_t(had) / 64] >> (had % 64) & 1);
      out.indices[i] = std::uint8_t(keep ? had : entries.lowest);
      continue;
    }
    ++slot.nearest->pixels;
    out.indices[i] = slot.nearest->entry;
    ++out.nearest;
  }
  // Commonest first; colours of as many pixels in the order of their keys.
  std::vector<std::pair<std::uint32_t, std::size_t>> missing;
  missing.reserve(lacking.size());
  for (const auto& [key, nearest] : lacking) missing.emplace_back(key, nearest.pixels);
  std::sort(missing.begin(), missing.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  for (const auto& [key, pixels] : missing) out.missing.push_back({AsTrueColour(ColourOfKey(key)), pixels});
  return out;
}

}  // namespace noxa
