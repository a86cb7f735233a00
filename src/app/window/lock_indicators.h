#pragma once
// The state of the Caps, Num and Scroll Lock keys, as the display server
// reports it.

#include <optional>

namespace noxa::shell {

struct LockStates {
  std::optional<bool> caps, num, scroll;  // empty where the state cannot be known
  friend bool operator==(const LockStates&, const LockStates&) = default;
};

// Asks the X server the application is connected to; all empty on any other
// platform, or when the program was built without libX11.
LockStates ReadLockStates();

}  // namespace noxa::shell
