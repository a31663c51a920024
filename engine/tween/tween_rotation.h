#pragma once
#include "engine/math.h"
#include "engine/tween/tween.h"

namespace eng {

// Turns the object. Angles are in degrees and given as three values for callers that think in
// Euler angles; the game is flat, so only z (about the axis out of the screen) is applied.
// Angles are blended as numbers, so 0 -> 720 turns twice.
class TweenRotation : public Tween {
 public:
  Vec3 from, to;

 protected:
  void Sample(float t) override { gameObject()->localRotation = Lerp(from.z, to.z, t); }
};

}  // namespace eng
