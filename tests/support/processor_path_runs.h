#pragma once
// Runs a piece of a test on the processor's own decoding paths, on its
// 128-bit ones alone and on the portable ones, so that all are held to the
// same expected result on whatever processor runs the tests.

#include <gtest/gtest.h>

#include "format/decoding/processor_paths.h"

namespace noxa::test {

inline const char* PathsName(PathChoice paths) {
  switch (paths) {
    case PathChoice::Wide: return "the processor's wide paths";
    case PathChoice::Wide128: return "the processor's 128-bit paths";
    case PathChoice::Portable: break;
  }
  return "portable paths";
}

// Calls body(paths) with each choice, the portable paths last; the body hands
// `paths` to its decodes. Failures say which.
template <typename Body>
void OnEachProcessorPath(Body&& body) {
  for (PathChoice paths : {PathChoice::Wide, PathChoice::Wide128, PathChoice::Portable}) {
    SCOPED_TRACE(PathsName(paths));
    body(paths);
  }
}

}  // namespace noxa::test
