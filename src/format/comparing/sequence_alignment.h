#pragma once
// Two sequences of keys aligned as diff aligns the lines of two texts: the
// longest run of equal keys common to both, in order, so that what lies
// between two pairs is what one side removed and the other added. Frames
// are aligned by keys made from their bytes; the keys are plain numbers.

#include <cstdint>
#include <span>
#include <vector>

namespace noxa {

struct AlignedPair {
  int before = 0;  // index in the first sequence
  int after = 0;   // index in the second
  friend bool operator==(const AlignedPair&, const AlignedPair&) = default;
};

// The pairs of equal keys, rising on both sides. The common start and end
// are paired first; what lies between them is aligned by the shortest edit
// (Myers) while its edits stay few, and beyond that by pairing each key with
// the next equal one, which keeps long sets of many changes quick.
std::vector<AlignedPair> AlignSequences(std::span<const std::uint64_t> before, std::span<const std::uint64_t> after);

}  // namespace noxa
