#pragma once
// What the reader and the decoder report, in the words noxatool prints.

#include <string>

#include "viewer/frame_set.h"

namespace noxa::tool {

std::string ProblemText(const ReadProblem& problem);

}  // namespace noxa::tool
