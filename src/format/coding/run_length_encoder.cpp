#include "format/coding/run_length_encoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>

namespace noxa {
namespace {

void PutWord(std::vector<std::uint8_t>& out, std::uint16_t word) {
  out.push_back(static_cast<std::uint8_t>(word & 0xFF));
  out.push_back(static_cast<std::uint8_t>(word >> 8));
}

// One token of a coded stream: `length` pixels from `start`.
struct Token {
  std::size_t start = 0;
  std::size_t length = 0;
  bool repeat = false;
};

// Shortest coding by dynamic programming over prefixes. cost[i] is the fewest
// words that code the first i pixels; it never decreases with i, since cutting
// the last token short never costs more. So the best repeat run ending at i
// starts as early as the equal pixels and the length limit allow, and the best
// literal run ending at i minimises cost[j] - j over the last 32767 starts
// (a sliding-window minimum).
std::vector<Token> ShortestTokens(std::span<const std::uint16_t> pixels) {
  const std::size_t n = pixels.size();
  std::vector<std::size_t> cost(n + 1, 0);
  std::vector<Token> last(n + 1);
  const auto literalKey = [&cost](std::size_t j) { return std::int64_t(cost[j]) - std::int64_t(j); };
  std::deque<std::size_t> window;  // literal starts j, literalKey increasing from the front
  std::size_t equalFrom = 0;       // first index of the run of equal pixels ending at i - 1
  for (std::size_t i = 1; i <= n; ++i) {
    const std::size_t j = i - 1;
    while (!window.empty() && literalKey(window.back()) >= literalKey(j)) window.pop_back();
    window.push_back(j);
    if (window.front() + kMaxRunLength16 < i) window.pop_front();
    if (j > 0 && pixels[j] != pixels[j - 1]) equalFrom = j;

    const std::size_t literalStart = window.front();
    std::size_t best = cost[literalStart] + 1 + (i - literalStart);
    Token token{literalStart, i - literalStart, false};

    const std::size_t repeatStart = std::max(equalFrom, i > kMaxRunLength16 ? i - kMaxRunLength16 : 0);
    if (cost[repeatStart] + 2 < best) {
      best = cost[repeatStart] + 2;
      token = {repeatStart, i - repeatStart, true};
    }
    cost[i] = best;
    last[i] = token;
  }
  std::vector<Token> tokens;
  for (std::size_t i = n; i > 0; i = last[i].start) tokens.push_back(last[i]);
  return {tokens.rbegin(), tokens.rend()};
}

}  // namespace

std::vector<std::uint8_t> EncodeRaw16(std::span<const std::uint16_t> pixels) {
  std::vector<std::uint8_t> out(pixels.size() * 2);
  // The words are stored low byte first: on such a machine (and in the
  // browser) that is their own layout, copied at once.
  if constexpr (std::endian::native == std::endian::little) {
    if (!pixels.empty()) std::memcpy(out.data(), pixels.data(), out.size());
    return out;
  }
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    out[2 * i] = static_cast<std::uint8_t>(pixels[i] & 0xFF);
    out[2 * i + 1] = static_cast<std::uint8_t>(pixels[i] >> 8);
  }
  return out;
}

std::vector<std::uint8_t> EncodeRunLength16(std::span<const std::uint16_t> pixels) {
  std::vector<std::uint8_t> out;
  for (const Token& token : ShortestTokens(pixels)) {
    if (token.repeat) {
      PutWord(out, static_cast<std::uint16_t>(token.length));
      PutWord(out, pixels[token.start]);
    } else {
      PutWord(out, static_cast<std::uint16_t>(-static_cast<std::int32_t>(token.length)));
      for (std::size_t k = 0; k < token.length; ++k) PutWord(out, pixels[token.start + k]);
    }
  }
  return out;
}

std::vector<std::uint8_t> EncodePairs8(std::span<const std::uint8_t> indices) {
  std::vector<std::uint8_t> out;
  std::size_t i = 0;
  while (i < indices.size()) {
    std::size_t run = 1;
    while (i + run < indices.size() && run < kMaxRunLength8 && indices[i + run] == indices[i]) ++run;
    out.push_back(static_cast<std::uint8_t>(run));
    out.push_back(indices[i]);
    i += run;
  }
  return out;
}

}  // namespace noxa
