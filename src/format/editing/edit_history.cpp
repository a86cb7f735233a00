// The history of an edited set: its undo and redo lists, its groups, and
// which of its states is the saved one.

#include <unordered_set>

#include "format/editing/edit_state.h"

namespace noxa {
namespace editing {

// Counts the step itself, its handle lists by capacity, and the Cost() of each frame in `after`
// whose pointer is not in `before`, each pointer once: before {A}, after {A, B, B} adds only
// B->Cost(), a single time.
std::size_t CostOf(const std::vector<FrameHandle>& before, const std::vector<FrameHandle>& after) {
  std::size_t cost = sizeof(Step) + (before.capacity() + after.capacity()) * sizeof(FrameHandle);
  std::unordered_set<const EditFrame*> had;
  for (const FrameHandle& frame : before) had.insert(frame.get());
  for (const FrameHandle& frame : after) {
    if (had.insert(frame.get()).second) cost += frame->Cost();
  }
  return cost;
}

}  // namespace editing

// The whole set's frames, [0, size), are replaced by `next`.
void EditedFrameSet::State::Record(std::string name, std::vector<FrameHandle> next, const Palette& nextPalette) {
  Record(std::move(name), 0, frames.size(), std::move(next), nextPalette);
}

void EditedFrameSet::State::Record(std::string name, std::size_t from, std::size_t to,
                                   std::vector<FrameHandle> replacement, const Palette& nextPalette) {
  // Only what differs is kept: the frames alike at both ends of the range stay out of the step.
  std::size_t prefix = 0;
  while (from + prefix < to && prefix < replacement.size() && frames[from + prefix] == replacement[prefix]) ++prefix;
  // The suffix may not reach into the prefix on either side: frames {A, B, C} over [0, 3) with
  // replacement {A, X, C} give prefix 1 and suffix 1, so the step is at 1 with before {B} and
  // after {X}.
  std::size_t suffix = 0;
  while (suffix < to - from - prefix && suffix < replacement.size() - prefix &&
         frames[to - 1 - suffix] == replacement[replacement.size() - 1 - suffix]) {
    ++suffix;
  }
  Step step;
  step.at = from + prefix;
  for (std::size_t i = from + prefix; i < to - suffix; ++i) step.before.push_back(frames[i]);
  step.after.assign(replacement.begin() + std::ptrdiff_t(prefix), replacement.end() - std::ptrdiff_t(suffix));
  step.paletteBefore = palette;
  step.paletteAfter = nextPalette;
  const std::size_t cost = CostOf(step.before, step.after);
  PlaceForReading(step.after);
  Apply(frames, index, step.at, step.before, step.after);
  palette = nextPalette;
  EditHistory& h = history;
  // A started group's later steps join undo's last entry and take a new state number each;
  // `displaced` stays as the group's first change set it, so Withdraw still gives back all it
  // displaced.
  if (h.groupDepth > 0 && h.groupStarted) {
    // The group's first change emptied redo; what this one pushes out of
    // undo joins what that one did.
    h.kept += cost;
    h.undo.back().steps.push_back(std::move(step));
    h.undo.back().cost += cost;
    h.undo.back().state = ++h.lastState;
  } else {
    // A new change replaces any earlier `displaced`, which lets that one's redo and dropped
    // changes go for good; the redo list's cost leaves `kept`.
    h.displaced = EditHistory::Displaced{std::move(h.redo), {}, h.kept, h.oldest};
    h.redo.clear();
    for (const Change& dropped : h.displaced->redo) h.kept -= dropped.cost;
    h.kept += cost;
    Change change;
    // Inside a group, the outermost group's name names the change, not the operation's.
    change.name = h.groupDepth > 0 ? h.groupName : std::move(name);
    change.steps.push_back(std::move(step));
    change.cost = cost;
    change.state = ++h.lastState;
    h.undo.push_back(std::move(change));
    h.groupStarted = h.groupDepth > 0;
  }
  // At least the newest change always stays, however large it is; `oldest` becomes the state of
  // the last change pushed out, which undo can no longer go behind.
  while (h.kept > kUndoBytes && h.undo.size() > 1) {
    h.kept -= h.undo.front().cost;
    h.oldest = h.undo.front().state;
    h.displaced->dropped.push_back(std::move(h.undo.front()));
    h.undo.pop_front();
  }
}

// Expects `displaced` and a non-empty undo list, as both callers check; the dropped changes go
// back in reverse so the oldest ends up first.
void EditedFrameSet::State::Withdraw() {
  EditHistory& h = history;
  Change change = std::move(h.undo.back());
  h.undo.pop_back();
  Unmake(change);
  for (auto dropped = h.displaced->dropped.rbegin(); dropped != h.displaced->dropped.rend(); ++dropped) {
    h.undo.push_front(std::move(*dropped));
  }
  h.redo = std::move(h.displaced->redo);
  h.kept = h.displaced->kept;
  h.oldest = h.displaced->oldest;
  h.displaced.reset();
  h.CloseGroup();
}

void EditedFrameSet::State::Unmake(const Change& change) {
  // Steps are taken back last to first, so the palette ends as the first step's paletteBefore.
  for (auto step = change.steps.rbegin(); step != change.steps.rend(); ++step) {
    Apply(frames, index, step->at, step->after, step->before);
    palette = step->paletteBefore;
  }
}

void EditedFrameSet::State::Make(const Change& change) {
  for (const Step& step : change.steps) {
    Apply(frames, index, step.at, step.before, step.after);
    palette = step.paletteAfter;
  }
}

void EditedFrameSet::BeginGroup(std::string name) {
  EditHistory& h = state_->history;
  // Only the outermost group sets the name and starts unstarted; nested ones only deepen.
  if (h.groupDepth++ == 0) {
    h.groupName = std::move(name);
    h.groupStarted = false;
  }
}

bool EditedFrameSet::EndGroup() {
  EditHistory& h = state_->history;
  if (h.groupDepth == 0) return false;
  // Inner ends return false; only the outermost end reports whether the group made a change.
  if (--h.groupDepth > 0) return false;
  const bool made = h.groupStarted;
  h.groupStarted = false;
  return made;
}

// Abandons every nesting level at once, not just the innermost.
void EditedFrameSet::AbandonGroup() {
  EditHistory& h = state_->history;
  if (h.groupDepth == 0) return;
  // A group that has started its change is undo's last entry, and what its
  // first change displaced is still kept.
  if (h.groupStarted) {
    state_->Withdraw();
  } else {
    h.CloseGroup();
  }
}

bool EditedFrameSet::Withdraw() {
  EditHistory& h = state_->history;
  if (h.groupDepth > 0) {
    const bool made = h.groupStarted;
    AbandonGroup();
    return made;
  }
  // After an Undo or Redo `displaced` is gone, so there is nothing left to withdraw.
  if (!h.displaced || h.undo.empty()) return false;
  state_->Withdraw();
  return true;
}

bool EditedFrameSet::CanUndo() const { return !state_->history.undo.empty(); }
bool EditedFrameSet::CanRedo() const { return !state_->history.redo.empty(); }
std::string EditedFrameSet::UndoName() const { return CanUndo() ? state_->history.undo.back().name : std::string(); }
std::string EditedFrameSet::RedoName() const { return CanRedo() ? state_->history.redo.back().name : std::string(); }
std::size_t EditedFrameSet::KeptBytes() const { return state_->history.kept; }

bool EditedFrameSet::Undo() {
  State& s = *state_;
  EditHistory& h = s.history;
  if (h.undo.empty()) return false;
  // An open group is closed here, so the EditGroup's later Commit finds depth 0 and returns false.
  h.CloseGroup();
  h.displaced.reset();
  Change change = std::move(h.undo.back());
  h.undo.pop_back();
  s.Unmake(change);
  h.redo.push_back(std::move(change));
  return true;
}

bool EditedFrameSet::Redo() {
  State& s = *state_;
  EditHistory& h = s.history;
  if (h.redo.empty()) return false;
  h.CloseGroup();
  h.displaced.reset();
  Change change = std::move(h.redo.back());
  h.redo.pop_back();
  s.Make(change);
  h.undo.push_back(std::move(change));
  return true;
}

bool EditedFrameSet::AtSavedPoint() const { return state_->history.AtSaved(); }
// State numbers are never reused, so after undoing back past the saved state and making a new
// change, AtSavedPoint stays false.
void EditedFrameSet::MarkSaved() { state_->history.saved = state_->history.Current(); }
void EditedFrameSet::MarkNoneSaved() { state_->history.saved.reset(); }

}  // namespace noxa
