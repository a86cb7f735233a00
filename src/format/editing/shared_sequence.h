#pragma once
// A long sequence that changes a few values at a time and is read by many:
// its values lie in runs over shared, immutable blocks. A copy shares the
// blocks, and a splice makes a block only of the values it brings, so that
// a change to a 32,767-row frame table costs its runs, not its rows, and a
// copy taken before the change stays as it was. A value is found by a
// binary search over the runs; past kMostRuns runs the values are gathered
// into one block again.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace noxa {

template <typename T>
class SharedSequence {
 public:
  SharedSequence() = default;
  explicit SharedSequence(std::vector<T> values) {
    const std::size_t count = values.size();
    Push({std::make_shared<const std::vector<T>>(std::move(values)), 0, count});
    Count();
  }

  std::size_t size() const { return ends_.empty() ? 0 : ends_.back(); }
  bool empty() const { return size() == 0; }
  // `index` below size().
  const T& operator[](std::size_t index) const {
    const std::size_t k = std::size_t(std::upper_bound(ends_.begin(), ends_.end(), index) - ends_.begin());
    const Run& run = runs_[k];
    return (*run.block)[run.first + index - StartOf(k)];
  }
  const T& front() const { return (*this)[0]; }
  const T& back() const { return (*this)[size() - 1]; }

  // Values [at, at + out) become `in`; at + out at most size().
  void Splice(std::size_t at, std::size_t out, std::span<const T> in) {
    std::vector<Run> next;
    next.reserve(runs_.size() + 3);
    std::swap(next, runs_);
    const std::vector<std::size_t> ends = std::move(ends_);
    std::size_t k = 0;
    for (; k < next.size() && ends[k] <= at; ++k) Push(std::move(next[k]));
    if (k < next.size()) {
      const std::size_t start = k == 0 ? 0 : ends[k - 1];
      if (at > start) Push({next[k].block, next[k].first, at - start});
    }
    if (!in.empty()) Push({std::make_shared<const std::vector<T>>(in.begin(), in.end()), 0, in.size()});
    const std::size_t resume = at + out;
    while (k < next.size() && ends[k] <= resume) ++k;
    if (k < next.size()) {
      const std::size_t skip = resume - (k == 0 ? 0 : ends[k - 1]);
      Push({std::move(next[k].block), next[k].first + skip, next[k].count - skip});
      ++k;
    }
    for (; k < next.size(); ++k) Push(std::move(next[k]));
    if (runs_.size() > kMostRuns) *this = SharedSequence(Flat());
    Count();
  }

  // Calls visit(std::span<const T>) for each run, in order.
  template <typename Visit>
  void ForEachRun(Visit&& visit) const {
    for (const Run& run : runs_) visit(std::span<const T>(run.block->data() + run.first, run.count));
  }

  std::vector<T> Flat() const {
    std::vector<T> values;
    values.reserve(size());
    ForEachRun([&values](std::span<const T> run) { values.insert(values.end(), run.begin(), run.end()); });
    return values;
  }

  // How many values `a` and `b` share at their starts and at their ends, as
  // far as their runs show it (values of one block at one place are one):
  // what a copy of `a` must change to become `b` lies between. The two
  // counts never overlap in either sequence.
  friend std::pair<std::size_t, std::size_t> SharedEnds(const SharedSequence& a, const SharedSequence& b) {
    const std::size_t shortest = std::min(a.size(), b.size());
    const std::size_t head = Alike(a.runs_.begin(), a.runs_.end(), b.runs_.begin(), b.runs_.end(), shortest);
    const std::size_t tail = Alike(a.runs_.rbegin(), a.runs_.rend(), b.runs_.rbegin(), b.runs_.rend(), shortest - head);
    return {head, tail};
  }

  friend bool operator==(const SharedSequence& a, const SharedSequence& b) {
    if (a.size() != b.size()) return false;
    const auto [head, tail] = SharedEnds(a, b);
    for (std::size_t i = head; i + tail < a.size(); ++i) {
      if (!(a[i] == b[i])) return false;
    }
    return true;
  }

 private:
  struct Run {
    std::shared_ptr<const std::vector<T>> block;
    std::size_t first = 0;
    std::size_t count = 0;
  };
  static constexpr std::size_t kMostRuns = 64;

  // Joins a run that goes on from the last one in its block.
  void Push(Run run) {
    if (run.count == 0) return;
    if (!runs_.empty() && runs_.back().block == run.block && runs_.back().first + runs_.back().count == run.first) {
      runs_.back().count += run.count;
      return;
    }
    runs_.push_back(std::move(run));
  }
  void Count() {
    ends_.resize(runs_.size());
    std::size_t end = 0;
    for (std::size_t k = 0; k < runs_.size(); ++k) ends_[k] = end += runs_[k].count;
  }
  std::size_t StartOf(std::size_t k) const { return k == 0 ? 0 : ends_[k - 1]; }

  // Values alike from the start of both run lists (or, reversed, from their
  // ends), at most `most`.
  template <typename Runs>
  static std::size_t Alike(Runs a, Runs aEnd, Runs b, Runs bEnd, std::size_t most) {
    constexpr bool kBackwards = !std::is_same_v<Runs, typename std::vector<Run>::const_iterator>;
    std::size_t alike = 0, usedA = 0, usedB = 0;
    while (a != aEnd && b != bEnd && alike < most) {
      // Where each run's unused part begins in its block, read from the
      // run's own end when going backwards.
      const std::size_t atA = kBackwards ? a->first + a->count - usedA : a->first + usedA;
      const std::size_t atB = kBackwards ? b->first + b->count - usedB : b->first + usedB;
      if (a->block != b->block || atA != atB) break;
      const std::size_t step = std::min({a->count - usedA, b->count - usedB, most - alike});
      alike += step;
      usedA += step;
      usedB += step;
      if (usedA == a->count) ++a, usedA = 0;
      if (usedB == b->count) ++b, usedB = 0;
    }
    return alike;
  }

  std::vector<Run> runs_;
  std::vector<std::size_t> ends_;  // ends_[k]: the values in runs 0 to k
};

// `flat`, which holds the values of `before`, takes those of `after`,
// changing only what lies between what the two share at their ends.
template <typename T>
void TakeChange(std::vector<T>& flat, const SharedSequence<T>& before, const SharedSequence<T>& after) {
  const auto [head, tail] = SharedEnds(before, after);
  const std::size_t out = before.size() - head - tail, in = after.size() - head - tail;
  // The values in both places are written over; only the rest moves the
  // values after them.
  for (std::size_t i = 0; i < std::min(out, in); ++i) flat[head + i] = after[head + i];
  const auto at = flat.begin() + std::ptrdiff_t(head + std::min(out, in));
  if (out > in) {
    flat.erase(at, at + std::ptrdiff_t(out - in));
    return;
  }
  std::vector<T> more;
  more.reserve(in - out);
  for (std::size_t i = head + out; i < head + in; ++i) more.push_back(after[i]);
  flat.insert(at, more.begin(), more.end());
}

}  // namespace noxa
