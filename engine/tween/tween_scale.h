#pragma once
#include "engine/math.h"
#include "engine/tween/tween.h"

namespace eng {

// Scales the object (local scale).
class TweenScale : public Tween {
 public:
  Vec3 from{1, 1, 1}, to{1, 1, 1};

 protected:
  void Sample(float t) override {
    gameObject()->localScale = {Lerp(from.x, to.x, t), Lerp(from.y, to.y, t), Lerp(from.z, to.z, t)};
  }
};

}  // namespace eng
