#pragma once
// Runs a piece of a test on the processor's own decoding paths and again on
// the portable ones, so that both are held to the same expected result on
// whatever processor runs the tests.

#include <gtest/gtest.h>

#include "format/processor_paths.h"

namespace noxa::test {

// Calls body(paths) twice: with the processor's wide paths, then with the
// portable paths; the body hands `paths` to its decodes. Failures say which.
template <typename Body>
void OnEachProcessorPath(Body&& body) {
  for (PathChoice paths : {PathChoice::Wide, PathChoice::Portable}) {
    SCOPED_TRACE(paths == PathChoice::Portable ? "portable paths" : "the processor's wide paths");
    body(paths);
  }
}

}  // namespace noxa::test
