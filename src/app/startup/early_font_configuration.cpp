#include "app/startup/early_font_configuration.h"

#include <fontconfig/fontconfig.h>

namespace noxa::shell {

// FcInit is what the toolkit calls first; made here, the configuration is
// the one it finds already in place.
EarlyFontConfiguration::EarlyFontConfiguration() : reader_([] { FcInit(); }) {}

EarlyFontConfiguration::~EarlyFontConfiguration() { Wait(); }

void EarlyFontConfiguration::Wait() {
  if (reader_.joinable()) reader_.join();
}

}  // namespace noxa::shell
