#pragma once
// The shared jitter of the shake scripts.
#include "engine/math.h"

namespace fight {

// rest + a random offset in each of x and y whose range shrinks linearly with the time left.
// A zero duration shakes at full range rather than dividing by zero.
eng::Vec2 ShakeJitter(eng::Vec2 rest, float amount, float time, float left);

}  // namespace fight
