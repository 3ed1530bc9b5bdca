// Resets of the headless backend's parts, called by headless::reset().
#pragma once

namespace plat::headless {
void reset_process();
void reset_boxes();
void reset_backend();
}  // namespace plat::headless
