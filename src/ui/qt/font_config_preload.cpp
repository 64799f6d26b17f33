/*
 * Runs FcInit on a thread that is joined once; joinable() makes later wait() calls, the
 * destructor's included, return at once.
 */
#include "ui/qt/font_config_preload.h"

#include <fontconfig/fontconfig.h>

namespace ql {

FontConfigPreload::FontConfigPreload() : thread_([] { FcInit(); }) {}

FontConfigPreload::~FontConfigPreload() {
  wait();
}

void FontConfigPreload::wait() {
  if (thread_.joinable())
    thread_.join();
}

} // namespace ql
