/*
 * Builds the message for an animation too large to make, naming the scale option as its user sets
 * it.
 */
#include "tool_options/animation_plan.h"

namespace noxa::tool {

std::string AnimationTooLargeText(Naming naming) {
  const std::string scale = NameOf(kScaleRow, naming);
  // A field gets a whole sentence naming "Scale"; the command line gets a lowercase clause naming
  // "--scale".
  return naming == Naming::Field ? "The animation would be too large: choose a smaller " + scale + "."
                                 : "the animation would be too large; try a smaller " + scale;
}

}  // namespace noxa::tool
