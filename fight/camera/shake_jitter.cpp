/*
 * Draws both offsets from the shared generator; with amount 8 and half the time left, each stays
 * within 4 either way.
 */
#include "fight/camera/shake_jitter.h"

#include "engine/random.h"

namespace fight {

eng::Vec2 ShakeJitter(eng::Vec2 rest, float amount, float time, float left) {
  const float f = time > 0 ? left / time : 1.0f;
  const float r = amount * f;
  eng::Random& rng = eng::Random::Shared();
  const float dx = rng.Range(-r, r);
  const float dy = rng.Range(-r, r);
  return {rest.x + dx, rest.y + dy};
}

}  // namespace fight
