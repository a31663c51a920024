#pragma once
#include "engine/math.h"
#include "engine/tween/tween.h"

namespace eng {

// Moves the object's local position (its world position when `worldSpace` is set).
class TweenPosition : public Tween {
 public:
  Vec3 from, to;
  bool worldSpace = false;

 protected:
  void Sample(float t) override {
    Vec3 p{Lerp(from.x, to.x, t), Lerp(from.y, to.y, t), Lerp(from.z, to.z, t)};
    if (worldSpace)
      gameObject()->SetPosition(p);
    else
      gameObject()->localPosition = p;
  }
};

}  // namespace eng
