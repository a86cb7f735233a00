#pragma once
// The undo and redo lists of an edited set, its open group, and which of
// its states is the saved one. Inside the editing model only: the set's
// Undo, Redo, Withdraw and groups work through it (edit_history.cpp).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "format/editing/edited_frame.h"

namespace noxa::editing {

// One step of a change: the frames from `at` on that it took out and put in.
struct Step {
  std::size_t at = 0;
  std::vector<FrameHandle> before, after;
  Palette paletteBefore{}, paletteAfter{};
};

// What one undo takes back: one operation, or the steps of a group.
struct Change {
  std::string name;
  std::vector<Step> steps;
  std::size_t cost = 0;
  // The state of the set this change leaves it in: no two states share one.
  std::uint64_t state = 0;
};

// What a step keeps: its lists of handles and the frames it made (those
// after it that were not there before), each frame counted by the one
// step that made it.
std::size_t CostOf(const std::vector<FrameHandle>& before, const std::vector<FrameHandle>& after);

struct EditHistory {
  std::deque<Change> undo;
  std::vector<Change> redo;
  std::size_t kept = 0;
  // An open group: its name, how deep it is nested, and whether its change
  // has been started on the undo list.
  std::string groupName;
  int groupDepth = 0;
  bool groupStarted = false;
  // What the last change (undo's last entry) put out of the lists: the redo
  // list it emptied and the oldest changes it pushed out of undo, moved here
  // rather than dropped, so that Withdraw and AbandonGroup can give them
  // back. Kept only while that change is the last thing done: an undo, a
  // redo or the next change lets them go.
  struct Displaced {
    std::vector<Change> redo;
    std::deque<Change> dropped;  // oldest first
    std::size_t kept = 0;        // `kept` before the change
    std::uint64_t oldest = 0;    // `oldest` before the change
  };
  std::optional<Displaced> displaced;

  // Each state of the set has a number: the set as read is 0, and every
  // change made, and every step added to a group, makes a new one. `oldest`
  // is the state undo goes back to (0 until the oldest changes are pushed
  // out of undo); `saved` the state on disk, none when the set as saved is
  // no state undo or redo reaches.
  std::uint64_t lastState = 0;
  std::uint64_t oldest = 0;
  std::optional<std::uint64_t> saved = 0;

  std::uint64_t Current() const { return undo.empty() ? oldest : undo.back().state; }
  bool AtSaved() const { return saved && *saved == Current(); }
  // Ends the open group, if any, leaving what it made.
  void CloseGroup() {
    groupDepth = 0;
    groupStarted = false;
  }
};

}  // namespace noxa::editing
