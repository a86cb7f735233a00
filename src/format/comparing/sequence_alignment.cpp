#include "format/comparing/sequence_alignment.h"

#include <algorithm>
#include <unordered_map>

namespace noxa {
namespace {

// Past this many edits the shortest edit's trace (which grows with their
// square) gives way to the greedy pairing.
constexpr int kMostEditsTraced = 2048;

// Myers' shortest edit of before[0, n) against after[0, m), its pairs added
// at (offsetBefore, offsetAfter); false when it needs more than
// kMostEditsTraced edits.
bool ShortestEdit(std::span<const std::uint64_t> before, std::span<const std::uint64_t> after, int offsetBefore,
                  int offsetAfter, std::vector<AlignedPair>& pairs) {
  const int n = int(before.size());
  const int m = int(after.size());
  const int most = std::min(n + m, kMostEditsTraced);
  // v[k] is the furthest x reached on diagonal k (x - y), stored at k + most + 1.
  const int width = 2 * most + 3;
  std::vector<int> v(std::size_t(width), 0);
  // Before step d, the diagonals -d - 1 to d + 1 that the walk back reads:
  // the trace grows with the square of the edits, not with the sets' length.
  std::vector<std::vector<int>> trace;
  for (int d = 0; d <= most; ++d) {
    trace.emplace_back(v.begin() + (most - d), v.begin() + (most + d + 3));
    for (int k = -d; k <= d; k += 2) {
      const int at = k + most + 1;
      int x = (k == -d || (k != d && v[at - 1] < v[at + 1])) ? v[at + 1] : v[at - 1] + 1;
      int y = x - k;
      while (x < n && y < m && before[std::size_t(x)] == after[std::size_t(y)]) ++x, ++y;
      v[at] = x;
      if (x >= n && y >= m) {
        // Walk back through the trace, collecting the diagonal steps.
        std::vector<AlignedPair> found;
        int cx = n, cy = m;
        for (int e = d; e > 0; --e) {
          const std::vector<int>& w = trace[std::size_t(e)];  // diagonal k at k + e + 1
          const auto reach = [&w, e](int k) {
            const int at = k + e + 1;
            return w[static_cast<std::size_t>(at)];
          };
          const int ck = cx - cy;
          const bool down = ck == -e || (ck != e && reach(ck - 1) < reach(ck + 1));
          const int pk = down ? ck + 1 : ck - 1;
          const int px = reach(pk);
          const int py = px - pk;
          const int sx = down ? px : px + 1;  // where the snake of this step starts
          const int sy = sx - ck;
          while (cx > sx && cy > sy) found.push_back({offsetBefore + --cx, offsetAfter + --cy});
          cx = px;
          cy = py;
        }
        while (cx > 0 && cy > 0) found.push_back({offsetBefore + --cx, offsetAfter + --cy});
        pairs.insert(pairs.end(), found.rbegin(), found.rend());
        return true;
      }
    }
  }
  return false;
}

// Each key of `before` paired with the next equal key of `after` past the
// last pair: a common run, not always the longest, in n log n.
void GreedyPairs(std::span<const std::uint64_t> before, std::span<const std::uint64_t> after, int offsetBefore,
                 int offsetAfter, std::vector<AlignedPair>& pairs) {
  std::unordered_map<std::uint64_t, std::vector<int>> places;
  for (int j = 0; j < int(after.size()); ++j) places[after[std::size_t(j)]].push_back(j);
  int next = 0;
  for (int i = 0; i < int(before.size()); ++i) {
    const auto found = places.find(before[std::size_t(i)]);
    if (found == places.end()) continue;
    const auto at = std::lower_bound(found->second.begin(), found->second.end(), next);
    if (at == found->second.end()) continue;
    pairs.push_back({offsetBefore + i, offsetAfter + *at});
    next = *at + 1;
  }
}

}  // namespace

std::vector<AlignedPair> AlignSequences(std::span<const std::uint64_t> before, std::span<const std::uint64_t> after) {
  std::vector<AlignedPair> pairs;
  std::size_t start = 0;
  while (start < before.size() && start < after.size() && before[start] == after[start]) {
    pairs.push_back({int(start), int(start)});
    ++start;
  }
  std::size_t endBefore = before.size(), endAfter = after.size();
  while (endBefore > start && endAfter > start && before[endBefore - 1] == after[endAfter - 1]) {
    --endBefore;
    --endAfter;
  }
  const auto middleBefore = before.subspan(start, endBefore - start);
  const auto middleAfter = after.subspan(start, endAfter - start);
  if (!middleBefore.empty() && !middleAfter.empty() &&
      !ShortestEdit(middleBefore, middleAfter, int(start), int(start), pairs)) {
    GreedyPairs(middleBefore, middleAfter, int(start), int(start), pairs);
  }
  for (std::size_t i = endBefore; i < before.size(); ++i) {
    pairs.push_back({int(i), int(endAfter + (i - endBefore))});
  }
  return pairs;
}

}  // namespace noxa
