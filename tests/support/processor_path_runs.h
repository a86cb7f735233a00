#pragma once
// Runs a piece of a test on the processor's own decoding paths and again on
// the portable ones, so that both are held to the same expected result on
// whatever processor runs the tests.

#include <gtest/gtest.h>

#include "format/processor_paths.h"

namespace noxa::test {

// Forces the portable paths on or off while it lives.
class ProcessorPathScope {
 public:
  explicit ProcessorPathScope(bool portable) : previous_(PortablePathsForced()) { ForcePortablePaths(portable); }
  ~ProcessorPathScope() { ForcePortablePaths(previous_); }
  ProcessorPathScope(const ProcessorPathScope&) = delete;
  ProcessorPathScope& operator=(const ProcessorPathScope&) = delete;

 private:
  bool previous_;
};

// Calls body(portable) twice: on the processor's paths (false), then on the
// portable paths (true); failures say which.
template <typename Body>
void OnEachProcessorPath(Body&& body) {
  for (bool portable : {false, true}) {
    SCOPED_TRACE(portable ? "portable paths" : "the processor's wide paths");
    ProcessorPathScope scope(portable);
    body(portable);
  }
}

}  // namespace noxa::test
