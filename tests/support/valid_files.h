#pragma once
// One small valid file of each container and kind of frame, for the tests
// that cut them at every length.

#include <vector>

#include "support/fixtures.h"

namespace noxa::test {

struct ValidFile {
  const char* name;
  Bytes bytes;
};

std::vector<ValidFile> ValidFilesOfEachKind();

}  // namespace noxa::test
