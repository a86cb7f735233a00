#include "format/editing/shared_sequence.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace noxa {
namespace {

std::vector<int> Count(int from, int to) {
  std::vector<int> values;
  for (int v = from; v < to; ++v) values.push_back(v);
  return values;
}

// Splices of every kind (taking out, bringing in, both, at either end and
// inside), checked against a plain vector after each: the values, a copy
// taken before that stays as it was, and a flat copy brought up to date by
// TakeChange. Long enough that the runs are gathered into one block again.
TEST(SharedSequence, SplicesReadAsAVectorAndLeaveCopiesAsTheyWere) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::vector<int> want = Count(0, 300);
    SharedSequence<int> sequence(want);
    std::vector<int> flat = want;
    int next = 1000;
    for (int step = 0; step < 400; ++step) {
      const std::size_t at = random() % (want.size() + 1);
      const std::size_t out = std::min<std::size_t>(random() % 4, want.size() - at);
      const std::vector<int> in = Count(next, next + int(random() % 4));
      next += 4;
      const SharedSequence<int> before = sequence;
      const std::vector<int> wantBefore = want;
      want.erase(want.begin() + std::ptrdiff_t(at), want.begin() + std::ptrdiff_t(at + out));
      want.insert(want.begin() + std::ptrdiff_t(at), in.begin(), in.end());
      sequence.Splice(at, out, in);
      ASSERT_EQ(sequence.size(), want.size()) << "step " << step;
      ASSERT_EQ(sequence.Flat(), want) << "step " << step;
      for (std::size_t i = 0; i < want.size(); i += 7) ASSERT_EQ(sequence[i], want[i]);
      ASSERT_EQ(before.Flat(), wantBefore) << "step " << step;
      TakeChange(flat, before, sequence);
      ASSERT_EQ(flat, want) << "step " << step;
      ASSERT_EQ(sequence == before, want == wantBefore);
    }
  }
}

// What two sequences share at their ends is found from their runs: a
// change in the middle of a long sequence leaves the rest shared, so that
// bringing a copy up to date touches only the change.
TEST(SharedSequence, SharedEndsLeaveOnlyTheChangeBetween) {
  const SharedSequence<int> table(Count(0, 32767));
  SharedSequence<int> deleted = table;
  deleted.Splice(5, 1, {});
  EXPECT_EQ(SharedEnds(table, deleted), std::make_pair(std::size_t(5), std::size_t(32761)));
  SharedSequence<int> replaced = table;
  const std::vector<int> one{-1};
  replaced.Splice(0, 1, one);
  EXPECT_EQ(SharedEnds(table, replaced), std::make_pair(std::size_t(0), std::size_t(32766)));
  EXPECT_EQ(SharedEnds(table, table), std::make_pair(std::size_t(32767), std::size_t(0)));
  // Sequences alike only in their values share nothing by their runs, and
  // are still equal.
  EXPECT_EQ(SharedEnds(table, SharedSequence<int>(Count(0, 32767))), std::make_pair(std::size_t(0), std::size_t(0)));
  EXPECT_TRUE(table == SharedSequence<int>(Count(0, 32767)));
  EXPECT_FALSE(table == replaced);
  EXPECT_TRUE(SharedSequence<int>() == SharedSequence<int>(std::vector<int>{}));
}

}  // namespace
}  // namespace noxa
